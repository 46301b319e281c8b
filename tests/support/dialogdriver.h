#pragma once
// Driving a dialog the way a user does, from inside its modal run: find its
// controls by id name, click, type, press keys, read the fields back, and
// capture the refusal message a rejected OK shows. The dialogs' own tests and
// the shell's tests of the settings commands share it.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

#include "platform/widgets/modal.h"
#include "tests/support/modalanswers.h"
#include "tests/support/printers.h"

namespace quelvartest {

// Clicks the button (push or radio) named `name` with the mouse, `times` times.
void click(QDialog& dialog, const QString& name, int times = 1);
// Empties the edit named `name`, then types `text` into it key by key.
void type(QDialog& dialog, const QString& name, const QString& text);
// The text the edit named `name` shows ("<missing>" if there is none).
QString fieldText(QDialog& dialog, const QString& name);
// The object name of the control that holds the dialog's focus.
QString focused(QDialog& dialog);
// Whether the focused edit has all of its text selected.
bool focusedTextSelected(QDialog& dialog);
// Presses Escape in the dialog.
void pressEscape(QDialog& dialog);

// An answer for the refusal message box: records its text, then presses OK.
// Records "<no message box>" if the run was another dialog.
ModalAnswers::Answer captureMessage(QString& text);

// Object names of the controls that Tab visits, starting from the one that
// holds the focus when the dialog opens, once round.
QStringList tabOrder(QDialog& dialog);

// Every label, button and radio button shows its whole text inside its
// control, and every edit its current text.
void expectTextsFit(QDialog& dialog);

// The ways a user ends a dialog without OK: Cancel (where it has one),
// Escape and the close box.
struct WayToClose {
    const char* how;
    ModalAnswers::Answer close;
};
std::vector<WayToClose> waysToCloseWithoutOk(bool hasCancel);

// Runs `dialog` modally with these answers (the dialog's own first, then any
// message boxes it shows) and checks that every answer was used.
template <typename Dialog>
int runModally(Dialog& dialog, std::initializer_list<ModalAnswers::Answer> answers) {
    ModalAnswers modal(answers);
    const int result = dialog.DoModal();
    EXPECT_EQ(modal.remaining(), 0) << "a modal run expected by the test did not happen";
    return result;
}

// A dialog template as a table, to check a built dialog against.
enum class ControlKind { DefaultButton, Button, Edit, ReadOnlyEdit, RadioButton, Label };
void PrintTo(ControlKind kind, std::ostream* out);

struct TemplateControl {
    const char* name;  // the id's name ("IDOK"); a label without one is "label_<number>"
    ControlKind kind;
    const char* text;         // edits open empty: ""
    int x, y, width, height;  // dialog units
};

struct DialogTemplate {
    const char* caption;                    // "" for a bare frame
    bool titleBar;                          // caption and close box; false: a modal frame only
    int width, height;                      // dialog units
    std::vector<TemplateControl> controls;  // in template order
    QStringList tabOrder;                   // Tab's round from the control focused at opening
};

// Checks a dialog that has not run yet against its template: caption, frame
// and size; every control's kind, text, place and size; the controls in
// template order, with none that the template does not list.
void expectControlsOfTemplate(QDialog& dialog, const DialogTemplate& expected);

// The template's checks above, then a run of the dialog in which every text
// fits its control and Tab goes round in the template's tab order. The run
// ends as Escape would, and changes no member.
template <typename Dialog>
void expectBuiltOnTemplate(Dialog& dialog, const DialogTemplate& expected) {
    expectControlsOfTemplate(dialog, expected);
    QStringList order;
    EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                             expectTextsFit(running);
                             order = tabOrder(running);
                             running.reject();
                         }}),
              platform::kIdCancel);
    EXPECT_EQ(order, expected.tabOrder);
}

}  // namespace quelvartest
