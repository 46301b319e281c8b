#pragma once
// Scripted answers to the program's modal runs. While a ModalAnswers lives,
// each modal run (dialog or message box) is answered by the next answer in
// line, called with the dialog shown and modal. A run with no answer left is
// rejected and reported as a test failure; with no ModalAnswers alive, the
// test main's own hook does the same, so no test can hang on a dialog.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

#include "platform/widgets/modal.h"

namespace quelvartest {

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
