// The settings commands end to end through the real main window: each opens
// its dialog with the state's values, OK stores, anything else keeps the
// state, a refused OK keeps it too, and the next shot obeys what was stored.
#include <QMdiArea>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platform/widgets/dataexchange.h"
#include "tests/app/apptest.h"
#include "tests/support/core/listeddraws.h"
#include "tests/support/dialogdriver.h"

namespace {

using quelvartest::AppTest;
using quelvartest::click;
using quelvartest::fieldText;
using quelvartest::ListedDraws;
using quelvartest::ModalAnswers;
using quelvartest::pressEscape;
using quelvartest::type;

// Near, 437 m, 12 MPH, 250 degrees, the kneeling rifleman.
const std::vector<int> kSituation437 = {3, 237, 12, 250, 4};

// What the settings dialogs may touch, and what they must leave alone.
struct Settings {
    // The initial values are also expectations: the About test compares a plain Settings{} with
    // the state of a newly started simulator. A changed default in the state has to be matched
    // here.
    int elevation = 0;
    int windage = 0;
    int zeroRange = 100;
    double range = 100.0;
    double windSpeed = 0.0;
    double windDirection = 0.0;
    TargetPicture picture = TargetPicture::SoldierStanding;
    QPoint anchor{200, 140};
    // Read by of() but not written by applyTo(), so a comparison with a value built here also
    // notices a command that logs a shot.
    int shots = 0;

    // Member by member, with the doubles compared exactly. That works because the tests compare
    // whole numbers such as 437.0 and 250.0.
    bool operator==(const Settings&) const = default;

