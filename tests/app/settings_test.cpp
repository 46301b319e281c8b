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

// Near, 437 m, 12 MPH, 250 degrees, the kneeling rifleman.
const std::vector<int> kSituation437 = {3, 237, 12, 250, 4};

// What the settings dialogs may touch, and what they must leave alone.
struct Settings {
    // The defaults are those of a new simulator, so a test can compare a fresh state with
    // `Settings{}`.
    int elevation = 0;
    int windage = 0;
    int zeroRange = 100;
    double range = 100.0;
    double windSpeed = 0.0;
    double windDirection = 0.0;
    TargetPicture picture = TargetPicture::SoldierStanding;
    QPoint anchor{200, 140};
    int shots = 0;

    // Compares member by member, the doubles exactly. That holds here because the values used are
    // whole numbers, which a double stores without rounding.
    bool operator==(const Settings&) const = default;

    static Settings Of(const CSimulatorState& state) {
        // The values are matched to the members by position, so this list must follow the order of
        // the declarations. Elevation and windage are both int, and swapping them would still
        // compile.
        return {state.m_nElevation, state.m_nWindage, state.m_nZeroRange, state.m_dRange,
                state.m_dWindSpeed, state.m_dWindDir, state.m_bmpTarget,
                QPoint(state.m_nTargetX, state.m_nTargetY), state.ShotCount()};
    }
    // Puts these settings into `state` (the log is left as it is).
    void ApplyTo(CSimulatorState& state) const {
        // Writes every member except `shots`, which is a count taken from the log and cannot be
        // set.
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

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// Settings. It makes a failed comparison show values and not raw bytes.
void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{elevation " << s.elevation << ", windage " << s.windage << ", zero " << s.zeroRange
         << ", range " << s.range << ", wind " << s.windSpeed << " at " << s.windDirection
         << ", picture " << static_cast<int>(s.picture) << ", anchor (" << s.anchor.x() << ", "
         << s.anchor.y() << "), shots " << s.shots << "}";
}

using dialogtest::Click;
using dialogtest::Text;
using dialogtest::Type;
using dialogtest::pressEscape;

class SettingsTest : public AppTest {
protected:
    CSimulatorState& State() { return View().State(); }

    // "New Situation" with fixed draws, as the user would run it.
    void NewSituation(const std::vector<int>& draws) {
        // The view is handed the address of a local object. The command uses up the draws while
        // Trigger() runs, and the source has to be taken back before `fixed` goes out of scope.
        ListedDraws fixed(draws);
        View().SetRandomSource(&fixed);
        Trigger(ID_FIRE_NEWSITUATION);
        View().SetRandomSource(nullptr);
    }

    // Runs command `id` with `answer` for its dialog; returns the class names
    // of the modal runs it made.
    QStringList Run(int id, const ModalAnswers::Answer& answer) {
        ModalAnswers answers{answer};
        Trigger(id);
        // An answer still waiting means that its dialog did not come up; without this check the
        // tests that expect an unchanged state would pass on a command that does nothing.
        EXPECT_EQ(answers.Remaining(), 0) << "the command opened no dialog";
        // Any further dialog, such as a message box, would be in this list too, so comparing it
        // with a single name also proves that nothing else opened.
        return answers.Seen();
    }
};

// Two commands lead to the same scope dialog. The tests look names up with at(), which throws for
// a command not entered here.
const std::map<int, QString> kDialogOf = {
    {ID_ADJUST_SCOPE, QStringLiteral("CAdjustScopeDialog")},
    {ID_SCOPE_ADJUST, QStringLiteral("CAdjustScopeDialog")},
    {ID_SCOPE_ZERO, QStringLiteral("CSetBdcDialog")},
    {ID_SCOPE_WIND, QStringLiteral("CWindDialog")},
    {ID_SCOPE_RANGE, QStringLiteral("CActualRangeDialog")},
};

TEST_F(SettingsTest, TheScopeDialogOpensWithTheClicksSplitIntoItsFields) {
    struct Case {
        int command;
        int elevation, windage;
        QStringList fields;  // Up, Down, Left, Right
    };
    // Each signed value fills one field of its pair and leaves the other at 0. Elevation 7 gives
    // Up 7 and -3 gives Down -3, sign kept; windage 2 gives Right 2, but -7 gives Left 7, without
    // the sign.
    const Case cases[] = {
        {ID_ADJUST_SCOPE, -3, 2, {"0", "-3", "0", "2"}},
        {ID_SCOPE_ADJUST, -3, 2, {"0", "-3", "0", "2"}},
        {ID_ADJUST_SCOPE, 7, -7, {"7", "0", "7", "0"}},
        {ID_SCOPE_ADJUST, 0, 0, {"0", "0", "0", "0"}},
        // Values past the bounds are shown as they are, unchecked.
        {ID_SCOPE_ADJUST, -501, 1001, {"0", "-501", "0", "1001"}},
    };
    Start();
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "command " << each.command << ", elevation "
                                          << each.elevation << ", windage " << each.windage);
        // Written straight into the state, which takes any number. This is how the last row gets
        // past the limits that an OK would enforce.
        State().m_nElevation = each.elevation;
        State().m_nWindage = each.windage;
        QStringList fields;
        const QStringList seen = Run(each.command, [&](QDialog& dialog) {
            fields = {Text(dialog, "IDC_EDIT_UP"), Text(dialog, "IDC_EDIT_DOWN"),
                      Text(dialog, "IDC_EDIT_LEFT"), Text(dialog, "IDC_EDIT_RIGHT")};
            // Escape ends the dialog without the checks of OK, so values past the bounds can be
            // read and then left alone.
            pressEscape(dialog);
        });
        EXPECT_EQ(seen, QStringList{kDialogOf.at(each.command)});
        EXPECT_EQ(fields, each.fields);
    }
}

