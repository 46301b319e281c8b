/*
 * Installs itself as the platform's modal hook and gives each reported run the front answer of a
 * queue; the destructor puts the earlier hook back, so nested objects must end in reverse order.
 */
#include "tests/support/modalanswers.h"

#include <gtest/gtest.h>

namespace quelvartest {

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
    m_seen << QString::fromLatin1(dialog.metaObject()->className());
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected modal run of " << m_seen.last().toStdString();
        dialog.reject();
        return;
    }
    // Taken off the queue before it is called, because an answer may open another modal run, which
    // re-enters here and needs the following answer.
    Answer next = std::move(m_answers.front());
    m_answers.pop_front();
    next(dialog);
}

ModalAnswers::Answer ModalAnswers::accept() {
    return [](QDialog& dialog) { dialog.accept(); };
}

ModalAnswers::Answer ModalAnswers::reject() {
    return [](QDialog& dialog) { dialog.reject(); };
}

}  // namespace quelvartest