    // Fills the members by position, so the order of this list has to follow the declarations
    // above. Two neighbours of the same type, such as the wind speed and its direction, could be
    // swapped without an error from the compiler.
    static Settings of(const CSimulatorState& state) {
        return {state.m_nElevation, state.m_nWindage,
                state.m_nZeroRange, state.m_dRange,
                state.m_dWindSpeed, state.m_dWindDir,
                state.m_bmpTarget,  QPoint(state.m_nTargetX, state.m_nTargetY),
                state.shotCount()};
    }
    // Puts these settings into `state` (the log is left as it is).
    void applyTo(CSimulatorState& state) const {
        // Plain assignments that pass none of the dialogs' range checks, so a test can start from
        // whatever values it likes.
        state.m_nElevation = elevation;
        state.m_nWindage = windage;
        state.m_nZeroRange = zeroRange;
        state.m_dRange = range;
        state.m_dWindSpeed = windSpeed;
        state.m_dWindDir = windDirection;
        state.m_bmpTarget = picture;
        state.m_nTargetX = anchor.x();
        state.m_nTargetY = anchor.y();
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails, so it
// has to stay in the same namespace as Settings. Without it a failure would print the raw bytes of
// the struct.
void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{elevation " << s.elevation << ", windage " << s.windage << ", zero " << s.zeroRange
         << ", range " << s.range << ", wind " << s.windSpeed << " at " << s.windDirection
         << ", picture " << static_cast<int>(s.picture) << ", anchor (" << s.anchor.x() << ", "
         << s.anchor.y() << "), shots " << s.shots << "}";
}

// Gives the tests below access to the state behind the active window and two ways to run a
// command: with prepared random draws, or with a prepared answer for the dialog it opens. A test
// has to call start() before using them.
class SettingsTest : public AppTest {
protected:
    // Looks the view up on each call, so it still gives the current state after a test has
    // replaced the whole application. A reference kept across such a restart would dangle.
    CSimulatorState& state() { return activeView().state(); }

    // "New Situation" with fixed draws, as the user would run it.
    void newSituation(const std::vector<int>& draws) {
        ListedDraws fixed(draws);
        activeView().setRandomSource(&fixed);
        trigger(ID_FIRE_NEWSITUATION);
        // The source is a local object, so the view must let go of its address before this
        // function returns.
        activeView().setRandomSource(nullptr);
    }

    // Runs command `id` with `answer` for its dialog; returns the class names
    // of the modal runs it made.
    QStringList runCommand(int id, const ModalAnswers::Answer& answer) {
        // Has to exist before the command is triggered: the dialog runs modally inside trigger(),
        // which returns only once the answer has closed it.
        ModalAnswers answers{answer};
        trigger(id);
        // An answer left over means that no dialog came up to use it. The check does not end the
        // test, so the caller still gets the list to compare.
        EXPECT_EQ(answers.remaining(), 0) << "the command opened no dialog";
        return answers.seen();
    }
};

// Two commands lead to the same scope dialog, so the tests look up the expected class by command.
// A command used in a table without an entry here makes at() throw.
const std::map<int, QString> kDialogOf = {
    {ID_ADJUST_SCOPE, QStringLiteral("CAdjustScopeDialog")},
    {ID_SCOPE_ADJUST, QStringLiteral("CAdjustScopeDialog")},
    {ID_SCOPE_ZERO, QStringLiteral("CSetBdcDialog")},
    {ID_SCOPE_WIND, QStringLiteral("CWindDialog")},
    {ID_SCOPE_RANGE, QStringLiteral("CActualRangeDialog")},
};

// The sign picks the field of each pair and the other field shows 0. Down keeps its minus sign
// while Left drops it: elevation -3 shows as Down -3, but windage -7 shows as Left 7.
TEST_F(SettingsTest, TheScopeDialogOpensWithTheClicksSplitIntoItsFields) {
    struct Case {
        int command;
        int elevation, windage;
        QStringList fields;  // Up, Down, Left, Right
    };
    const Case cases[] = {
        {ID_ADJUST_SCOPE, -3, 2, {"0", "-3", "0", "2"}},
        {ID_SCOPE_ADJUST, -3, 2, {"0", "-3", "0", "2"}},
        {ID_ADJUST_SCOPE, 7, -7, {"7", "0", "7", "0"}},
        {ID_SCOPE_ADJUST, 0, 0, {"0", "0", "0", "0"}},
        // Values past the bounds are shown as they are, unchecked.
        {ID_SCOPE_ADJUST, -501, 1001, {"0", "-501", "0", "1001"}},
    };
    start();
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "command " << each.command << ", elevation "
                                          << each.elevation << ", windage " << each.windage);
        // Set directly because the last case, -501 and 1001, could not be entered through the
        // dialog: its OK refuses values beyond 500 clicks of elevation or 1000 of windage.
        state().m_nElevation = each.elevation;
        state().m_nWindage = each.windage;
        QStringList fields;
        const QStringList seen = runCommand(each.command, [&](QDialog& dialog) {
            // The texts are copied out while the dialog is still open and compared after the
            // command has returned.
            fields = {fieldText(dialog, "IDC_EDIT_UP"), fieldText(dialog, "IDC_EDIT_DOWN"),
                      fieldText(dialog, "IDC_EDIT_LEFT"), fieldText(dialog, "IDC_EDIT_RIGHT")};
            // Ends the modal run, without which trigger() would not return. It also avoids OK,
            // which would check the out-of-range values of the last case.
            pressEscape(dialog);
        });
        EXPECT_EQ(seen, QStringList{kDialogOf.at(each.command)});
        EXPECT_EQ(fields, each.fields);
    }
}

TEST_F(SettingsTest, TheWindAndRangeDialogsShowTheSituation) {
    start();
    struct Shown {
        QString speed, direction, range;
    };
    // Opens the wind dialog and then the range dialog, leaves both by Escape and returns the texts
    // they showed. It runs once for the initial state and once for the drawn situation, so values
    // kept from the first opening would show up in the second.
    const auto look = [&] {
        Shown shown;
        EXPECT_EQ(runCommand(ID_SCOPE_WIND,
                             [&](QDialog& dialog) {
                                 shown.speed = fieldText(dialog, "IDC_WIND_SPEED");
                                 shown.direction = fieldText(dialog, "IDC_WIND_DIR");
                                 pressEscape(dialog);
                             }),
                  QStringList{"CWindDialog"});
        EXPECT_EQ(runCommand(ID_SCOPE_RANGE,
                             [&](QDialog& dialog) {
                                 shown.range = fieldText(dialog, "IDC_RANGE");
                                 pressEscape(dialog);
                             }),
                  QStringList{"CActualRangeDialog"});
        return shown;
    };

    const Shown atStart = look();
    EXPECT_EQ(atStart.speed, "0");
    EXPECT_EQ(atStart.direction, "0");
    EXPECT_EQ(atStart.range, "100");

    newSituation(kSituation437);
    // Makes sure the draws gave the intended situation first. Otherwise a problem with the draws
    // would look like a dialog showing the wrong numbers.
    ASSERT_EQ(state().m_dRange, 437.0);
    const Shown drawn = look();
    EXPECT_EQ(drawn.speed, "12");
    EXPECT_EQ(drawn.direction, "250");
    EXPECT_EQ(drawn.range, "437");
}

// The fractions tell truncation from other conversions: 12.9 has to show 12, where rounding gives
// 13, and -0.9 has to show 0, where rounding down gives -1.
TEST_F(SettingsTest, TheWindDialogOpensWithTheStateWindTruncatedTowardZero) {
    struct Case {
        double speed, direction;
        const char* shownSpeed;
        const char* shownDirection;
    };
    const Case cases[] = {
        {0.0, 0.0, "0", "0"},       {12.0, 250.0, "12", "250"}, {40.0, 359.0, "40", "359"},
        {12.9, 250.9, "12", "250"}, {-0.9, -0.5, "0", "0"},
    };
    start();
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "speed " << each.speed << ", direction " << each.direction);
        state().m_dWindSpeed = each.speed;
        state().m_dWindDir = each.direction;
        QString speed, direction;
        EXPECT_EQ(runCommand(ID_SCOPE_WIND,
                             [&](QDialog& dialog) {
                                 speed = fieldText(dialog, "IDC_WIND_SPEED");
                                 direction = fieldText(dialog, "IDC_WIND_DIR");
                                 pressEscape(dialog);
                             }),
                  QStringList{"CWindDialog"});
        EXPECT_EQ(speed, each.shownSpeed);
        EXPECT_EQ(direction, each.shownDirection);
    }
}

