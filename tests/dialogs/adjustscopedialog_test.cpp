// "Adjust Scope" driven headless through its modal run.
#include "dialogs/adjustscopedialog.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include "platform/widgets/dialogunits.h"
#include "platform/widgets/modal.h"
#include "tests/dialogs/dialogdriver.h"
#include "tests/support/widgettest.h"

void PrintTo(const ScopeFields& fields, std::ostream* out) {
    *out << "{up " << fields.up << ", down " << fields.down << ", left " << fields.left
         << ", right " << fields.right << "}";
}

namespace {
using dialogtest::CaptureMessage;
using dialogtest::Click;
using dialogtest::Focused;
using dialogtest::RunModally;
using dialogtest::Text;
using dialogtest::Type;

// The four fields as the dialog shows them.
QStringList shown(QDialog& dialog) {
    return {Text(dialog, "IDC_EDIT_UP"), Text(dialog, "IDC_EDIT_DOWN"),
            Text(dialog, "IDC_EDIT_LEFT"), Text(dialog, "IDC_EDIT_RIGHT")};
}

class AdjustScopeDialogTest : public WidgetTest {
protected:
    // Opens the dialog as the view does for this elevation and windage.
    void open(int elevation, int windage) { dialog.SetFields(SplitScope(elevation, windage)); }

    CAdjustScopeDialog dialog;
};

TEST_F(AdjustScopeDialogTest, IsBuiltOnItsTemplate) {
    EXPECT_EQ(dialog.windowTitle(), "Adjust Scope");
    EXPECT_EQ(dialog.size(), QSize(platform::DialogUnitsToPixelsX(253),
                                   platform::DialogUnitsToPixelsY(118)));
    auto* ok = dialog.findChild<QPushButton*>("IDOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialog.findChild<QPushButton*>("IDC_ADJUST_RIGHT")->geometry(),
              platform::DialogRect(193, 44, 44, 12));
    open(-500, 1000);
    QStringList order;
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  dialogtest::ExpectTextsFit(running);
                  order = dialogtest::TabOrder(running);
                  running.reject();
              }}),
              platform::kIdCancel);
    EXPECT_EQ(order, (QStringList{"IDOK", "IDCANCEL", "IDC_ADJUST_UP", "IDC_EDIT_UP",
                                  "IDC_ADJUST_DOWN", "IDC_EDIT_DOWN", "IDC_CLEAR",
                                  "IDC_EDIT_LEFT", "IDC_EDIT_RIGHT", "IDC_ADJUST_LEFT",
                                  "IDC_ADJUST_RIGHT"}));
}

TEST_F(AdjustScopeDialogTest, OpensWithTheMembersAsDecimalText) {
    struct Case {
        int elevation, windage;
        QStringList fields;  // Up, Down, Left, Right
    };
    const Case cases[] = {
        {0, 0, {"0", "0", "0", "0"}},
        {7, 0, {"7", "0", "0", "0"}},
        {-7, 0, {"0", "-7", "0", "0"}},
        {0, 7, {"0", "0", "0", "7"}},
        {0, -7, {"0", "0", "7", "0"}},
        {-3, 2, {"0", "-3", "0", "2"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "elevation " << each.elevation << ", windage "
                                          << each.windage);
        CAdjustScopeDialog opened;
        opened.SetFields(SplitScope(each.elevation, each.windage));
        QStringList fields;
        EXPECT_EQ(RunModally(opened, {[&](QDialog& running) {
                      fields = shown(running);
                      running.accept();
                  }}),
                  platform::kIdOk);
        EXPECT_EQ(fields, each.fields);
        // OK with no change gives back the same elevation and windage.
        EXPECT_EQ(ElevationOf(opened.Fields()), each.elevation);
        EXPECT_EQ(WindageOf(opened.Fields()), each.windage);
    }
}

TEST_F(AdjustScopeDialogTest, WorkedExample) {
    open(-3, 2);
    QStringList afterThree, afterFour, afterLeft;
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  for (int press = 0; press < 3; ++press) {
                      Click(running, "IDC_ADJUST_UP");
                  }
                  afterThree = shown(running);
                  Click(running, "IDC_ADJUST_UP");
                  afterFour = shown(running);
                  Click(running, "IDC_ADJUST_LEFT");
                  afterLeft = shown(running);
                  Click(running, "IDOK");
              }}),
              platform::kIdOk);
    EXPECT_EQ(afterThree, (QStringList{"0", "0", "0", "2"}));
    EXPECT_EQ(afterFour, (QStringList{"1", "0", "0", "2"}));
    EXPECT_EQ(afterLeft, (QStringList{"1", "0", "0", "1"}));
    EXPECT_EQ(ElevationOf(dialog.Fields()), 1);
    EXPECT_EQ(WindageOf(dialog.Fields()), 1);
}

