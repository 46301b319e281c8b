// "Actual Range" driven headless through its modal run.
#include "dialogs/actualrangedialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/widgets/modal.h"
#include "tests/support/dialogdriver.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::click;
using quelvartest::ControlKind;
using quelvartest::fieldText;
using quelvartest::runModally;
using quelvartest::WidgetTest;

using ActualRangeDialogTest = WidgetTest;

TEST_F(ActualRangeDialogTest, IsBuiltOnItsTemplateWithAReadOnlyField) {
    using quelvartest::ControlKind;
    // The field is declared with empty text because its content comes from m_nRange, which is set
    // after construction.
    const quelvartest::DialogTemplate actualRange{
        "Actual Range",
        true,
        183,
        42,
        {
            {"IDOK", ControlKind::DefaultButton, "OK", 129, 15, 36, 14},
            {"IDC_RANGE", ControlKind::ReadOnlyEdit, "", 14, 14, 24, 12},
            {"label_1022", ControlKind::Label, "Meters to Target", 40, 16, 76, 9},
        },
        // The read-only field still takes the focus, so its text can be selected.
        {"IDOK", "IDC_RANGE"},
    };
    CActualRangeDialog dialog;
    // OK is the only button, yet the dialog can still end with the cancel result, through Escape
    // or the close box.
    EXPECT_EQ(dialog.findChild<QPushButton*>("IDCANCEL"), nullptr);
    // The widest range the field must show.
    dialog.m_nRange = 1000;
    quelvartest::expectBuiltOnTemplate(dialog, actualRange);
}

// Three and four digit ranges are run through the dialog. The member must come back unchanged from
// OK, since the caller's range is only being displayed.
TEST_F(ActualRangeDialogTest, ShowsTheRangeAndTypingCannotChangeIt) {
    for (int metres : {100, 437, 1000}) {
        SCOPED_TRACE(metres);
        CActualRangeDialog dialog;
        dialog.m_nRange = metres;
        QString shown, afterTyping;
        bool selectable = false;
        // The lambda acts on the dialog while its modal run is active, and clicking OK at the end
        // lets runModally return. What it sees is kept in locals and checked afterwards.
        EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                                 shown = fieldText(running, "IDC_RANGE");
                                 auto* field = running.findChild<QLineEdit*>("IDC_RANGE");
                                 field->setFocus();
                                 QTest::keyClicks(field, "9");
                                 QTest::keyClick(field, Qt::Key_Backspace);
                                 afterTyping = field->text();
                                 // A read-only QLineEdit still allows selection, so the whole
                                 // number can be marked for copying. A disabled field would not
                                 // take the focus.
                                 field->selectAll();
                                 selectable = field->selectedText() == shown;
                                 click(running, "IDOK");
                             }}),
                  platform::kIdOk);
        EXPECT_EQ(shown, QString::number(metres));
        EXPECT_EQ(afterTyping, shown);
        EXPECT_TRUE(selectable);
        EXPECT_EQ(dialog.m_nRange, metres);
    }
}

// Without a Cancel button, these two ways out still have to report kIdCancel rather than kIdOk.
TEST_F(ActualRangeDialogTest, EscapeAndTheCloseBoxCloseIt) {
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        CActualRangeDialog dialog;
        dialog.m_nRange = 437;
        EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                                 if (escape) {
                                     QTest::keyClick(&running, Qt::Key_Escape);
                                 } else {
                                     // QDialog treats a window close as a rejection, which is why
                                     // the expected result is the same as for Escape.
                                     running.close();
                                 }
                             }}),
                  platform::kIdCancel);
        // Neither way out may touch the range that was put in before the run.
        EXPECT_EQ(dialog.m_nRange, 437);
    }
}

}  // namespace