// Each case pairs what the user does in the dialog with the change it should make to a common
// starting point. The whole of Settings is then compared, so a dialog that also alters a value
// belonging to another one fails too.
TEST_F(SettingsTest, OkStoresAndEveryOtherEndKeepsTheState) {
    using Answer = ModalAnswers::Answer;
    struct Case {
        const char* what;
        int command;
        Answer answer;
        std::function<void(Settings&)> change;  // what OK stores; null: nothing
    };
    const Answer closeBox = [](QDialog& dialog) { dialog.close(); };
    const Case cases[] = {
        {"scope: four Ups from three down, a Left from two right", ID_ADJUST_SCOPE,
         [](QDialog& d) {
             // The steps count from the starting clicks set below: -3 plus four Ups is 1, and 2
             // minus one Left is 1.
             click(d, "IDC_ADJUST_UP", 4);
             click(d, "IDC_ADJUST_LEFT");
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.elevation = 1;
             s.windage = 1;
         }},
        {"scope menu: both fields of each pair typed, Up and Right win", ID_SCOPE_ADJUST,
         [](QDialog& d) {
             // All four entries are within their bounds, so OK accepts them. Each pair then yields
             // one number: Up 5 beats Down -2, and Right 3 beats Left 4.
             type(d, "IDC_EDIT_UP", "5");
             type(d, "IDC_EDIT_DOWN", "-2");
             type(d, "IDC_EDIT_LEFT", "4");
             type(d, "IDC_EDIT_RIGHT", "3");
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.elevation = 5;
             s.windage = 3;
         }},
        {"scope: typed then replaced by a step", ID_ADJUST_SCOPE,
         [](QDialog& d) {
             // The 12 is typed but not stored. The step goes from the clicks the dialog opened
             // with, so elevation returns to -3 and windage goes from 2 to 3.
             type(d, "IDC_EDIT_UP", "12");
             click(d, "IDC_ADJUST_RIGHT");
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.elevation = -3;
             s.windage = 3;
         }},
        {"scope: Clear then OK", ID_SCOPE_ADJUST,
         [](QDialog& d) {
             click(d, "IDC_CLEAR");
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.elevation = 0;
             s.windage = 0;
         }},
        {"scope: Clear then Cancel", ID_ADJUST_SCOPE,
         [](QDialog& d) {
             click(d, "IDC_CLEAR");
             click(d, "IDCANCEL");
         },
         nullptr},
        {"scope: steps then Escape", ID_SCOPE_ADJUST,
         [](QDialog& d) {
             click(d, "IDC_ADJUST_DOWN", 3);
             pressEscape(d);
         },
         nullptr},
        {"scope: the close box", ID_ADJUST_SCOPE, closeBox, nullptr},
        {"zero: the button clicked last", ID_SCOPE_ZERO,
         [](QDialog& d) {
             // Two choices in a row, to show that the second replaces the first: 1000 is stored,
             // not 100.
             click(d, "IDC_BDC_100");
             click(d, "IDC_BDC_1000");
             click(d, "IDOK");
         },
         [](Settings& s) { s.zeroRange = 1000; }},
        {"zero: 700 then Cancel", ID_SCOPE_ZERO,
         [](QDialog& d) {
             click(d, "IDC_BDC_700");
             click(d, "IDCANCEL");
         },
         nullptr},
        {"zero: 700 then Escape", ID_SCOPE_ZERO,
         [](QDialog& d) {
             click(d, "IDC_BDC_700");
             pressEscape(d);
         },
         nullptr},
        {"wind: the highest accepted", ID_SCOPE_WIND,
         [](QDialog& d) {
             // Both values are the upper limits themselves. The next values up, 41 and 360, are in
             // the table of refused entries in the next test.
             type(d, "IDC_WIND_SPEED", "40");
             type(d, "IDC_WIND_DIR", "359");
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.windSpeed = 40.0;
             s.windDirection = 359.0;
         }},
        {"wind: OK without edits", ID_SCOPE_WIND, [](QDialog& d) { click(d, "IDOK"); },
         [](Settings&) {}},
        {"wind: Zero Wind then OK", ID_SCOPE_WIND,
         [](QDialog& d) {
             // The typed 25 must not survive the button, which clears speed and direction
             // together.
             type(d, "IDC_WIND_SPEED", "25");
             click(d, "IDC_ZERO_WIND");
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.windSpeed = 0.0;
             s.windDirection = 0.0;
         }},
        {"wind: Zero Wind then Escape", ID_SCOPE_WIND,
         [](QDialog& d) {
             click(d, "IDC_ZERO_WIND");
             pressEscape(d);
         },
         nullptr},
        {"wind: typed then the close box", ID_SCOPE_WIND,
         [](QDialog& d) {
             type(d, "IDC_WIND_SPEED", "25");
             d.close();
         },
         nullptr},
        {"range: OK", ID_SCOPE_RANGE, [](QDialog& d) { click(d, "IDOK"); }, nullptr},
        {"range: Escape", ID_SCOPE_RANGE, [](QDialog& d) { pressEscape(d); }, nullptr},
        {"range: the close box", ID_SCOPE_RANGE, closeBox, nullptr},
    };

    start();
    // Something other than the defaults in every setting, so a stray write shows.
    Settings before;
    before.elevation = -3;
    before.windage = 2;
    before.zeroRange = 300;
    before.range = 437.0;
    // Whole numbers on purpose: the wind dialog shows its values truncated, and the case that
    // presses OK without edits expects 12 and 250 to come back unchanged.
    before.windSpeed = 12.0;
    before.windDirection = 250.0;
    before.picture = TargetPicture::SoldierKneeling;
    before.anchor = QPoint(190, 150);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // All cases share one window and one state, so everything is put back first. Without this,
        // the values stored by one case would become the start of the next.
        before.applyTo(state());
        EXPECT_EQ(runCommand(each.command, each.answer), QStringList{kDialogOf.at(each.command)});
        Settings expected = before;
        // Cancel, Escape, the close box and the range dialog have no change function. Calling an
        // empty std::function would throw, so for them the expected settings stay equal to the
        // starting ones.
        if (each.change) {
            each.change(expected);
        }
        EXPECT_EQ(Settings::of(state()), expected);
    }
}