TEST_F(AdjustScopeDialogTest, SteppingPastABoundIsShownThenRefusedOnOk) {
    struct Case {
        int elevation, windage;
        const char* button;
        const char* field;
        const char* shownText;
        const char* message;
    };
    const Case cases[] = {
        {-500, 0, "IDC_ADJUST_DOWN", "IDC_EDIT_DOWN", "-501",
         "Please enter an integer between -500 and 0."},
        {500, 0, "IDC_ADJUST_UP", "IDC_EDIT_UP", "501",
         "Please enter an integer between 0 and 500."},
        {0, -1000, "IDC_ADJUST_LEFT", "IDC_EDIT_LEFT", "1001",
         "Please enter an integer between 0 and 1000."},
        {0, 1000, "IDC_ADJUST_RIGHT", "IDC_EDIT_RIGHT", "1001",
         "Please enter an integer between 0 and 1000."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        CAdjustScopeDialog stepped;
        stepped.SetFields(SplitScope(each.elevation, each.windage));
        QString text, message, focus;
        bool stillOpen = false;
        EXPECT_EQ(RunModally(stepped, {[&](QDialog& running) {
                                    Click(running, each.button);
                                    text = Text(running, each.field);
                                    Click(running, "IDOK");
                                    stillOpen = running.isVisible();
                                    focus = Focused(running);
                                    running.reject();
                                },
                                CaptureMessage(message)}),
                  platform::kIdCancel);
        EXPECT_EQ(text, each.shownText);
        EXPECT_EQ(message, each.message);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focus, each.field);
    }
}

TEST_F(AdjustScopeDialogTest, AButtonReplacesWhatWasTyped) {
    QStringList afterButton;
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  Type(running, "IDC_EDIT_UP", "12");
                  Click(running, "IDC_ADJUST_RIGHT");
                  afterButton = shown(running);
                  running.accept();
              }}),
              platform::kIdOk);
    EXPECT_EQ(afterButton, (QStringList{"0", "0", "0", "1"}));
    EXPECT_EQ(ElevationOf(dialog.Fields()), 0);
    EXPECT_EQ(WindageOf(dialog.Fields()), 1);
}

TEST_F(AdjustScopeDialogTest, TypedValuesAreReadOnOkUpAndRightWinningTheirPairs) {
    struct Case {
        QStringList typed;  // Up, Down, Left, Right
        int elevation, windage;
    };
    const Case cases[] = {
        {{"5", "-2", "4", "3"}, 5, 3},
        {{"0", "0", "0", "0"}, 0, 0},
        {{"0", "-2", "4", "0"}, -2, -4},
        {{" 500 ", "-500", "1000", "0"}, 500, -1000},
        {{"+7", "-0", "007", "0"}, 7, -7},
    };
    const char* names[] = {"IDC_EDIT_UP", "IDC_EDIT_DOWN", "IDC_EDIT_LEFT", "IDC_EDIT_RIGHT"};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed.join(", ").toStdString());
        CAdjustScopeDialog typed;
        typed.SetFields(SplitScope(9, 9));
        EXPECT_EQ(RunModally(typed, {[&](QDialog& running) {
                      for (int field = 0; field < 4; ++field) {
                          Type(running, names[field], each.typed[field]);
                      }
                      // Enter in a field is OK.
                      QTest::keyClick(running.focusWidget(), Qt::Key_Return);
                  }}),
                  platform::kIdOk);
        EXPECT_EQ(ElevationOf(typed.Fields()), each.elevation);
        EXPECT_EQ(WindageOf(typed.Fields()), each.windage);
    }
}

