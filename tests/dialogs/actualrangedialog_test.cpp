// "Actual Range" driven headless through its modal run.
#include "dialogs/actualrangedialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/widgets/dialogunits.h"
#include "platform/widgets/modal.h"
#include "tests/dialogs/dialogdriver.h"
#include "tests/support/widgettest.h"

namespace {
using dialogtest::Click;
using dialogtest::RunModally;
using dialogtest::Text;

using ActualRangeDialogTest = WidgetTest;

TEST_F(ActualRangeDialogTest, IsBuiltOnItsTemplateWithAReadOnlyField) {
    CActualRangeDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Actual Range");
    EXPECT_EQ(dialog.size(), QSize(platform::DialogUnitsToPixelsX(183),
                                   platform::DialogUnitsToPixelsY(42)));
    EXPECT_EQ(dialog.findChild<QPushButton*>("IDCANCEL"), nullptr);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("IDOK")->isDefault());
    dialog.m_nRange = 1000;
    QStringList order;
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  dialogtest::ExpectTextsFit(running);
                  order = dialogtest::TabOrder(running);
                  running.reject();
              }}),
              platform::kIdCancel);
    EXPECT_EQ(order, (QStringList{"IDOK", "IDC_RANGE"}));
}

TEST_F(ActualRangeDialogTest, ShowsTheRangeAndTypingCannotChangeIt) {
    for (int metres : {100, 437, 1000}) {
        SCOPED_TRACE(metres);
        CActualRangeDialog dialog;
        dialog.m_nRange = metres;
        QString shown, afterTyping;
        bool selectable = false;
        EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                      shown = Text(running, "IDC_RANGE");
                      auto* field = running.findChild<QLineEdit*>("IDC_RANGE");
                      field->setFocus();
                      QTest::keyClicks(field, "9");
                      QTest::keyClick(field, Qt::Key_Backspace);
                      afterTyping = field->text();
                      field->selectAll();
                      selectable = field->selectedText() == shown;
                      Click(running, "IDOK");
                  }}),
                  platform::kIdOk);
        EXPECT_EQ(shown, QString::number(metres));
        EXPECT_EQ(afterTyping, shown);
        EXPECT_TRUE(selectable);
        EXPECT_EQ(dialog.m_nRange, metres);
    }
}

TEST_F(ActualRangeDialogTest, EscapeAndTheCloseBoxCloseIt) {
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        CActualRangeDialog dialog;
        dialog.m_nRange = 437;
        EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                      if (escape) {
                          QTest::keyClick(&running, Qt::Key_Escape);
                      } else {
                          running.close();
                      }
                  }}),
                  platform::kIdCancel);
        EXPECT_EQ(dialog.m_nRange, 437);
    }
}

}  // namespace
