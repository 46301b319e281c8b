// The turrets turned from the keyboard, through the real main window: each
// key leaves the state as the same change through Adjust Scope or Set BDC
// does, draws nothing, and shows in the Shot Report at once; a key at a
// bound changes nothing and the status bar says why; no key acts while a
// dialog has the focus; and the report's Correction follows the keys.
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>

#include <functional>
#include <string>

#include "app/windows/shotreportpanel.h"
#include "tests/app/apptest.h"
#include "tests/support/dialogdriver.h"
#include "training/reportwords.h"

namespace {

using quelvartest::AppTest;
using quelvartest::click;
using quelvartest::ModalAnswers;

// What the keys may change, and all else a dialog could.
struct Dial {
    int elevation = 0;
    int windage = 0;
    int zero = 100;
    bool operator==(const Dial&) const = default;
};

void PrintTo(const Dial& dial, std::ostream* out) {
    *out << "{elevation " << dial.elevation << ", windage " << dial.windage << ", zero "
         << dial.zero << "}";
}

class TurretKeysTest : public AppTest {
protected:
    CMainFrame& start() {
        CMainFrame& frame = AppTest::start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel().estimateField() != nullptr; }));
        return frame;
    }
    ShotReportPanel& panel() { return *mainFrame().shotReport(); }
    CSimulatorState& state() { return activeView().state(); }
    Dial dial() { return {state().m_nElevation, state().m_nWindage, state().m_nZeroRange}; }
    void setDial(const Dial& dial) {
        state().m_nElevation = dial.elevation;
        state().m_nWindage = dial.windage;
        state().m_nZeroRange = dial.zero;
    }
    QString panelText(const char* name) {
        auto* label = panel().findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<missing>");
    }

    // A key as the user presses it: to whatever has the focus.
    void press(QKeySequence keys) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keySequence(focus != nullptr ? focus : &mainFrame(), keys);
        QApplication::processEvents();
    }

    // The same change through a dialog, as the user would make it: Adjust
    // Scope's stepping button pressed `presses` times, or the zero's radio
    // button in Set BDC, then OK.
    void throughAdjustScope(const char* button, int presses) {
        ModalAnswers answers{[&](QDialog& dialog) {
            click(dialog, QString::fromLatin1(button), presses);
            click(dialog, QStringLiteral("IDOK"));
        }};
        trigger(ID_SCOPE_ADJUST);
        EXPECT_EQ(answers.remaining(), 0);
        activate();
    }
    void throughSetBdc(int zero) {
        ModalAnswers answers{[&](QDialog& dialog) {
            click(dialog, QStringLiteral("IDC_BDC_%1").arg(zero));
            click(dialog, QStringLiteral("IDOK"));
        }};
        trigger(ID_SCOPE_ZERO);
        EXPECT_EQ(answers.remaining(), 0);
        activate();
    }
};

struct KeyCase {
    const char* keys;
    Dial from;
    // The dialog's way to the same change: its stepping button and how many
    // presses, or (button null) Set BDC's range.
    const char* button;
    int presses;
    int zero;
};

const KeyCase kKeyCases[] = {
    {"Ctrl+Up", {0, 0, 100}, "IDC_ADJUST_UP", 1, 0},
    {"Ctrl+Up", {-3, 0, 100}, "IDC_ADJUST_UP", 1, 0},
    {"Ctrl+Down", {1, 0, 100}, "IDC_ADJUST_DOWN", 1, 0},
    {"Ctrl+Down", {0, 4, 300}, "IDC_ADJUST_DOWN", 1, 0},
    {"Ctrl+Left", {0, 2, 100}, "IDC_ADJUST_LEFT", 1, 0},
    {"Ctrl+Left", {5, -7, 100}, "IDC_ADJUST_LEFT", 1, 0},
    {"Ctrl+Right", {0, -1, 100}, "IDC_ADJUST_RIGHT", 1, 0},
    {"Ctrl+Shift+Up", {-4, 0, 100}, "IDC_ADJUST_UP", 10, 0},
    {"Ctrl+Shift+Down", {6, 3, 100}, "IDC_ADJUST_DOWN", 10, 0},
    {"Ctrl+Shift+Left", {0, 5, 100}, "IDC_ADJUST_LEFT", 10, 0},
    {"Ctrl+Shift+Right", {0, -990, 100}, "IDC_ADJUST_RIGHT", 10, 0},
    {"PgUp", {2, -2, 100}, nullptr, 0, 200},
    {"PgUp", {0, 0, 900}, nullptr, 0, 1000},
    {"PgDown", {0, 0, 1000}, nullptr, 0, 900},
    {"PgDown", {0, 0, 200}, nullptr, 0, 100},
};

TEST_F(TurretKeysTest, EachKeyChangesTheStateAsItsDialogWould) {
    start();
    for (const KeyCase& each : kKeyCases) {
        SCOPED_TRACE(testing::Message()
                     << each.keys << " from " << testing::PrintToString(each.from));
        setDial(each.from);
        const CSimulatorState before = state();
        const QImage drawn = activeView().clientImage().copy();
        press(QKeySequence(QString::fromLatin1(each.keys)));
        const Dial byKey = dial();
        // Nothing else moved, and nothing was drawn.
        EXPECT_EQ(state().m_nTargetX, before.m_nTargetX);
        EXPECT_EQ(state().m_dRange, before.m_dRange);
        EXPECT_EQ(state().shotCount(), before.shotCount());
        EXPECT_EQ(activeView().clientImage(), drawn);
        // The Shot Report's settings show it at once.
        EXPECT_EQ(panelText("settings"),
                  QString::fromStdString(training::settingsWords(training::settingsOf(state()))));
        EXPECT_NE(byKey, each.from);

        setDial(each.from);
        if (each.button != nullptr) {
            throughAdjustScope(each.button, each.presses);
        } else {
            throughSetBdc(each.zero);
        }
        EXPECT_EQ(byKey, dial());
    }
}