TEST_F(SettingsTest, TheWindAndRangeDialogsShowTheSituation) {
    Start();
    struct Shown {
        QString speed, direction, range;
    };
    // Opens both dialogs one after the other and only reads them, so it can be used before and
    // after the new situation without changing either.
    const auto look = [&] {
        Shown shown;
        EXPECT_EQ(Run(ID_SCOPE_WIND,
                      [&](QDialog& dialog) {
                          shown.speed = Text(dialog, "IDC_WIND_SPEED");
                          shown.direction = Text(dialog, "IDC_WIND_DIR");
                          pressEscape(dialog);
                      }),
                  QStringList{"CWindDialog"});
        EXPECT_EQ(Run(ID_SCOPE_RANGE,
                      [&](QDialog& dialog) {
                          shown.range = Text(dialog, "IDC_RANGE");
                          pressEscape(dialog);
                      }),
                  QStringList{"CActualRangeDialog"});
        return shown;
    };

    const Shown atStart = look();
    EXPECT_EQ(atStart.speed, "0");
    EXPECT_EQ(atStart.direction, "0");
    EXPECT_EQ(atStart.range, "100");

    NewSituation(kSituation437);
    // Makes sure that the fixed draws gave the expected distance, so that a wrong text in the
    // dialog is not mistaken for a wrong situation.
    ASSERT_EQ(State().m_dRange, 437.0);
    const Shown drawn = look();
    EXPECT_EQ(drawn.speed, "12");
    EXPECT_EQ(drawn.direction, "250");
    EXPECT_EQ(drawn.range, "437");
}

TEST_F(SettingsTest, TheWindDialogOpensWithTheStateWindTruncatedTowardZero) {
    struct Case {
        double speed, direction;
        const char* shownSpeed;
        const char* shownDirection;
    };
    // 12.9 shows as 12, not rounded to 13. The negative row tells truncation from rounding down:
    // -0.9 has to show as 0, where rounding down would give -1.
    const Case cases[] = {
        {0.0, 0.0, "0", "0"},
        {12.0, 250.0, "12", "250"},
        {40.0, 359.0, "40", "359"},
        {12.9, 250.9, "12", "250"},
        {-0.9, -0.5, "0", "0"},
    };
    Start();
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << each.speed << ", direction "
                                          << each.direction);
        State().m_dWindSpeed = each.speed;
        State().m_dWindDir = each.direction;
        QString speed, direction;
        EXPECT_EQ(Run(ID_SCOPE_WIND,
                      [&](QDialog& dialog) {
                          speed = Text(dialog, "IDC_WIND_SPEED");
                          direction = Text(dialog, "IDC_WIND_DIR");
                          pressEscape(dialog);
                      }),
                  QStringList{"CWindDialog"});
        EXPECT_EQ(speed, each.shownSpeed);
        EXPECT_EQ(direction, each.shownDirection);
    }
}