// A refusal makes two modal runs, the settings dialog and a message box on top of it. The user
// must come back to the same dialog, with the focus in the field that was refused.
TEST_F(SettingsTest, ARefusedOkKeepsTheDialogOpenAndTheStateAsItWas) {
    struct Case {
        int command;
        const char* field;
        const char* text;
        QString message;
    };
    const QString notInteger = platform::notIntegerMessage();
    // Text that is not a whole number gets one message, and a number outside the limits gets
    // another that names them. 1.5 and 1e2 belong to the first kind, as do empty text and a lone
    // sign. The twenty-digit number is too large even for 64 bits, yet it counts as out of bounds.
    // Down takes negative entries, so its limits are -500 to 0.
    const Case cases[] = {
        {ID_ADJUST_SCOPE, "IDC_EDIT_UP", "abc", notInteger},
        {ID_SCOPE_ADJUST, "IDC_EDIT_DOWN", "", notInteger},
        {ID_ADJUST_SCOPE, "IDC_EDIT_LEFT", "1.5", notInteger},
        {ID_ADJUST_SCOPE, "IDC_EDIT_RIGHT", "1e2", notInteger},
        {ID_ADJUST_SCOPE, "IDC_EDIT_UP", "501", platform::boundsMessage(0, 500)},
        {ID_ADJUST_SCOPE, "IDC_EDIT_DOWN", "-501", platform::boundsMessage(-500, 0)},
        {ID_SCOPE_ADJUST, "IDC_EDIT_RIGHT", "99999999999999999999",
         platform::boundsMessage(0, 1000)},
        {ID_SCOPE_WIND, "IDC_WIND_DIR", "360", platform::boundsMessage(0, 359)},
        {ID_SCOPE_WIND, "IDC_WIND_SPEED", "41", platform::boundsMessage(0, 40)},
        {ID_SCOPE_WIND, "IDC_WIND_SPEED", "-1", platform::boundsMessage(0, 40)},
        {ID_SCOPE_WIND, "IDC_WIND_DIR", " - ", notInteger},
    };
    start();
    // Valid starting values for the scope and wind dialogs, so that only the text typed by the
    // case can cause the refusal.
    state().m_nElevation = 4;
    state().m_nWindage = -6;
    state().m_dWindSpeed = 12.0;
    state().m_dWindDir = 250.0;
    const Settings before = Settings::of(state());
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.field << " '" << each.text << "'");
        QString message;
        bool stayedOpen = false;
        QString focused;
        // The answers are used in the order the windows open. The message box appears during the
        // click on OK, so the second answer runs while the first is still waiting for that click
        // to return.
        ModalAnswers answers{[&](QDialog& dialog) {
                                 type(dialog, each.field, QString::fromLatin1(each.text));
                                 click(dialog, "IDOK");
                                 // Visibility and focus have to be read before Escape, which
                                 // closes the dialog.
                                 stayedOpen = dialog.isVisible();
                                 focused = quelvartest::focused(dialog);
                                 pressEscape(dialog);
                             },
                             quelvartest::captureMessage(message)};
        trigger(each.command);
        EXPECT_EQ(answers.remaining(), 0);
        // The order shows that the box came up after the settings dialog. The extra parentheses
        // keep the macro from splitting its arguments at the comma inside the braces.
        EXPECT_EQ(answers.seen(), (QStringList{kDialogOf.at(each.command), "QMessageBox"}));
        EXPECT_EQ(message, each.message);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(focused, QString::fromLatin1(each.field));
        EXPECT_EQ(Settings::of(state()), before);
    }
}

