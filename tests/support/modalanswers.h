#pragma once
// Scripted answers to the program's modal runs. While a ModalAnswers lives,
// each modal run (dialog or message box) is answered by the next answer in
// line, called with the dialog shown and modal. No test can hang on a
// dialog: a run with no answer left is rejected and reported as a test
// failure at once (with no ModalAnswers alive, the test main's own hook does
// the same), and a run that its answer leaves open (a refused OK, an answer
// that stopped at a failed assertion) is reported and rejected after
// kLeftOpenMs. Each report names the dialog's class, title and text.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <string>

#include "platform/widgets/modal.h"

namespace quelvartest {

// How long a modal run may stay open once its answer has returned.
inline constexpr int kLeftOpenMs = 3000;

// The dialog as a failure names it: its class, its title and, for a message
// box, its text in double quotes (QMessageBox 'Wind': "Please enter an
// integer.").
std::string describeDialog(const QDialog& dialog);

// Reports a modal run that no answer expects as a test failure, and rejects
// it.
void rejectUnexpected(QDialog& dialog);

class ModalAnswers {
public:
    using Answer = std::function<void(QDialog&)>;

    ModalAnswers();
    explicit ModalAnswers(std::initializer_list<Answer> answers);
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    void add(Answer answer);
    int remaining() const { return static_cast<int>(m_answers.size()); }
    // Class name of every dialog run so far, in order ("CAboutDialog", "QMessageBox", ...).
    const QStringList& seen() const { return m_seen; }

    // Ready-made answers.
    static Answer accept();  // as OK would
    static Answer reject();  // as Escape would

private:
    void answer(QDialog& dialog);

    std::deque<Answer> m_answers;
    QStringList m_seen;
    platform::ModalHook m_previous;
};

}  // namespace quelvartest