// Each row starts from the same settings, runs one dialog to its end, and compares the whole of
// Settings afterwards. A value changed by a dialog that has no business with it is therefore
// caught too.
TEST_F(SettingsTest, OkStoresAndEveryOtherEndKeepsTheState) {
    using Answer = ModalAnswers::Answer;
    struct Case {
        const char* what;
        int command;
        Answer answer;
        std::function<void(Settings&)> change;  // what OK stores; null: nothing
    };
    // Closes the window the way its close box would; shared by the rows for two different dialogs.
    const Answer closeBox = [](QDialog& dialog) { dialog.close(); };
    const Case cases[] = {
        {"scope: four Ups from three down, a Left from two right", ID_ADJUST_SCOPE,
         [](QDialog& d) {
             // The steps count from the state's values: -3 and four Ups give 1, and windage 2 with
             // one Left gives 1.
             Click(d, "IDC_ADJUST_UP", 4);
             Click(d, "IDC_ADJUST_LEFT");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.elevation = 1; s.windage = 1; }},
        {"scope menu: both fields of each pair typed, Up and Right win", ID_SCOPE_ADJUST,
         [](QDialog& d) {
             // Both fields of a pair are filled against each other. Up 5 beats Down -2 and Right 3
             // beats Left 4, so 5 and 3 are stored.
             Type(d, "IDC_EDIT_UP", "5");
             Type(d, "IDC_EDIT_DOWN", "-2");
             Type(d, "IDC_EDIT_LEFT", "4");
             Type(d, "IDC_EDIT_RIGHT", "3");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.elevation = 5; s.windage = 3; }},
        {"scope: typed then replaced by a step", ID_ADJUST_SCOPE,
         [](QDialog& d) {
             // The step works from the clicks the dialog holds and fills the fields anew, so the
             // typed 12 is lost: elevation stays at -3 and windage goes from 2 to 3.
             Type(d, "IDC_EDIT_UP", "12");
             Click(d, "IDC_ADJUST_RIGHT");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.elevation = -3; s.windage = 3; }},
        {"scope: Clear then OK", ID_SCOPE_ADJUST,
         [](QDialog& d) {
             // Clear sets both values to 0 inside the dialog; it takes OK to store them, as the
             // row with Cancel after it shows.
             Click(d, "IDC_CLEAR");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.elevation = 0; s.windage = 0; }},
        {"scope: Clear then Cancel", ID_ADJUST_SCOPE,
         [](QDialog& d) {
             Click(d, "IDC_CLEAR");
             Click(d, "IDCANCEL");
         },
         nullptr},
        {"scope: steps then Escape", ID_SCOPE_ADJUST,
         [](QDialog& d) {
             Click(d, "IDC_ADJUST_DOWN", 3);
             pressEscape(d);
         },
         nullptr},
        {"scope: the close box", ID_ADJUST_SCOPE, closeBox, nullptr},
        {"zero: the button clicked last", ID_SCOPE_ZERO,
         [](QDialog& d) {
             // The second click takes the mark away from the first, so 1000 is stored and not 100.
             Click(d, "IDC_BDC_100");
             Click(d, "IDC_BDC_1000");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.zeroRange = 1000; }},
        {"zero: 700 then Cancel", ID_SCOPE_ZERO,
         [](QDialog& d) {
             // A marked button means nothing until OK, and the zero stays at 300.
             Click(d, "IDC_BDC_700");
             Click(d, "IDCANCEL");
         },
         nullptr},
        {"zero: 700 then Escape", ID_SCOPE_ZERO,
         [](QDialog& d) {
             Click(d, "IDC_BDC_700");
             pressEscape(d);
         },
         nullptr},
        {"wind: the highest accepted", ID_SCOPE_WIND,
         [](QDialog& d) {
             // Both numbers are the last ones allowed; 41 and 360 are refused in the next test.
             Type(d, "IDC_WIND_SPEED", "40");
             Type(d, "IDC_WIND_DIR", "359");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.windSpeed = 40.0; s.windDirection = 359.0; }},
        {"wind: OK without edits", ID_SCOPE_WIND, [](QDialog& d) { Click(d, "IDOK"); },
         [](Settings&) {}},
        {"wind: Zero Wind then OK", ID_SCOPE_WIND,
         [](QDialog& d) {
             // The button has to win over the typed 25, and it clears the direction as well as the
             // speed.
             Type(d, "IDC_WIND_SPEED", "25");
             Click(d, "IDC_ZERO_WIND");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.windSpeed = 0.0; s.windDirection = 0.0; }},
        {"wind: Zero Wind then Escape", ID_SCOPE_WIND,
         [](QDialog& d) {
             Click(d, "IDC_ZERO_WIND");
             pressEscape(d);
         },
         nullptr},
        {"wind: typed then the close box", ID_SCOPE_WIND,
         [](QDialog& d) {
             // The typed text is still in the field when the window closes; it must be dropped and
             // not stored.
             Type(d, "IDC_WIND_SPEED", "25");
             d.close();
         },
         nullptr},
        {"range: OK", ID_SCOPE_RANGE, [](QDialog& d) { Click(d, "IDOK"); }, nullptr},
        {"range: Escape", ID_SCOPE_RANGE, [](QDialog& d) { pressEscape(d); }, nullptr},
        {"range: the close box", ID_SCOPE_RANGE, closeBox, nullptr},
    };

    Start();
    // Something other than the defaults in every setting, so a stray write shows.
    Settings before;
    before.elevation = -3;
    before.windage = 2;
    before.zeroRange = 300;
    before.range = 437.0;
    before.windSpeed = 12.0;
    before.windDirection = 250.0;
    before.picture = TargetPicture::SoldierKneeling;
    before.anchor = QPoint(190, 150);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Put back before each row, so a row does not depend on what the one before it stored.
        before.ApplyTo(State());
        EXPECT_EQ(Run(each.command, each.answer), QStringList{kDialogOf.at(each.command)});
        Settings expected = before;
        // A null `change` is false here, and the expected settings then stay equal to the starting
        // ones.
        if (each.change) {
            each.change(expected);
        }
        // ApplyTo() leaves the log alone, so `shots` is 0 on both sides as long as no dialog fires
        // a shot.
        EXPECT_EQ(Settings::Of(State()), expected);
    }
}