TEST_F(SettingsTest, AnOkThatPassesAfterARefusalStoresTheCorrectedValues) {
    start();
    QString message;
    ModalAnswers answers{[&](QDialog& dialog) {
                             // Both out of range: the direction is read first.
                             type(dialog, "IDC_WIND_SPEED", "41");
                             type(dialog, "IDC_WIND_DIR", "360");
                             // Only the direction is reported, although the speed of 41 is wrong
                             // as well: the check stops at the first bad field. One message answer
                             // is therefore enough.
                             click(dialog, "IDOK");
                             // Corrected in the dialog that is still open; the command is not
                             // triggered again. The second OK must find both values in range.
                             type(dialog, "IDC_WIND_DIR", "90");
                             type(dialog, "IDC_WIND_SPEED", "30");
                             click(dialog, "IDOK");
                         },
                         quelvartest::captureMessage(message)};
    trigger(ID_SCOPE_WIND);
    EXPECT_EQ(answers.remaining(), 0);
    // The limits tell which field was refused: 0 to 359 belongs to the direction, while the speed
    // would have given 0 to 40.
    EXPECT_EQ(message, platform::boundsMessage(0, 359));
    EXPECT_EQ(state().m_dWindSpeed, 30.0);
    EXPECT_EQ(state().m_dWindDir, 90.0);
}

