// "Wind" driven headless through its modal run.
#include "dialogs/winddialog.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

#include "platform/widgets/modal.h"
#include "tests/support/dialogdriver.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::captureMessage;
using quelvartest::click;
using quelvartest::ControlKind;
using quelvartest::fieldText;
using quelvartest::focused;
using quelvartest::runModally;
using quelvartest::type;
using quelvartest::WidgetTest;

// Opens the wind dialog on a known wind, types or clicks in it, and checks the fields, the
// messages and the two members afterwards. Values go from the members into the fields on opening
// and come back on OK, once both fields have passed their checks. A refused entry shows a message,
// leaves the dialog open and leaves both members as they were. Tests that loop over cases make a
// dialog for each; the others use the one the fixture has prepared.
const QString kIntegerMessage = QStringLiteral("Please enter an integer.");
const QString kSpeedMessage = QStringLiteral("Please enter an integer between 0 and 40.");
const QString kDirectionMessage = QStringLiteral("Please enter an integer between 0 and 359.");

// The dialog's two members, speed first as on screen.
struct Wind {
    // Speed comes first in this struct, so {12, 250} is 12 MPH from 250 degrees. Keep the order in
    // step with membersOf, which fills it by position.
    int speed = 0;
    int direction = 0;
    bool operator==(const Wind&) const = default;
};
// GoogleTest finds this function through the namespace of Wind and uses it to print both values
// when a comparison fails.
void PrintTo(const Wind& wind, std::ostream* out) {
    *out << "{speed " << wind.speed << ", direction " << wind.direction << "}";
}
Wind membersOf(const CWindDialog& dialog) { return {dialog.m_nWindSpeed, dialog.m_nWindDir}; }

// Sets the members as the view does for a situation of 12 MPH from 250 degrees.
void openOnTheSituation(CWindDialog& dialog) {
    dialog.m_nWindSpeed = 12;
    dialog.m_nWindDir = 250;
}
// Has to hold the same numbers as openOnTheSituation, because tests compare against it to show
// that the members did not change.
const Wind kSituation{12, 250};

class WindDialogTest : public WidgetTest {
protected:
    // The dialog member is already constructed when this body runs. GoogleTest makes a new fixture
    // for each test, so each one starts from 12 and 250.
    WindDialogTest() { openOnTheSituation(dialog); }

    CWindDialog dialog;
};

TEST_F(WindDialogTest, IsBuiltOnItsTemplateWithoutCancel) {
    using quelvartest::ControlKind;
    const quelvartest::DialogTemplate wind{
        "Wind",
        true,
        169,
        92,
        {
            {"IDOK", ControlKind::DefaultButton, "OK", 118, 70, 33, 14},
            {"IDC_WIND_SPEED", ControlKind::Edit, "", 21, 20, 35, 12},
            {"IDC_WIND_DIR", ControlKind::Edit, "", 21, 43, 35, 13},
            {"label_1055", ControlKind::Label, "Wind Speed in MPH", 64, 23, 92, 8},
            {"label_1056", ControlKind::Label, "Wind Direction in Degree's", 63, 46, 93, 9},
            {"IDC_ZERO_WIND", ControlKind::Button, "Zero Wind", 19, 71, 40, 13},
        },
        {"IDOK", "IDC_WIND_SPEED", "IDC_WIND_DIR", "IDC_ZERO_WIND"},
    };
    EXPECT_EQ(dialog.findChild<QPushButton*>("IDCANCEL"), nullptr);
    quelvartest::expectBuiltOnTemplate(dialog, wind);
}

// The fields are read before OK is clicked, which shows that opening filled them. OK then converts
// the unchanged texts back to the same two numbers.
TEST_F(WindDialogTest, OpensWithTheStateWindAndOkKeepsIt) {
    QString speed, direction;
    EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                             speed = fieldText(running, "IDC_WIND_SPEED");
                             direction = fieldText(running, "IDC_WIND_DIR");
                             click(running, "IDOK");
                         }}),
              platform::kIdOk);
    EXPECT_EQ(speed, "12");
    EXPECT_EQ(direction, "250");
    EXPECT_EQ(membersOf(dialog), kSituation);
}