TEST_F(TurretKeysTest, AKeyAtABoundChangesNothingAndTheStatusBarSaysWhy) {
    start();
    struct Case {
        const char* keys;
        Dial from;
        Dial to;
        const char* message;
    };
    const Case cases[] = {
        {"Ctrl+Up",
         {500, 0, 100},
         {500, 0, 100},
         "Elevation: Up 500 clicks already, as far as Adjust Scope goes: the key changes "
         "nothing."},
        {"Ctrl+Shift+Down",
         {-500, 0, 100},
         {-500, 0, 100},
         "Elevation: Down 500 clicks already, as far as Adjust Scope goes: the key changes "
         "nothing."},
        {"Ctrl+Left",
         {0, -1000, 100},
         {0, -1000, 100},
         "Windage: Left 1000 clicks already, as far as Adjust Scope goes: the key changes "
         "nothing."},
        {"PgUp",
         {0, 0, 1000},
         {0, 0, 1000},
         "Zero: 1000 m already, the farthest Set BDC offers: the key changes nothing."},
        {"PgDown",
         {0, 0, 100},
         {0, 0, 100},
         "Zero: 100 m already, the nearest Set BDC offers: the key changes nothing."},
        // Ten at once near a bound turn as far as it.
        {"Ctrl+Shift+Up",
         {495, 0, 100},
         {500, 0, 100},
         "Elevation: Up 500 clicks, as far as Adjust Scope goes (5 of 10 turned)"},
        {"Ctrl+Shift+Right",
         {0, 996, 100},
         {0, 1000, 100},
         "Windage: Right 1000 clicks, as far as Adjust Scope goes (4 of 10 turned)"},
        // Within the bounds the status bar names what is set now.
        {"Ctrl+Down", {1, 0, 100}, {0, 0, 100}, "Elevation: 0 clicks"},
        {"Ctrl+Left", {0, 0, 100}, {0, -1, 100}, "Windage: Left 1 click"},
        {"PgUp", {0, 0, 400}, {0, 0, 500}, "Zero: 500 m"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.keys);
        setDial(each.from);
        press(QKeySequence(QString::fromLatin1(each.keys)));
        EXPECT_EQ(dial(), each.to);
        EXPECT_EQ(mainFrame().messageText(), QString::fromLatin1(each.message));
    }
}

TEST_F(TurretKeysTest, NoKeyActsWhileADialogHasTheFocus) {
    start();
    setDial({3, -2, 300});
    const QStringList keys = {QStringLiteral("Ctrl+Up"),       QStringLiteral("Ctrl+Down"),
                              QStringLiteral("Ctrl+Left"),     QStringLiteral("Ctrl+Right"),
                              QStringLiteral("Ctrl+Shift+Up"), QStringLiteral("Ctrl+Shift+Left"),
                              QStringLiteral("PgUp"),          QStringLiteral("PgDown")};
    // Each settings dialog: the keys pressed in it, then Cancel.
    for (const int command : {ID_SCOPE_ADJUST, ID_SCOPE_ZERO, ID_SCOPE_WIND, ID_SCOPE_RANGE}) {
        SCOPED_TRACE(res::commandName(command).data());
        ModalAnswers answers{[&](QDialog& dialog) {
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            for (const QString& each : keys) {
                QWidget* focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_EQ(focus->window(), &dialog);
                QTest::keySequence(focus, QKeySequence(each));
                QApplication::processEvents();
            }
            dialog.reject();
        }};
        trigger(command);
        EXPECT_EQ(answers.remaining(), 0);
        activate();
        EXPECT_EQ(dial(), (Dial{3, -2, 300}));
    }
}

TEST_F(TurretKeysTest, TheCorrectionFollowsTheKeysUntilTheNextSituation) {
    start();
    // 1000 m with the zero at 1000, no clicks: the shot lands 21 px high and
    // wants Down 9 (training/solution_test.cpp).
    state().m_dRange = 1000.0;
    state().m_nZeroRange = 1000;
    trigger(ID_FIRE_SHOT);
    const auto correction = [&] {
        const QString words = panelText("shot");
        return words.mid(words.indexOf(QStringLiteral("Correction: ")));
    };
    EXPECT_EQ(correction(), QStringLiteral("Correction: Down 9: type -9 in Down"));
    press(QKeySequence(QStringLiteral("Ctrl+Down")));
    press(QKeySequence(QStringLiteral("Ctrl+Down")));
    EXPECT_EQ(correction(), QStringLiteral("Correction: Down 7 to go: type -9 in Down"));
    press(QKeySequence(QStringLiteral("Ctrl+Shift+Down")));
    EXPECT_EQ(correction(), QStringLiteral("Correction: Down 3 too far: type -9 in Down"));
    for (int click = 0; click < 3; ++click) {
        press(QKeySequence(QStringLiteral("Ctrl+Up")));
    }
    EXPECT_EQ(correction(), QStringLiteral("Correction: Dialled"));
    // Through the dialog it follows alike.
    throughAdjustScope("IDC_ADJUST_UP", 1);
    EXPECT_EQ(correction(), QStringLiteral("Correction: Down 1 to go: type -9 in Down"));
    // The next shot has its own; a new situation takes the report away.
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(correction(), QStringLiteral("Correction: Down 1: type -9 in Down"));
    trigger(ID_FIRE_NEWSITUATION);
    press(QKeySequence(QStringLiteral("Ctrl+Up")));
    EXPECT_EQ(panelText("shot"), QStringLiteral("Fire to see where the shot went, and why."));
}

}  // namespace