TEST_F(SettingsTest, OkStoresTheZeroClickedLastOrKeepsTheZeroWithoutAChoice) {
    struct Case {
        int zeroBefore;
        QStringList clicks;
        int zeroAfter;
    };
    // A vector because the loop below adds a row for each button. The rows written out cover no
    // click at all, several clicks where the last one counts, and a second click on the same
    // button, which must leave it chosen.
    std::vector<Case> cases = {
        {100, {}, 100},
        {700, {}, 700},
        {700, {"IDC_BDC_300"}, 300},
        {100, {"IDC_BDC_1000"}, 1000},
        {100, {"IDC_BDC_300", "IDC_BDC_700"}, 700},
        {100, {"IDC_BDC_100", "IDC_BDC_1000"}, 1000},
        {100, {"IDC_BDC_500", "IDC_BDC_500"}, 500},
        {100, {"IDC_BDC_1000", "IDC_BDC_200", "IDC_BDC_900"}, 900},
    };
    // Ten rows, 100 to 1000 in steps of 100, with the button name built from the distance. This
    // ties each button to the number it stores.
    for (int metres = 100; metres <= 1000; metres += 100) {
        cases.push_back({100, {QStringLiteral("IDC_BDC_%1").arg(metres)}, metres});
    }
    start();
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << each.zeroBefore << ", clicks "
                                          << each.clicks.join(", ").toStdString());
        // The previous case has left its own zero behind, so the starting value is set again
        // before the dialog opens.
        state().m_nZeroRange = each.zeroBefore;
        runCommand(ID_SCOPE_ZERO, [&](QDialog& dialog) {
            for (const QString& name : each.clicks) {
                click(dialog, name);
            }
            click(dialog, "IDOK");
        });
        EXPECT_EQ(state().m_nZeroRange, each.zeroAfter);
    }
}

TEST_F(SettingsTest, OkWithoutAChoiceKeepsTheZeroRange) {
    start();
    const auto okAlone = [](QDialog& dialog) { click(dialog, "IDOK"); };
    // At the default zero.
    runCommand(ID_SCOPE_ZERO, okAlone);
    EXPECT_EQ(state().m_nZeroRange, 100);

    // After a zero has been chosen: the next opening marks nothing, and OK
    // alone keeps the choice.
    runCommand(ID_SCOPE_ZERO, [](QDialog& dialog) {
        click(dialog, "IDC_BDC_300");
        click(dialog, "IDC_BDC_700");
        click(dialog, "IDC_BDC_700");
        click(dialog, "IDOK");
    });
    ASSERT_EQ(state().m_nZeroRange, 700);
    // A value that no count can give, so a dialog that never ran is not mistaken for one with
    // nothing marked.
    int marked = -1;
    runCommand(ID_SCOPE_ZERO, [&](QDialog& dialog) {
        const QList<QRadioButton*> buttons = dialog.findChildren<QRadioButton*>();
        // One button for each zero from 100 to 1000 m. Without this check, a dialog in which no
        // buttons were found would also give a count of 0.
        EXPECT_EQ(buttons.size(), 10);
        marked = static_cast<int>(
            std::count_if(buttons.begin(), buttons.end(), [](auto* b) { return b->isChecked(); }));
        click(dialog, "IDOK");
    });
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(state().m_nZeroRange, 700);
}

