// "Wind" driven headless through its modal run.
#include "dialogs/winddialog.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/widgets/dialogunits.h"
#include "platform/widgets/modal.h"
#include "tests/dialogs/dialogdriver.h"
#include "tests/support/widgettest.h"

namespace {
using dialogtest::CaptureMessage;
using dialogtest::Click;
using dialogtest::Focused;
using dialogtest::RunModally;
using dialogtest::Text;
using dialogtest::Type;

const QString kIntegerMessage = QStringLiteral("Please enter an integer.");
const QString kSpeedMessage = QStringLiteral("Please enter an integer between 0 and 40.");
const QString kDirectionMessage = QStringLiteral("Please enter an integer between 0 and 359.");

class WindDialogTest : public WidgetTest {
protected:
    // Opens as the view does for a situation with this wind.
    WindDialogTest() { dialog.SetFields(WindFieldsOf(12.0, 250.0)); }

    CWindDialog dialog;
};

TEST_F(WindDialogTest, IsBuiltOnItsTemplateWithoutCancel) {
    EXPECT_EQ(dialog.windowTitle(), "Wind");
    EXPECT_EQ(dialog.size(), QSize(platform::DialogUnitsToPixelsX(169),
                                   platform::DialogUnitsToPixelsY(92)));
    EXPECT_EQ(dialog.findChild<QPushButton*>("IDCANCEL"), nullptr);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("IDOK")->isDefault());
    QStringList order;
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  dialogtest::ExpectTextsFit(running);
                  order = dialogtest::TabOrder(running);
                  running.reject();
              }}),
              platform::kIdCancel);
    EXPECT_EQ(order, (QStringList{"IDOK", "IDC_WIND_SPEED", "IDC_WIND_DIR", "IDC_ZERO_WIND"}));
}

TEST_F(WindDialogTest, OpensWithTheStateWindAndOkKeepsIt) {
    QString speed, direction;
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  speed = Text(running, "IDC_WIND_SPEED");
                  direction = Text(running, "IDC_WIND_DIR");
                  Click(running, "IDOK");
              }}),
              platform::kIdOk);
    EXPECT_EQ(speed, "12");
    EXPECT_EQ(direction, "250");
    EXPECT_EQ(dialog.Fields(), (WindFields{250, 12}));
}

TEST_F(WindDialogTest, BoundsAreCheckedDirectionFirst) {
    struct Case {
        const char* speed;
        const char* direction;
        const char* message;  // nullptr: accepted
        const char* focus;
    };
    const Case cases[] = {
        {"40", "359", nullptr, nullptr},
        {"0", "0", nullptr, nullptr},
        {"41", "0", "Please enter an integer between 0 and 40.", "IDC_WIND_SPEED"},
        {"0", "360", "Please enter an integer between 0 and 359.", "IDC_WIND_DIR"},
        {"-1", "0", "Please enter an integer between 0 and 40.", "IDC_WIND_SPEED"},
        {"0", "-1", "Please enter an integer between 0 and 359.", "IDC_WIND_DIR"},
        {"41", "360", "Please enter an integer between 0 and 359.", "IDC_WIND_DIR"},
        {"x", "360", "Please enter an integer between 0 and 359.", "IDC_WIND_DIR"},
        {"41", "x", "Please enter an integer.", "IDC_WIND_DIR"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "speed '" << each.speed << "', direction '"
                                          << each.direction << "'");
        CWindDialog typed;
        typed.SetFields(WindFieldsOf(12.0, 250.0));
        QString message, focus;
        const auto answer = [&](QDialog& running) {
            Type(running, "IDC_WIND_SPEED", each.speed);
            Type(running, "IDC_WIND_DIR", each.direction);
            running.accept();
            if (running.isVisible()) {
                focus = Focused(running);
                running.reject();
            }
        };
        if (each.message == nullptr) {
            EXPECT_EQ(RunModally(typed, {answer}), platform::kIdOk);
            EXPECT_EQ(typed.Fields(),
                      (WindFields{QString(each.direction).toInt(), QString(each.speed).toInt()}));
        } else {
            EXPECT_EQ(RunModally(typed, {answer, CaptureMessage(message)}), platform::kIdCancel);
            EXPECT_EQ(message, each.message);
            EXPECT_EQ(focus, each.focus);
            EXPECT_EQ(typed.Fields(), (WindFields{250, 12}));
        }
    }
}

TEST_F(WindDialogTest, BadInputInEitherFieldIsRefusedAndChangesNoMember) {
    struct Bad {
        const char* text;
        bool bounds;
    };
    const Bad bads[] = {
        {"abc", false}, {"", false},    {"   ", false}, {"1.5", false},
        {"1e3", false}, {"+", false},   {"-", false},   {"99999999999999999999", true},
    };
    struct Field {
        const char* name;
        QString bounds;
    };
    const Field fields[] = {{"IDC_WIND_SPEED", kSpeedMessage}, {"IDC_WIND_DIR", kDirectionMessage}};
    for (const Field& field : fields) {
        for (const Bad& bad : bads) {
            SCOPED_TRACE(::testing::Message() << field.name << " '" << bad.text << "'");
            CWindDialog refused;
            refused.SetFields(WindFieldsOf(12.0, 250.0));
            QString message, focus;
            bool selected = false;
            EXPECT_EQ(RunModally(refused, {[&](QDialog& running) {
                                        Type(running, field.name, bad.text);
                                        running.accept();
                                        focus = Focused(running);
                                        selected = dialogtest::FocusedTextSelected(running);
                                        running.reject();
                                    },
                                    CaptureMessage(message)}),
                      platform::kIdCancel);
            EXPECT_EQ(message, bad.bounds ? field.bounds : kIntegerMessage);
            EXPECT_EQ(focus, field.name);
            EXPECT_TRUE(selected);
            EXPECT_EQ(refused.Fields(), (WindFields{250, 12}));
        }
    }
}

TEST_F(WindDialogTest, ZeroWindReplacesWhatWasTypedAndOkStoresACalm) {
    QString speed, direction;
    bool stillOpen = false;
    EXPECT_EQ(RunModally(dialog, {[&](QDialog& running) {
                  Type(running, "IDC_WIND_SPEED", "25");
                  Click(running, "IDC_ZERO_WIND");
                  stillOpen = running.isVisible();
                  speed = Text(running, "IDC_WIND_SPEED");
                  direction = Text(running, "IDC_WIND_DIR");
                  Click(running, "IDOK");
              }}),
              platform::kIdOk);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(speed, "0");
    EXPECT_EQ(direction, "0");
    EXPECT_EQ(dialog.Fields(), (WindFields{0, 0}));
}

TEST_F(WindDialogTest, EscapeAndTheCloseBoxEndWithoutOk) {
    // The wind dialog has no Cancel button.
    for (const dialogtest::WayToClose& each : dialogtest::WaysToCloseWithoutOk(false)) {
        SCOPED_TRACE(each.how);
        CWindDialog closed;
        closed.SetFields(WindFieldsOf(12.0, 250.0));
        EXPECT_EQ(RunModally(closed, {[&](QDialog& running) {
                      Type(running, "IDC_WIND_DIR", "90");
                      Click(running, "IDC_ZERO_WIND");
                      each.close(running);
                  }}),
                  platform::kIdCancel);
    }
}

}  // namespace
