// "Adjust Scope" driven headless through its modal run.
#include "dialogs/adjustscopedialog.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include "platform/widgets/modal.h"
#include "tests/support/dialogdriver.h"
#include "tests/support/widgettest.h"

// Has to stand outside the unnamed namespace, where argument-dependent lookup from GoogleTest can
// find it for ScopeFields.
void PrintTo(const ScopeFields& fields, std::ostream* out) {
    *out << "{up " << fields.up << ", down " << fields.down << ", left " << fields.left
         << ", right " << fields.right << "}";
}

namespace {

using quelvartest::captureMessage;
using quelvartest::click;
using quelvartest::ControlKind;
using quelvartest::fieldText;
using quelvartest::focused;
using quelvartest::runModally;
using quelvartest::type;
using quelvartest::WidgetTest;

// The four fields as the dialog shows them.
QStringList shown(QDialog& dialog) {
    // Reads the text in the controls, not the members, which can differ while something typed has
    // not been taken in. The order is Up, Down, Left, Right, as in the expected lists.
    return {fieldText(dialog, "IDC_EDIT_UP"), fieldText(dialog, "IDC_EDIT_DOWN"),
            fieldText(dialog, "IDC_EDIT_LEFT"), fieldText(dialog, "IDC_EDIT_RIGHT")};
}

// Sets the four members as the view does for this elevation and windage.
void openOn(CAdjustScopeDialog& dialog, int elevation, int windage) {
    // Going through splitScope makes each pair start with at most one nonzero field. Call it
    // before the modal run, since the fields open with what the members hold.
    const ScopeFields opening = splitScope(elevation, windage);
    dialog.m_nUp = opening.up;
    dialog.m_nDown = opening.down;
    dialog.m_nLeft = opening.left;
    dialog.m_nRight = opening.right;
}

// The four members, as the view reads them after OK.
ScopeFields membersOf(const CAdjustScopeDialog& dialog) {
    // The order must match ScopeFields: up, down, left, right. The result can then go to
    // elevationOf and windageOf, or be compared as a whole where the raw members matter.
    return {dialog.m_nUp, dialog.m_nDown, dialog.m_nLeft, dialog.m_nRight};
}

// Each test gets a new dialog from the fixture. Tests that loop over cases build their own inside
// the loop, so that no member or typed text carries over from one case to the next.
class AdjustScopeDialogTest : public WidgetTest {
protected:
    void open(int elevation, int windage) { openOn(dialog, elevation, windage); }