TEST_F(SettingsTest, ARefusedOkKeepsTheDialogOpenAndTheStateAsItWas) {
    struct Case {
        int command;
        const char* field;
        const char* text;
        QString message;
    };
    const QString notInteger = platform::NotIntegerMessage();
    // Two kinds of refusal are told apart. Text that is no whole number, such as "1.5", "1e2", an
    // empty field or a lone minus sign, gets the integer message. A number too large for an int
    // still counts as a number and gets the message about the bounds.
    const Case cases[] = {
        {ID_ADJUST_SCOPE, "IDC_EDIT_UP", "abc", notInteger},
        {ID_SCOPE_ADJUST, "IDC_EDIT_DOWN", "", notInteger},
        {ID_ADJUST_SCOPE, "IDC_EDIT_LEFT", "1.5", notInteger},
        {ID_ADJUST_SCOPE, "IDC_EDIT_RIGHT", "1e2", notInteger},
        {ID_ADJUST_SCOPE, "IDC_EDIT_UP", "501", platform::BoundsMessage(0, 500)},
        {ID_ADJUST_SCOPE, "IDC_EDIT_DOWN", "-501", platform::BoundsMessage(-500, 0)},
        {ID_SCOPE_ADJUST, "IDC_EDIT_RIGHT", "99999999999999999999",
         platform::BoundsMessage(0, 1000)},
        {ID_SCOPE_WIND, "IDC_WIND_DIR", "360", platform::BoundsMessage(0, 359)},
        {ID_SCOPE_WIND, "IDC_WIND_SPEED", "41", platform::BoundsMessage(0, 40)},
        {ID_SCOPE_WIND, "IDC_WIND_SPEED", "-1", platform::BoundsMessage(0, 40)},
        {ID_SCOPE_WIND, "IDC_WIND_DIR", " - ", notInteger},
    };
    Start();
    // These values lie within the bounds, so the field typed in each row is the only one that can
    // be refused. Being other than the defaults, they also show up a state that was reset.
    State().m_nElevation = 4;
    State().m_nWindage = -6;
    State().m_dWindSpeed = 12.0;
    State().m_dWindDir = 250.0;
    const Settings before = Settings::Of(State());
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.field << " '" << each.text << "'");
        QString message;
        bool stayedOpen = false;
        QString focused;
        // The message box comes up inside the click on OK, while this first answer is still
        // running. The second answer closes it, the click returns, and only then are the next
        // lines reached.
        ModalAnswers answers{[&](QDialog& dialog) {
                                 Type(dialog, each.field, QString::fromLatin1(each.text));
                                 Click(dialog, "IDOK");
                                 // Read between the refused OK and the Escape, the only time at
                                 // which it can be told whether the dialog stayed open.
                                 stayedOpen = dialog.isVisible();
                                 // The refused field should have the focus, so that the user can
                                 // correct it at once.
                                 focused = dialogtest::Focused(dialog);
                                 pressEscape(dialog);
                             },
                             dialogtest::CaptureMessage(message)};
        Trigger(each.command);
        EXPECT_EQ(answers.Remaining(), 0);
        EXPECT_EQ(answers.Seen(), (QStringList{kDialogOf.at(each.command), "QMessageBox"}));
        EXPECT_EQ(message, each.message);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(focused, QString::fromLatin1(each.field));
        // The dialog was left by Escape, so neither the refused value nor the good ones beside it
        // may have reached the state.
        EXPECT_EQ(Settings::Of(State()), before);
    }
}

