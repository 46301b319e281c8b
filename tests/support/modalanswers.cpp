/*
 * Answers modal dialogs from a queue, through the hook that platform::setModalHook holds. The
 * constructor installs answer() there and keeps the hook it replaced; the destructor puts that one
 * back, so nested objects must end in reverse order of creation. Each run takes the front answer,
 * and a dialog still visible afterwards gets a timer that reports and rejects it.
 */
#include "tests/support/modalanswers.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace quelvartest {

namespace {

// Reports `dialog` if it is still open kLeftOpenMs from now, in the same
// modal run, and closes it as Escape would.
void watchLeftOpen(QDialog& dialog) {
    auto* watch = new QTimer(&dialog);
    watch->setSingleShot(true);
    const auto done = [watch] {
        watch->stop();
        watch->deleteLater();
    };
    // Finishing removes the timer, so a dialog object shown again for a later run is not rejected
    // by the earlier run's watch.
    QObject::connect(&dialog, &QDialog::finished, watch, done);
    QObject::connect(watch, &QTimer::timeout, &dialog, [open = QPointer<QDialog>(&dialog), done] {
        done();
        if (open && open->isVisible()) {
            ADD_FAILURE() << "modal run of " << describeDialog(*open) << " still open "
                          << kLeftOpenMs << " ms after its answer; rejected";
            open->reject();
        }
    });
    watch->start(kLeftOpenMs);
}

}  // namespace

std::string describeDialog(const QDialog& dialog) {
    QString words = QString::fromLatin1(dialog.metaObject()->className()) + QStringLiteral(" '") +
                    dialog.windowTitle() + QLatin1Char('\'');
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
        words += QStringLiteral(": \"") + box->text();
        if (!box->informativeText().isEmpty()) {
            words += QLatin1Char(' ') + box->informativeText();
        }
        words += QLatin1Char('"');
    }
    return words.toStdString();
}

void rejectUnexpected(QDialog& dialog) {
    ADD_FAILURE() << "unexpected modal run of " << describeDialog(dialog)
                  << ", with no answer scripted; rejected";
    dialog.reject();
}

ModalAnswers::ModalAnswers() {
    m_previous = platform::setModalHook([this](QDialog& dialog) { answer(dialog); });
}

ModalAnswers::ModalAnswers(std::initializer_list<Answer> answers) : ModalAnswers() {
    for (const Answer& each : answers) {
        m_answers.push_back(each);
    }
}

ModalAnswers::~ModalAnswers() { platform::setModalHook(std::move(m_previous)); }

void ModalAnswers::add(Answer answer) { m_answers.push_back(std::move(answer)); }

void ModalAnswers::answer(QDialog& dialog) {
    // Noted before the queue is checked, so seen() lists unexpected runs too.
    m_seen << QString::fromLatin1(dialog.metaObject()->className());
    if (m_answers.empty()) {
        rejectUnexpected(dialog);
        return;
    }
    // Taken off the queue before it is called, because an answer may open a dialog of its own and
    // re-enter here: with A and B queued, a box opened by A gets B.
    Answer next = std::move(m_answers.front());
    m_answers.pop_front();
    // The answer may delete the dialog; the pointer is then null and no watch is set.
    QPointer<QDialog> answered(&dialog);
    next(dialog);
    if (answered && answered->isVisible()) {
        watchLeftOpen(*answered);
    }
}

ModalAnswers::Answer ModalAnswers::accept() {
    return [](QDialog& dialog) { dialog.accept(); };
}

ModalAnswers::Answer ModalAnswers::reject() {
    return [](QDialog& dialog) { dialog.reject(); };
}

}  // namespace quelvartest