TEST_F(AdjustScopeDialogTest, ClearThenOkZeroesBoth) {
    open(-3, 2);
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  Click(running, "IDC_CLEAR");
                  EXPECT_EQ(shown(running), (QStringList{"0", "0", "0", "0"}));
                  Click(running, "IDOK");
              }}),
              platform::kIdOk);
    EXPECT_EQ(ElevationOf(dialog.Fields()), 0);
    EXPECT_EQ(WindageOf(dialog.Fields()), 0);
}

TEST_F(AdjustScopeDialogTest, CancelEscapeAndTheCloseBoxEndWithoutOk) {
    for (const dialogtest::WayToClose& each : dialogtest::WaysToCloseWithoutOk(true)) {
        SCOPED_TRACE(each.how);
        CAdjustScopeDialog cancelled;
        cancelled.SetFields(SplitScope(-3, 2));
        EXPECT_EQ(RunModally(cancelled, {[&](QDialog& running) {
                      Click(running, "IDC_CLEAR");
                      Click(running, "IDC_ADJUST_UP");
                      Type(running, "IDC_EDIT_LEFT", "400");
                      each.close(running);
                  }}),
                  platform::kIdCancel);
        // Typed text never reached the members: only OK reads the fields.
        EXPECT_EQ(cancelled.Fields(), (ScopeFields{1, 0, 0, 0}));
    }
}

TEST_F(AdjustScopeDialogTest, BadInputInAnyFieldIsRefusedAndChangesNoMember) {
    struct Bad {
        const char* text;
        bool bounds;  // refused with the bounds message rather than the integer one
    };
    const Bad bads[] = {
        {"abc", false}, {"12a", false}, {"", false},  {"   ", false},
        {"1.5", false}, {"1e3", false}, {"+", false}, {"-", false},
        {"99999999999999999999", true}, {"-99999999999999999999", true},
    };
    struct Field {
        const char* name;
        const char* bounds;
    };
    const Field fields[] = {
        {"IDC_EDIT_UP", "Please enter an integer between 0 and 500."},
        {"IDC_EDIT_DOWN", "Please enter an integer between -500 and 0."},
        {"IDC_EDIT_LEFT", "Please enter an integer between 0 and 1000."},
        {"IDC_EDIT_RIGHT", "Please enter an integer between 0 and 1000."},
    };
    for (const Field& field : fields) {
        for (const Bad& bad : bads) {
            SCOPED_TRACE(::testing::Message() << field.name << " '" << bad.text << "'");
            CAdjustScopeDialog refused;
            refused.SetFields(SplitScope(7, -4));
            const ScopeFields before = refused.Fields();
            QString message, focus;
            bool selected = false;
            bool stillOpen = false;
            EXPECT_EQ(RunModally(refused, {[&](QDialog& running) {
                                        // A good new value before the bad one must
                                        // not be taken either.
                                        Type(running, "IDC_EDIT_UP", "9");
                                        Type(running, field.name, bad.text);
                                        running.accept();
                                        stillOpen = running.isVisible();
                                        focus = Focused(running);
                                        selected = dialogtest::FocusedTextSelected(running);
                                        running.reject();
                                    },
                                    CaptureMessage(message)}),
                      platform::kIdCancel);
            EXPECT_EQ(message, bad.bounds ? QString(field.bounds)
                                          : QStringLiteral("Please enter an integer."));
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(focus, field.name);
            EXPECT_TRUE(selected);
            EXPECT_EQ(refused.Fields(), before);
        }
    }
}

TEST_F(AdjustScopeDialogTest, TheFirstBadFieldInExchangeOrderIsRefusedThenOkPasses) {
    open(7, -4);
    QString message, focus;
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                               Type(running, "IDC_EDIT_RIGHT", "x");
                               Type(running, "IDC_EDIT_DOWN", "-501");
                               Type(running, "IDC_EDIT_LEFT", "y");
                               running.accept();
                               focus = Focused(running);
                               // Mended, the next OK passes.
                               Type(running, "IDC_EDIT_DOWN", "-5");
                               Type(running, "IDC_EDIT_LEFT", "6");
                               Type(running, "IDC_EDIT_RIGHT", "0");
                               running.accept();
                           },
                           CaptureMessage(message)}),
              platform::kIdOk);
    EXPECT_EQ(message, "Please enter an integer between -500 and 0.");
    EXPECT_EQ(focus, "IDC_EDIT_DOWN");
    EXPECT_EQ(dialog.Fields(), (ScopeFields{7, -5, 6, 0}));
}

}  // namespace