TEST_F(SettingsTest, AnOkThatPassesAfterARefusalStoresTheCorrectedValues) {
    Start();
    QString message;
    ModalAnswers answers{[&](QDialog& dialog) {
                             // Both out of range: the direction is read first.
                             Type(dialog, "IDC_WIND_SPEED", "41");
                             Type(dialog, "IDC_WIND_DIR", "360");
                             // Two fields are wrong but one message is expected: the check stops
                             // at the first failure. A second message would find no answer.
                             Click(dialog, "IDOK");
                             Type(dialog, "IDC_WIND_DIR", "90");
                             Type(dialog, "IDC_WIND_SPEED", "30");
                             // The same dialog, still open after the refusal, has to accept the
                             // corrected fields without being opened again.
                             Click(dialog, "IDOK");
                         },
                         dialogtest::CaptureMessage(message)};
    Trigger(ID_SCOPE_WIND);
    EXPECT_EQ(answers.Remaining(), 0);
    // The limit in the text tells which field was refused: 359 belongs to the direction, while the
    // speed would have named 40.
    EXPECT_EQ(message, platform::BoundsMessage(0, 359));
    EXPECT_EQ(State().m_dWindSpeed, 30.0);
    EXPECT_EQ(State().m_dWindDir, 90.0);
}

