// The About box driven headless through its modal run.
#include "dialogs/aboutdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/widgets/dialogunits.h"
#include "platform/widgets/modal.h"
#include "tests/dialogs/dialogdriver.h"
#include "tests/support/widgettest.h"

namespace {
using dialogtest::RunModally;

using AboutDialogTest = WidgetTest;

TEST_F(AboutDialogTest, HasNoTitleBarAndShowsTheTitle) {
    CAboutDialog dialog;
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(dialog.size(), QSize(platform::DialogUnitsToPixelsX(141),
                                   platform::DialogUnitsToPixelsY(201)));
    EXPECT_TRUE(dialog.findChild<QPushButton*>("IDOK")->isDefault());
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text();
        EXPECT_FALSE(label->text().contains('@')) << label->text().toStdString();
    }
    EXPECT_TRUE(texts.contains("Tarkevo Version 2.0")) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts.join(' ').contains("the quelvar developers"));
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  dialogtest::ExpectTextsFit(running);
                  running.accept();
              }}),
              platform::kIdOk);
}

TEST_F(AboutDialogTest, OkEnterAndEscapeCloseIt) {
    struct Case {
        const char* how;
        ModalAnswers::Answer close;
        int result;
    };
    const Case cases[] = {
        {"OK", [](QDialog& running) { dialogtest::Click(running, "IDOK"); }, platform::kIdOk},
        {"Enter", [](QDialog& running) { QTest::keyClick(&running, Qt::Key_Return); },
         platform::kIdOk},
        {"Escape", [](QDialog& running) { QTest::keyClick(&running, Qt::Key_Escape); },
         platform::kIdCancel},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        CAboutDialog dialog;
        EXPECT_EQ(RunModally(dialog, {each.close}), each.result);
    }
}

}  // namespace
