// The About box driven headless through its modal run.
#include "dialogs/aboutdialog.h"

#include <QImage>
#include <QLabel>
#include <QPalette>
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

TEST_F(AboutDialogTest, DrawsItsModalFrameAsARaisedEdgeInsideTheWindow) {
    // With no caption the window manager draws no border; the box draws its
    // own: light above and left, dark below and right, two pixels deep, then
    // the face.
    CAboutDialog dialog;
    QImage shown;
    QPalette palette;
    EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                             shown = running.grab().toImage().convertToFormat(QImage::Format_RGB32);
                             palette = running.palette();
                             running.accept();
                         }}),
              platform::kIdOk);
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(shown.size(), dialog.size());
    const QRgb face = palette.color(QPalette::Window).rgb();
    // The edge shows against a window of the box's own grey behind it.
    ASSERT_NE(palette.color(QPalette::Light).rgb(), face);
    ASSERT_NE(palette.color(QPalette::Shadow).rgb(), face);

    struct Side {
        const char* what;
        QPoint from;  // the ring's first pixel on this side, corners left out
        QPoint step;  // along the side
        QPoint in;    // one ring inwards
        QPalette::ColorRole outer;
        QPalette::ColorRole inner;
    };
    const int w = shown.width();
    const int h = shown.height();
    const Side sides[] = {
        {"top", {3, 0}, {1, 0}, {0, 1}, QPalette::Light, QPalette::Midlight},
        {"left", {0, 3}, {0, 1}, {1, 0}, QPalette::Light, QPalette::Midlight},
        {"bottom", {3, h - 1}, {1, 0}, {0, -1}, QPalette::Shadow, QPalette::Dark},
        {"right", {w - 1, 3}, {0, 1}, {-1, 0}, QPalette::Shadow, QPalette::Dark},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.what);
        const int length = (side.step.x() != 0 ? w : h) - 6;
        int wrong = 0;
        for (int index = 0; index < length; ++index) {
            const QPoint at = side.from + side.step * index;
            wrong += shown.pixel(at) != palette.color(side.outer).rgb();
            wrong += shown.pixel(at + side.in) != palette.color(side.inner).rgb();
            wrong += shown.pixel(at + side.in * 2) != face;
        }
        EXPECT_EQ(wrong, 0);
    }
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