TEST_F(SettingsTest, OkStoresTheZeroClickedLastOrKeepsTheZeroWithoutAChoice) {
    struct Case {
        int zeroBefore;
        QStringList clicks;
        int zeroAfter;
    };
    // The rows without clicks expect the old zero to stay, whether it is the default or not. The
    // others expect the last click to count, also when the same button is clicked twice.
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
    for (int metres = 100; metres <= 1000; metres += 100) {
        // Adds ten rows, one for each button from 100 to 1000, so a button tied to the wrong
        // distance is found.
        cases.push_back({100, {QStringLiteral("IDC_BDC_%1").arg(metres)}, metres});
    }
    Start();
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << each.zeroBefore << ", clicks "
                                          << each.clicks.join(", ").toStdString());
        // Sets the start of the row directly, so the zero stored by the row before has no effect
        // on it.
        State().m_nZeroRange = each.zeroBefore;
        Run(ID_SCOPE_ZERO, [&](QDialog& dialog) {
            for (const QString& name : each.clicks) {
                Click(dialog, name);
            }
            // Runs after the clicks, and for the rows without any it is the only thing done in the
            // dialog.
            Click(dialog, "IDOK");
        });
        EXPECT_EQ(State().m_nZeroRange, each.zeroAfter);
    }
}

TEST_F(SettingsTest, OkWithoutAChoiceKeepsTheZeroRange) {
    Start();
    const auto okAlone = [](QDialog& dialog) { Click(dialog, "IDOK"); };
    // At the default zero.
    Run(ID_SCOPE_ZERO, okAlone);
    EXPECT_EQ(State().m_nZeroRange, 100);

    // After a zero has been chosen: the next opening marks nothing, and OK
    // alone keeps the choice.
    Run(ID_SCOPE_ZERO, [](QDialog& dialog) {
        Click(dialog, "IDC_BDC_300");
        Click(dialog, "IDC_BDC_700");
        // A second click on a marked button must leave it marked; if it took the mark away, OK
        // would store nothing and the zero would still be 100.
        Click(dialog, "IDC_BDC_700");
        Click(dialog, "IDOK");
    });
    ASSERT_EQ(State().m_nZeroRange, 700);
    // Starts at a value that no count can give, so an answer that did not run is not taken for
    // "nothing marked".
    int marked = -1;
    Run(ID_SCOPE_ZERO, [&](QDialog& dialog) {
        const QList<QRadioButton*> buttons = dialog.findChildren<QRadioButton*>();
        EXPECT_EQ(buttons.size(), 10);
        // The dialog does not show the zero in force: 700 is stored, yet none of the ten buttons
        // is checked. This is why OK alone has to mean "keep".
        marked = static_cast<int>(
            std::count_if(buttons.begin(), buttons.end(), [](auto* b) { return b->isChecked(); }));
        Click(dialog, "IDOK");
    });
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(State().m_nZeroRange, 700);
}