    CAdjustScopeDialog dialog;
};

TEST_F(AdjustScopeDialogTest, IsBuiltOnItsTemplate) {
    using quelvartest::ControlKind;
    // The edit fields are declared empty because their text comes from the members, not from the
    // template. The last list has the buttons and edit fields but no labels, as those take no
    // focus.
    const quelvartest::DialogTemplate adjustScope{
        "Adjust Scope",
        true,
        253,
        118,
        {
            {"IDOK", ControlKind::DefaultButton, "OK", 210, 97, 36, 14},
            {"IDCANCEL", ControlKind::Button, "Cancel", 211, 80, 35, 14},
            {"IDC_ADJUST_UP", ControlKind::Button, "Adjust Up", 61, 18, 50, 11},
            {"IDC_EDIT_UP", ControlKind::Edit, "", 7, 15, 27, 14},
            {"IDC_ADJUST_DOWN", ControlKind::Button, "Adjust Down", 61, 39, 50, 11},
            {"IDC_EDIT_DOWN", ControlKind::Edit, "", 7, 39, 27, 14},
            {"IDC_CLEAR", ControlKind::Button, "Clear", 109, 97, 33, 14},
            {"label_1009", ControlKind::Label, "Up", 39, 18, 20, 8},
            {"label_1010", ControlKind::Label, "Down", 39, 41, 21, 10},
            {"label_clicks", ControlKind::Label, "Each click is 1/4 MOA", 83, 64, 77, 8},
            {"IDC_EDIT_LEFT", ControlKind::Edit, "", 148, 16, 27, 14},
            {"IDC_EDIT_RIGHT", ControlKind::Edit, "", 201, 16, 27, 14},
            {"label_1047", ControlKind::Label, "Left", 155, 32, 19, 9},
            {"label_1048", ControlKind::Label, "Right", 206, 32, 24, 9},
            {"IDC_ADJUST_LEFT", ControlKind::Button, "Adjust Left", 141, 44, 43, 12},
            {"IDC_ADJUST_RIGHT", ControlKind::Button, "Adjust Right", 193, 44, 44, 12},
        },
        {"IDOK", "IDCANCEL", "IDC_ADJUST_UP", "IDC_EDIT_UP", "IDC_ADJUST_DOWN", "IDC_EDIT_DOWN",
         "IDC_CLEAR", "IDC_EDIT_LEFT", "IDC_EDIT_RIGHT", "IDC_ADJUST_LEFT", "IDC_ADJUST_RIGHT"},
    };
    // The widest values the fields must show.
    open(-500, 1000);
    quelvartest::expectBuiltOnTemplate(dialog, adjustScope);
}

// The sign rules of splitScope must be visible in the fields: elevation -7 shows as "-7" in Down,
// but windage -7 as "7" in Left.
TEST_F(AdjustScopeDialogTest, OpensWithTheMembersAsDecimalText) {
    struct Case {
        int elevation, windage;
        QStringList fields;  // Up, Down, Left, Right
    };
    const Case cases[] = {
        {0, 0, {"0", "0", "0", "0"}}, {7, 0, {"7", "0", "0", "0"}},  {-7, 0, {"0", "-7", "0", "0"}},
        {0, 7, {"0", "0", "0", "7"}}, {0, -7, {"0", "0", "7", "0"}}, {-3, 2, {"0", "-3", "0", "2"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "elevation " << each.elevation << ", windage " << each.windage);
        CAdjustScopeDialog opened;
        openOn(opened, each.elevation, each.windage);
        QStringList fields;
        // The fields are copied during the run, before accept() ends it. The checks on the members
        // come after, once OK has read the text back.
        EXPECT_EQ(runModally(opened, {[&](QDialog& running) {
                                 fields = shown(running);
                                 running.accept();
                             }}),
                  platform::kIdOk);
        EXPECT_EQ(fields, each.fields);
        // OK with no change gives back the same elevation and windage.
        EXPECT_EQ(elevationOf(membersOf(opened)), each.elevation);
        EXPECT_EQ(windageOf(membersOf(opened)), each.windage);
    }
}

// Takes the button arithmetic through the real controls: each click has to change the members and
// show them at once, and OK has to read the same numbers back. The opening is down -3 and right 2.
TEST_F(AdjustScopeDialogTest, FourUpsFromThreeDownAndALeftFromTwoRightShowAndStoreOneAndOne) {
    open(-3, 2);
    QStringList afterThree, afterFour, afterLeft;
    EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                             for (int press = 0; press < 3; ++press) {
                                 click(running, "IDC_ADJUST_UP");
                             }
                             afterThree = shown(running);
                             click(running, "IDC_ADJUST_UP");
                             afterFour = shown(running);
                             click(running, "IDC_ADJUST_LEFT");
                             afterLeft = shown(running);
                             click(running, "IDOK");
                         }}),
              platform::kIdOk);
    // Down has reached 0 and Up is still 0: the third press took back the last downward click.
    EXPECT_EQ(afterThree, (QStringList{"0", "0", "0", "2"}));
    EXPECT_EQ(afterFour, (QStringList{"1", "0", "0", "2"}));
    EXPECT_EQ(afterLeft, (QStringList{"1", "0", "0", "1"}));
    EXPECT_EQ(elevationOf(membersOf(dialog)), 1);
    EXPECT_EQ(windageOf(membersOf(dialog)), 1);
}

// A step button does not stop at the bound. It shows 501, or -501 for Down, and only OK refuses
// it, with the message for that field's own range.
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
        openOn(stepped, each.elevation, each.windage);
        QString text, message, focus;
        bool stillOpen = false;
        // The first answer drives the dialog and the second takes the text of the message that OK
        // brings up. After the refusal the dialog is still running, so reject() is needed to end
        // it, which is why the result is kIdCancel.
        EXPECT_EQ(runModally(stepped, {[&](QDialog& running) {
                                           click(running, each.button);
                                           text = fieldText(running, each.field);
                                           click(running, "IDOK");
                                           stillOpen = running.isVisible();
                                           // The focus has to land on the field that was refused,
                                           // not stay on the OK button just clicked.
                                           focus = focused(running);
                                           running.reject();
                                       },
                                       captureMessage(message)}),
                  platform::kIdCancel);
        EXPECT_EQ(text, each.shownText);
        EXPECT_EQ(message, each.message);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focus, each.field);
    }
}