TEST_F(SettingsTest, TheKeyboardAloneSetsTheZero) {
    start();
    // Keys on whatever holds the focus: Tab to Cancel, Tab into the group,
    // arrows through it, Enter for OK.
    const auto press = [](QDialog& dialog, std::initializer_list<Qt::Key> keys) {
        for (const Qt::Key key : keys) {
            // The focus widget is asked for again before each key, because Tab and the arrows move
            // the focus and the next key has to go to its new holder.
            QTest::keyClick(dialog.focusWidget(), key);
        }
    };
    QString reached;
    runCommand(ID_SCOPE_ZERO, [&](QDialog& dialog) {
        press(dialog, {Qt::Key_Tab, Qt::Key_Tab});
        reached = quelvartest::focused(dialog);
        // Each Down chooses the next button, so six of them lead from 100 to 700. Return then acts
        // as OK and ends the dialog.
        press(dialog, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                       Qt::Key_Down, Qt::Key_Return});
    });
    EXPECT_EQ(reached, QStringLiteral("IDC_BDC_100"));
    EXPECT_EQ(state().m_nZeroRange, 700);
    // The arrows stayed in the dialog: the main window's Training keys did
    // not aim the scope behind it.
    EXPECT_EQ(state().m_nTargetX, 200);
    // 200 and 140 are the starting aim, so an arrow key that reached the main window would show up
    // as a different point.
    EXPECT_EQ(state().m_nTargetY, 140);

    // Reaching the group marks nothing: Enter there keeps the zero.
    runCommand(ID_SCOPE_ZERO, [&](QDialog& dialog) {
        press(dialog, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return});
    });
    // The focus was on the 100 m button when Return was pressed, so storing the focused button
    // instead of the chosen one would have given 100.
    EXPECT_EQ(state().m_nZeroRange, 700);

    // Up from the first button goes round to 1000 m.
    runCommand(ID_SCOPE_ZERO, [&](QDialog& dialog) {
        press(dialog, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Up, Qt::Key_Return});
    });
    EXPECT_EQ(state().m_nZeroRange, 1000);
}