// Each row changes one setting through its dialog and fires. The shot is compared with one worked
// out by a bare CSimulatorState given the same settings, so the test needs no impact positions of
// its own.
TEST_F(SettingsTest, TheNextShotObeysWhatTheDialogStored) {
    using Answer = ModalAnswers::Answer;
    struct Case {
        const char* what;
        int command;
        Answer answer;
        std::function<void(Settings&)> change;
        // Says whether the change must be seen in the result. Without it a shot that ignored the
        // settings could go unnoticed where both sides happen to agree.
        bool movesTheShot;
    };
    const Case cases[] = {
        {"scope: Up 8, Right 5 typed", ID_ADJUST_SCOPE,
         [](QDialog& d) {
             Type(d, "IDC_EDIT_UP", "8");
             Type(d, "IDC_EDIT_RIGHT", "5");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.elevation = 8; s.windage = 5; }, true},
        {"scope menu: four clicks down, six left", ID_SCOPE_ADJUST,
         [](QDialog& d) {
             Click(d, "IDC_ADJUST_DOWN", 4);
             Click(d, "IDC_ADJUST_LEFT", 6);
             Click(d, "IDOK");
         },
         [](Settings& s) { s.elevation = -4; s.windage = -6; }, true},
        {"zero 500", ID_SCOPE_ZERO,
         [](QDialog& d) {
             Click(d, "IDC_BDC_500");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.zeroRange = 500; }, true},
        {"wind 20 at 90", ID_SCOPE_WIND,
         [](QDialog& d) {
             Type(d, "IDC_WIND_SPEED", "20");
             Type(d, "IDC_WIND_DIR", "90");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.windSpeed = 20.0; s.windDirection = 90.0; }, true},
        {"Zero Wind", ID_SCOPE_WIND,
         [](QDialog& d) {
             Click(d, "IDC_ZERO_WIND");
             Click(d, "IDOK");
         },
         [](Settings& s) { s.windSpeed = 0.0; s.windDirection = 0.0; }, true},
        {"the range looked up", ID_SCOPE_RANGE, [](QDialog& d) { Click(d, "IDOK"); },
         [](Settings&) {}, false},
    };

    // The situation every case starts from: 437 m, 12 MPH from 250 degrees,
    // zero 100 m, no clicks.
    Settings situation;
    // Has to match what the fixed draws produce; the test checks that at the start of each row.
    // The members not set here keep the defaults: zero 100, no clicks and the anchor at (200,
    // 140).
    situation.range = 437.0;
    situation.windSpeed = 12.0;
    situation.windDirection = 250.0;
    situation.picture = TargetPicture::SoldierKneeling;

    // Where the newest shot of the log lands for these settings, by the core alone.
    const auto shotBy = [](const Settings& settings) {
        CSimulatorState state;
        settings.ApplyTo(state);
        // Computing an impact also enters the shot into the log, the newest at index 0, and
        // returns its offset from the anchor.
        const CPoint offset = state.ComputeImpact(state.m_dRange);
        // Checks how the logged position is made up: the default anchor (200, 140) plus the
        // offset. An offset of (3, -2) would be logged as (203, 138).
        EXPECT_EQ(state.m_aShotPos[0], (CPoint{200 + offset.x, 140 + offset.y}));
        return state.m_aShotPos[0];
    };
    // The shot without any dialog, against which each row tells whether its change had an effect.
    const CPoint unchanged = shotBy(situation);

    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The old application is gone before Start() builds the next, so each row begins with an
        // empty log and default settings.
        m_app.reset();
        Start();
        NewSituation(kSituation437);
        // Compares everything, the shot count of 0 included, so a row that starts from another
        // situation stops before it can mislead.
        ASSERT_EQ(Settings::Of(State()), situation);

        Run(each.command, each.answer);
        Trigger(ID_FIRE_SHOT);

        Settings expected = situation;
        // Called without a test for null, so each row of this table needs a function, even an
        // empty one as in the last row.
        each.change(expected);
        // Index 0 is read next and must hold the shot just fired.
        ASSERT_EQ(State().ShotCount(), 1);
        const CPoint shot = State().m_aShotPos[0];
        EXPECT_EQ(shot, shotBy(expected));
        EXPECT_EQ(State().m_aShotRange[0], 437.0);
        // Both sides are truth values: the four rows that adjust scope, zero or wind and the Zero
        // Wind row must land elsewhere, while looking up the range must not move the shot.
        EXPECT_EQ(shot != unchanged, each.movesTheShot);
    }
}

TEST_F(SettingsTest, TheAboutBoxOpensWithAndWithoutASimulator) {
    Start();
    // The order matters: the simulator from Start() serves the first round and is closed for the
    // second.
    for (const bool withSimulator : {true, false}) {
        SCOPED_TRACE(withSimulator ? "a simulator open" : "all simulators closed");
        if (!withSimulator) {
            Frame().MdiArea()->closeAllSubWindows();
            EXPECT_EVENTUALLY(Frame().Children().isEmpty());
            // After the last simulator has gone, the commands are updated so that About is judged
            // by the frame alone.
            Frame().updateCommands();
            ASSERT_EQ(Frame().ActiveView(), nullptr);
        } else {
            // The view answers the command itself.
            EXPECT_TRUE(View().OnCmdMsg(ID_APP_ABOUT, false));
        }
        EXPECT_EQ(Run(ID_APP_ABOUT, [](QDialog& dialog) { Click(dialog, "IDOK"); }),
                  QStringList{"CAboutDialog"});
        // State() goes through the active view, so it can be used only in the round that has one.
        // The box must leave a new simulator at its defaults.
        if (withSimulator) {
            EXPECT_EQ(Settings::Of(State()), Settings{});
        }
    }
}

}  // namespace