// A button steps the members and then writes all four fields from them, without reading the text
// first. The "12" typed in Up is therefore replaced by the member's 0, and only the new right
// click remains. The dialog is run without open(), so this also relies on the members starting at
// 0.
TEST_F(AdjustScopeDialogTest, AButtonReplacesWhatWasTyped) {
    QStringList afterButton;
    EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                             type(running, "IDC_EDIT_UP", "12");
                             click(running, "IDC_ADJUST_RIGHT");
                             afterButton = shown(running);
                             running.accept();
                         }}),
              platform::kIdOk);
    EXPECT_EQ(afterButton, (QStringList{"0", "0", "0", "1"}));
    EXPECT_EQ(elevationOf(membersOf(dialog)), 0);
    EXPECT_EQ(windageOf(membersOf(dialog)), 1);
}

TEST_F(AdjustScopeDialogTest, TypedValuesAreReadOnOkUpAndRightWinningTheirPairs) {
    struct Case {
        QStringList typed;  // Up, Down, Left, Right
        int elevation, windage;
    };
    // Both fields of a pair may be filled in, and then Up and Right win: " 500 " with "-500" gives
    // 500. Blanks around a number, a plus sign and leading zeros are accepted. In the last row
    // "-0" counts as 0 and "007" in Left as 7, giving a windage of -7.
    const Case cases[] = {
        {{"5", "-2", "4", "3"}, 5, 3},     {{"0", "0", "0", "0"}, 0, 0},
        {{"0", "-2", "4", "0"}, -2, -4},   {{" 500 ", "-500", "1000", "0"}, 500, -1000},
        {{"+7", "-0", "007", "0"}, 7, -7},
    };
    const char* names[] = {"IDC_EDIT_UP", "IDC_EDIT_DOWN", "IDC_EDIT_LEFT", "IDC_EDIT_RIGHT"};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed.join(", ").toStdString());
        CAdjustScopeDialog typed;
        // Opens on 9 and 9, which no row expects, so a result can only have come from the typed
        // text.
        openOn(typed, 9, 9);
        EXPECT_EQ(runModally(typed, {[&](QDialog& running) {
                                 // names and each.typed share one order, Up, Down, Left, Right, so
                                 // the same index picks the control and its text.
                                 for (int field = 0; field < 4; ++field) {
                                     type(running, names[field], each.typed[field]);
                                 }
                                 // Enter in a field is OK.
                                 QTest::keyClick(running.focusWidget(), Qt::Key_Return);
                             }}),
                  platform::kIdOk);
        EXPECT_EQ(elevationOf(membersOf(typed)), each.elevation);
        EXPECT_EQ(windageOf(membersOf(typed)), each.windage);
    }
}

// Clear has to reset the members and the text together. The fields are checked before OK, and the
// members after OK has read them back.
TEST_F(AdjustScopeDialogTest, ClearThenOkZeroesBoth) {
    open(-3, 2);
    EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                             click(running, "IDC_CLEAR");
                             EXPECT_EQ(shown(running), (QStringList{"0", "0", "0", "0"}));
                             click(running, "IDOK");
                         }}),
              platform::kIdOk);
    EXPECT_EQ(elevationOf(membersOf(dialog)), 0);
    EXPECT_EQ(windageOf(membersOf(dialog)), 0);
}

TEST_F(AdjustScopeDialogTest, CancelEscapeAndTheCloseBoxEndWithoutOk) {
    for (const quelvartest::WayToClose& each : quelvartest::waysToCloseWithoutOk(true)) {
        SCOPED_TRACE(each.how);
        CAdjustScopeDialog cancelled;
        openOn(cancelled, -3, 2);
        // The order matters: typing comes last, because a button pressed after it would overwrite
        // the 400. Clear takes down -3 and right 2 to 0, and Up then makes 1.
        EXPECT_EQ(runModally(cancelled, {[&](QDialog& running) {
                                 click(running, "IDC_CLEAR");
                                 click(running, "IDC_ADJUST_UP");
                                 type(running, "IDC_EDIT_LEFT", "400");
                                 each.close(running);
                             }}),
                  platform::kIdCancel);
        // Typed text never reached the members: only OK reads the fields.
        EXPECT_EQ(membersOf(cancelled), (ScopeFields{1, 0, 0, 0}));
    }
}