TEST_F(WindDialogTest, BoundsAreCheckedDirectionFirst) {
    struct Case {
        const char* speed;
        const char* direction;
        const char* message;  // nullptr: accepted
        const char* focus;
    };
    // Both limits are allowed and one step beyond either is refused. The last three rows have both
    // fields wrong and fix the order: direction goes through its integer and range checks before
    // speed is looked at. So "x" with "360" reports the direction's range, and "41" with "x"
    // reports a direction that is no integer.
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
        SCOPED_TRACE(::testing::Message()
                     << "speed '" << each.speed << "', direction '" << each.direction << "'");
        CWindDialog typed;
        openOnTheSituation(typed);
        QString message, focus;
        const auto answer = [&](QDialog& running) {
            type(running, "IDC_WIND_SPEED", each.speed);
            type(running, "IDC_WIND_DIR", each.direction);
            running.accept();
            // A dialog still visible after accept() has refused the input. It must be rejected to
            // end the run, which is why the refused cases expect kIdCancel.
            if (running.isVisible()) {
                focus = focused(running);
                running.reject();
            }
        };
        // An accepted case gets one answer, as no message is due. A refused one gets a second,
        // captureMessage, for the message that accept() brings up.
        if (each.message == nullptr) {
            EXPECT_EQ(runModally(typed, {answer}), platform::kIdOk);
            EXPECT_EQ(membersOf(typed),
                      (Wind{QString(each.speed).toInt(), QString(each.direction).toInt()}));
        } else {
            EXPECT_EQ(runModally(typed, {answer, captureMessage(message)}), platform::kIdCancel);
            EXPECT_EQ(message, each.message);
            EXPECT_EQ(focus, each.focus);
            EXPECT_EQ(membersOf(typed), kSituation);
        }
    }
}

TEST_F(WindDialogTest, BadInputInEitherFieldIsRefusedAndChangesNoMember) {
    struct Bad {
        const char* text;
        // True where the text is reported as out of range instead of as not an integer.
        bool bounds;
    };
    // "1.5" and "1e3" are numbers but not accepted as integers, and blank text is not taken as 0.
    // The row of twenty nines is too large for an int, yet it is made of digits, so it gets the
    // range message.
    const Bad bads[] = {
        {"abc", false}, {"", false},  {"   ", false}, {"1.5", false},
        {"1e3", false}, {"+", false}, {"-", false},   {"99999999999999999999", true},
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
            openOnTheSituation(refused);
            QString message, focus;
            bool selected = false;
            EXPECT_EQ(runModally(refused, {[&](QDialog& running) {
                                               // Only this field is changed; the other keeps its
                                               // valid 12 or 250, so the message can come from the
                                               // bad one alone.
                                               type(running, field.name, bad.text);
                                               running.accept();
                                               focus = focused(running);
                                               // The refused text must be selected as well as
                                               // focused, so that the next typing replaces it.
                                               selected = quelvartest::focusedTextSelected(running);
                                               running.reject();
                                           },
                                           captureMessage(message)}),
                      platform::kIdCancel);
            EXPECT_EQ(message, bad.bounds ? field.bounds : kIntegerMessage);
            EXPECT_EQ(focus, field.name);
            EXPECT_TRUE(selected);
            EXPECT_EQ(membersOf(refused), kSituation);
        }
    }
}

TEST_F(WindDialogTest, ZeroWindReplacesWhatWasTypedAndOkStoresACalm) {
    QString speed, direction;
    bool stillOpen = false;
    EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                             // Only the speed is typed, while the direction still shows 250. The
                             // zeros read below therefore show that the button overwrites typed
                             // and untouched fields alike.
                             type(running, "IDC_WIND_SPEED", "25");
                             click(running, "IDC_ZERO_WIND");
                             // Zero Wind must not end the run; OK is still needed to finish it.
                             stillOpen = running.isVisible();
                             speed = fieldText(running, "IDC_WIND_SPEED");
                             direction = fieldText(running, "IDC_WIND_DIR");
                             click(running, "IDOK");
                         }}),
              platform::kIdOk);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(speed, "0");
    EXPECT_EQ(direction, "0");
    EXPECT_EQ(membersOf(dialog), (Wind{0, 0}));
}

TEST_F(WindDialogTest, ZeroWindSetsBothMembersToACalmAndShowsThem) {
    // The handler on its own, outside a run: it sets the members without
    // reading the fields, then writes both into them.
    dialog.OnZeroWind();
    EXPECT_EQ(membersOf(dialog), (Wind{0, 0}));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("IDC_WIND_SPEED")->text(), "0");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("IDC_WIND_DIR")->text(), "0");
}

TEST_F(WindDialogTest, EscapeAndTheCloseBoxEndWithoutOk) {
    // The wind dialog has no Cancel button.
    for (const quelvartest::WayToClose& each : quelvartest::waysToCloseWithoutOk(false)) {
        SCOPED_TRACE(each.how);
        CWindDialog closed;
        openOnTheSituation(closed);
        EXPECT_EQ(runModally(closed, {[&](QDialog& running) {
                                 // Fields are edited and Zero Wind is pressed before closing, so
                                 // neither may turn the result into OK. Since OnZeroWind sets the
                                 // members at once, without waiting for OK, a caller has to go by
                                 // the result to know whether the wind was confirmed.
                                 type(running, "IDC_WIND_DIR", "90");
                                 click(running, "IDC_ZERO_WIND");
                                 each.close(running);
                             }}),
                  platform::kIdCancel);
    }
}

}  // namespace
