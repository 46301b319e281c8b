#pragma once
// What the tests of the courses of fire, the score sheet and the range card
// share: a clock moved by hand, course files made on the spot, the answer of
// a file dialog, and the text of a PDF as pdftotext reads it.

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace quelvartest {

// A steady clock that stands still until the test moves it.
class HandClock {
public:
    std::function<std::chrono::steady_clock::time_point()> clock() {
        return [this] { return m_now; };
    }
    void advance(std::chrono::milliseconds time) { m_now += time; }

private:
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1000)};
};

// Answers a file dialog as a user who types the whole path into its name
// field and presses Enter would.
inline void answerFileDialog(QDialog& dialog, const QString& path) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    ASSERT_NE(files, nullptr) << "not a file dialog: " << dialog.metaObject()->className();
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    dialog.accept();  // as Enter in the field would
    if (files->isVisible()) {
        ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
        files->reject();
    }
}

// A file's bytes ("<cannot read>" when it cannot be read), and a file made
// with exactly `bytes`.
inline QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The text of the PDF at `path`, its layout kept (pdftotext -layout: one
// line of text a line, the columns apart), from poppler-utils' pdftotext,
// which QUELVAR_PDFTOTEXT names.
inline QString pdfText(const QString& path) {
    const QString tool = qEnvironmentVariable("QUELVAR_PDFTOTEXT");
    if (tool.isEmpty()) {
        ADD_FAILURE() << "QUELVAR_PDFTOTEXT does not name pdftotext";
        return {};
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                         path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed on " << path.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The cells of each line of `text`, split at runs of two or more blanks (as
// pdftotext -layout sets columns apart); lines without text left out.
inline QList<QStringList> cellsOfLines(const QString& text) {
    QList<QStringList> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
        QStringList cells = line.trimmed().split(gap, Qt::SkipEmptyParts);
        if (!cells.isEmpty()) {
            lines << cells;
        }
    }
    return lines;
}

}  // namespace quelvartest