// OK takes all four fields or none. Every bad text is tried in every field, and the members must
// afterwards equal what they were before the run.
TEST_F(AdjustScopeDialogTest, BadInputInAnyFieldIsRefusedAndChangesNoMember) {
    struct Bad {
        const char* text;
        bool bounds;  // refused with the bounds message rather than the integer one
    };
    // Empty and blank text is refused, not read as 0, and so are fractions and exponents. The two
    // long rows are proper integers, too large for an int, so they must get the range message and
    // not the one for text that is no number.
    const Bad bads[] = {
        {"abc", false},
        {"12a", false},
        {"", false},
        {"   ", false},
        {"1.5", false},
        {"1e3", false},
        {"+", false},
        {"-", false},
        {"99999999999999999999", true},
        {"-99999999999999999999", true},
    };
    // Each field has its own range. Down runs from -500 to 0, while Left counts upwards from 0 to
    // 1000, in line with how splitScope fills them.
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
            // Elevation 7 and windage -4 open as up 7 and left 4, so a member that was cleared or
            // overwritten by a refused OK would show.
            openOn(refused, 7, -4);
            const ScopeFields before = membersOf(refused);
            QString message, focus;
            bool selected = false;
            bool stillOpen = false;
            EXPECT_EQ(runModally(refused, {[&](QDialog& running) {
                                               // A good new value before the bad one must
                                               // not be taken either.
                                               type(running, "IDC_EDIT_UP", "9");
                                               // When the field under test is Up itself, this
                                               // replaces the 9 typed just before. In the other
                                               // cases 9 stays as a valid value, and the member
                                               // must still be 7 afterwards.
                                               type(running, field.name, bad.text);
                                               running.accept();
                                               stillOpen = running.isVisible();
                                               focus = focused(running);
                                               // The refused text is left selected, so that typing
                                               // again replaces it.
                                               selected = quelvartest::focusedTextSelected(running);
                                               running.reject();
                                           },
                                           captureMessage(message)}),
                      platform::kIdCancel);
            // The bounds flag chooses the expected wording: the field's own range, or the general
            // message shared by all four.
            EXPECT_EQ(message, bad.bounds ? QString(field.bounds)
                                          : QStringLiteral("Please enter an integer."));
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(focus, field.name);
            EXPECT_TRUE(selected);
            EXPECT_EQ(membersOf(refused), before);
        }
    }
}

// With three bad fields, a single OK reports just one of them. Down comes before Left and Right in
// the exchange, so it is named first although Right was filled in earlier.
TEST_F(AdjustScopeDialogTest, TheFirstBadFieldInExchangeOrderIsRefusedThenOkPasses) {
    open(7, -4);
    QString message, focus;
    EXPECT_EQ(runModally(dialog, {[&](QDialog& running) {
                                      type(running, "IDC_EDIT_RIGHT", "x");
                                      type(running, "IDC_EDIT_DOWN", "-501");
                                      type(running, "IDC_EDIT_LEFT", "y");
                                      // This call is refused and leaves the dialog running, so the
                                      // fields can be corrected and accept() called again in the
                                      // same run.
                                      running.accept();
                                      focus = focused(running);
                                      // Mended, the next OK passes.
                                      type(running, "IDC_EDIT_DOWN", "-5");
                                      // Left and Right still hold "y" and "x" here. All three
                                      // fields have to be mended, or the second OK would be
                                      // refused in turn.
                                      type(running, "IDC_EDIT_LEFT", "6");
                                      type(running, "IDC_EDIT_RIGHT", "0");
                                      running.accept();
                                  },
                                  captureMessage(message)}),
              platform::kIdOk);
    EXPECT_EQ(message, "Please enter an integer between -500 and 0.");
    EXPECT_EQ(focus, "IDC_EDIT_DOWN");
    // Compares the raw members, because elevationOf would return the 7 in Up and hide whether
    // Down's -5 was stored. Up was never typed in and keeps its opening value.
    EXPECT_EQ(membersOf(dialog), (ScopeFields{7, -5, 6, 0}));
}

}  // namespace
