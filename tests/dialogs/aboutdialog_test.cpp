// The About box driven headless through its modal run.
#include "dialogs/aboutdialog.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/widgets/modal.h"
#include "tests/support/dialogdriver.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::ControlKind;
using quelvartest::ModalAnswers;
using quelvartest::runModally;
using quelvartest::WidgetTest;

using AboutDialogTest = WidgetTest;

TEST_F(AboutDialogTest, HasNoTitleBarAndShowsTheTitle) {
    using quelvartest::ControlKind;
    // No caption, no system menu, no close box: a modal frame only.
    const quelvartest::DialogTemplate about{
        "",
        false,
        141,
        201,
        {
            {"IDOK", ControlKind::DefaultButton, "OK", 84, 180, 50, 14},
            {"label_title", ControlKind::Label, "Tarkevo Version 2.0", 20, 15, 110, 14},
            {"label_maker", ControlKind::Label, "Made by the quelvar developers", 40, 135, 66, 29},
            {"label_shareware", ControlKind::Label,
             "This program is shareware. Questions and suggestions are welcome: send them to "
             "the quelvar developers.",
             20, 94, 105, 35},
            {"label_closing", ControlKind::Label, "Copyright 2026 the quelvar developers", 7, 170,
             71, 24},
        },
        {"IDOK"},
    };
    CAboutDialog dialog;
    quelvartest::expectBuiltOnTemplate(dialog, about);

    // The maker's lines are our own, with no e-mail address.
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text();
        EXPECT_FALSE(label->text().contains('@')) << label->text().toStdString();
    }
    EXPECT_TRUE(texts.contains("Tarkevo Version 2.0")) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts.join(' ').contains("the quelvar developers"));
}

TEST_F(AboutDialogTest, OkEnterAndEscapeCloseIt) {
    struct Case {
        const char* how;
        ModalAnswers::Answer close;
        int result;
    };
    const Case cases[] = {
        {"OK", [](QDialog& running) { quelvartest::click(running, "IDOK"); }, platform::kIdOk},
        {"Enter", [](QDialog& running) { QTest::keyClick(&running, Qt::Key_Return); },
         platform::kIdOk},
        {"Escape", [](QDialog& running) { QTest::keyClick(&running, Qt::Key_Escape); },
         platform::kIdCancel},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        CAboutDialog dialog;
        EXPECT_EQ(runModally(dialog, {each.close}), each.result);
    }
}

}  // namespace