// Stores settings through a dialog, fires through the menu command and compares the hit with one
// calculated from the expected settings without any window. This shows that the shot really uses
// the stored values.
TEST_F(SettingsTest, TheNextShotObeysWhatTheDialogStored) {
    using Answer = ModalAnswers::Answer;
    struct Case {
        const char* what;
        int command;
        Answer answer;
        std::function<void(Settings&)> change;
        // Whether the hit must differ from that of the untouched situation. Without it, a setting
        // with no effect on the shot would pass the comparison with the calculated hit.
        bool movesTheShot;
    };
    const Case cases[] = {
        {"scope: Up 8, Right 5 typed", ID_ADJUST_SCOPE,
         [](QDialog& d) {
             type(d, "IDC_EDIT_UP", "8");
             type(d, "IDC_EDIT_RIGHT", "5");
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.elevation = 8;
             s.windage = 5;
         },
         true},
        {"scope menu: four clicks down, six left", ID_SCOPE_ADJUST,
         [](QDialog& d) {
             // Here the steps start from zero clicks, so four Downs give -4 and six Lefts give -6.
             click(d, "IDC_ADJUST_DOWN", 4);
             click(d, "IDC_ADJUST_LEFT", 6);
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.elevation = -4;
             s.windage = -6;
         },
         true},
        {"zero 500", ID_SCOPE_ZERO,
         [](QDialog& d) {
             click(d, "IDC_BDC_500");
             click(d, "IDOK");
         },
         [](Settings& s) { s.zeroRange = 500; }, true},
        {"wind 20 at 90", ID_SCOPE_WIND,
         [](QDialog& d) {
             type(d, "IDC_WIND_SPEED", "20");
             type(d, "IDC_WIND_DIR", "90");
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.windSpeed = 20.0;
             s.windDirection = 90.0;
         },
         true},
        {"Zero Wind", ID_SCOPE_WIND,
         [](QDialog& d) {
             click(d, "IDC_ZERO_WIND");
             click(d, "IDOK");
         },
         [](Settings& s) {
             s.windSpeed = 0.0;
             s.windDirection = 0.0;
         },
         true},
        {"the range looked up", ID_SCOPE_RANGE, [](QDialog& d) { click(d, "IDOK"); },
         [](Settings&) {}, false},
    };

    // The situation every case starts from: 437 m, 12 MPH from 250 degrees,
    // zero 100 m, no clicks.
    Settings situation;
    // Elevation, windage, zero range, aim and shot count keep their defaults, which are also what
    // a new simulator holds after the draws; the ASSERT in the loop checks this.
    situation.range = 437.0;
    situation.windSpeed = 12.0;
    situation.windDirection = 250.0;
    situation.picture = TargetPicture::SoldierKneeling;

    // Where the newest shot of the log lands for these settings, by the core alone.
    const auto shotBy = [](const Settings& settings) {
        CSimulatorState state;
        settings.applyTo(state);
        // The call returns the offset from the aim and also logs the shot, which is why the log
        // can be read straight afterwards. The check below confirms that the logged point is the
        // aim at 200, 140 plus that offset.
        const Point offset = state.ComputeImpact(state.m_dRange);
        EXPECT_EQ(state.m_aShotPos[0], (Point{200 + offset.x, 140 + offset.y}));
        return state.m_aShotPos[0];
    };
    const Point unchanged = shotBy(situation);

    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Drops the application of the previous case before start() makes another. Each case then
        // begins with an empty log, which the shot count of 1 and the index 0 below depend on.
        m_app.reset();
        start();
        newSituation(kSituation437);
        ASSERT_EQ(Settings::of(state()), situation);

        runCommand(each.command, each.answer);
        trigger(ID_FIRE_SHOT);

        Settings expected = situation;
        // Called without a test for null, unlike in the table of OK and Cancel cases, so each row
        // here needs a function. That is why the range row has an empty one.
        each.change(expected);
        ASSERT_EQ(state().shotCount(), 1);
        const Point shot = state().m_aShotPos[0];
        EXPECT_EQ(shot, shotBy(expected));
        EXPECT_EQ(state().m_aShotRange[0], 437.0);
        // Works in both directions: the first five cases must move the hit, and looking up the
        // range must leave it exactly where it was.
        EXPECT_EQ(shot != unchanged, each.movesTheShot);
    }
}

TEST_F(SettingsTest, TheAboutBoxOpensWithAndWithoutASimulator) {
    start();
    // The order matters: the second pass closes the simulators and nothing opens them again, so
    // the pass that needs one comes first.
    for (const bool withSimulator : {true, false}) {
        SCOPED_TRACE(withSimulator ? "a simulator open" : "all simulators closed");
        if (!withSimulator) {
            mainFrame().mdiArea()->closeAllSubWindows();
            // Closing may finish only after further events have been handled, so the test waits
            // for the list to empty before it goes on.
            EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());
            // Brings the state of the commands up to date now that no view is left; About still
            // has to work in that situation.
            mainFrame().updateCommands();
            ASSERT_EQ(mainFrame().activeView(), nullptr);
        } else {
            // The view answers the command itself.
            EXPECT_TRUE(activeView().onCommand(ID_APP_ABOUT, false));
        }
        EXPECT_EQ(runCommand(ID_APP_ABOUT, [](QDialog& dialog) { click(dialog, "IDOK"); }),
                  QStringList{"CAboutDialog"});
        // state() goes through the active view, which is gone in the second pass.
        if (withSimulator) {
            EXPECT_EQ(Settings::of(state()), Settings{});
        }
    }
}

}  // namespace
