/*
 * Checks a CSimulatorState through its public fields and a few methods: its defaults, how the
 * nudges and RecentreOn move the target anchor, and whether two objects share anything. Each case
 * starts from a fresh state, so its expected numbers can be worked out from the default anchor and
 * centre, both (200, 140). The centre is the fixed point: aiming moves the anchor against it. The
 * last test compares an untouched state with a new default one through expectSameState, after
 * another state has been aimed, fired or given a new situation.
 */
#include "core/simulatorstate.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/core/listeddraws.h"
#include "tests/support/core/printers.h"

namespace {

using quelvartest::ListedDraws;

// Every field of two states, for telling whether one was touched.
void expectSameState(const CSimulatorState& actual, const CSimulatorState& expected) {
    // EXPECT rather than ASSERT, so one run reports every field that differs. A field added to the
    // state needs a line here too, or the independence test below will not notice it leaking.
    EXPECT_EQ(actual.m_nWindage, expected.m_nWindage);
    EXPECT_EQ(actual.m_aShotPos, expected.m_aShotPos);
    EXPECT_EQ(actual.m_aShotRange, expected.m_aShotRange);
    EXPECT_EQ(actual.m_dScale, expected.m_dScale);
    EXPECT_EQ(actual.m_nElevation, expected.m_nElevation);
    EXPECT_EQ(actual.m_nZeroRange, expected.m_nZeroRange);
    EXPECT_EQ(actual.m_dRange, expected.m_dRange);
    EXPECT_EQ(actual.m_dWindSpeed, expected.m_dWindSpeed);
    EXPECT_EQ(actual.m_dWindDir, expected.m_dWindDir);
    EXPECT_EQ(actual.m_bmpTarget, expected.m_bmpTarget);
    EXPECT_EQ(actual.m_nTargetY, expected.m_nTargetY);
    EXPECT_EQ(actual.m_nTargetX, expected.m_nTargetX);
    EXPECT_EQ(actual.m_nCenterX, expected.m_nCenterX);
    EXPECT_EQ(actual.m_nCenterY, expected.m_nCenterY);
    EXPECT_EQ(actual.shotCount(), expected.shotCount());
}

TEST(SimulatorState, DefaultsAreCentredAt100MetresCalmUnclickedWithAnEmptyLog) {
    const CSimulatorState state;
    EXPECT_EQ(state.m_nTargetX, 200);
    EXPECT_EQ(state.m_nTargetY, 140);
    EXPECT_EQ(state.m_nCenterX, 200);
    EXPECT_EQ(state.m_nCenterY, 140);
    EXPECT_EQ(state.m_dRange, 100.0);
    EXPECT_EQ(state.m_nZeroRange, 100);
    EXPECT_EQ(state.m_dWindSpeed, 0.0);
    EXPECT_EQ(state.m_dWindDir, 0.0);
    EXPECT_EQ(state.m_nElevation, 0);
    EXPECT_EQ(state.m_nWindage, 0);
    EXPECT_EQ(state.m_bmpTarget, TargetPicture::SoldierStanding);
    // Pins the enumerator's number as well as its name, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(state.m_bmpTarget), 132);
    // The scale of a scene at 100 m, the first drawing's value.
    EXPECT_EQ(state.m_dScale, (100.0 * 0.005) * 1.36);
    EXPECT_EQ(state.shotCount(), 0);
    // An empty log also means zeroed slots: the count alone would not show leftover values in the
    // arrays.
    for (int slot = 0; slot < CSimulatorState::kShotSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(state.m_aShotPos[static_cast<std::size_t>(slot)], (Point{0, 0}));
        EXPECT_EQ(state.m_aShotRange[static_cast<std::size_t>(slot)], 0.0);
    }
}

// The nudges are named for the aim, and the anchor moves the other way. Left adds 1 to x (200 to
// 201), and up adds 1 to y (140 to 141).
TEST(SimulatorState, EachNudgeMovesTheAnchorOppositeToItsName) {
    struct Case {
        const char* name;
        void (CSimulatorState::*nudge)();
        Point anchor;
    };
    const Case cases[] = {
        {"left", &CSimulatorState::NudgeLeft, {201, 140}},
        {"right", &CSimulatorState::NudgeRight, {199, 140}},
        {"up", &CSimulatorState::NudgeUp, {200, 141}},
        {"down", &CSimulatorState::NudgeDown, {200, 139}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimulatorState state;
        (state.*c.nudge)();
        EXPECT_EQ((Point{state.m_nTargetX, state.m_nTargetY}), c.anchor);
        // Only the anchor may move. RecentreOn and the shot offsets are measured from this centre,
        // so a nudge that shifted it would change both.
        EXPECT_EQ((Point{state.m_nCenterX, state.m_nCenterY}), (Point{200, 140}));
    }
}

TEST(SimulatorState, NudgesAccumulateWithoutLimit) {
    CSimulatorState state;
    for (int step = 0; step < 300; ++step) {
        state.NudgeLeft();
    }
    // 200 + 300 = 500: the anchor is not held to the view. The 700 steps that follow give 500 -
    // 700 = -200 and 140 - 700 = -560, so negative values are allowed too.
    EXPECT_EQ(state.m_nTargetX, 500);
    for (int step = 0; step < 700; ++step) {
        state.NudgeRight();
        state.NudgeDown();
    }
    EXPECT_EQ((Point{state.m_nTargetX, state.m_nTargetY}), (Point{-200, -560}));
}

TEST(SimulatorState, RecentreOnBringsTheClickedPointUnderTheCrosshair) {
    struct Case {
        Point anchor;  // before
        Point click;
        Point expected;
    };
    // The anchor moves by centre minus click on each axis. Clicking (210, 130) from (200, 140)
    // adds 200 - 210 = -10 and 140 - 130 = 10, giving (190, 150). In the third row x is 250 + 100
    // = 350 and y is 90 - 60 = 30, so mixing up the axes would show.
    const Case cases[] = {
        {{200, 140}, {200, 140}, {200, 140}},  // the centre itself changes nothing
        {{200, 140}, {210, 130}, {190, 150}},
        {{250, 90}, {100, 200}, {350, 30}},  // each axis from its own old value
        {{-40, 400}, {300, 140}, {-140, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "click (" << c.click.x << ", " << c.click.y << ")");
        CSimulatorState state;
        state.m_nTargetX = c.anchor.x;
        state.m_nTargetY = c.anchor.y;
        state.RecentreOn(c.click.x, c.click.y);
        EXPECT_EQ((Point{state.m_nTargetX, state.m_nTargetY}), c.expected);
    }
}

// Both states exist before the action runs, so data shared between objects would show up in the
// untouched one.
TEST(SimulatorState, TwoStatesAreIndependent) {
    const std::vector<std::pair<const char*, std::function<void(CSimulatorState&)>>> actions = {
        {"aim",
         [](CSimulatorState& s) {
             s.NudgeLeft();
             s.NudgeUp();
             s.RecentreOn(150, 100);
         }},
        {"fire",
         [](CSimulatorState& s) {
             // Windage is set first so that the shot, which ComputeImpact also logs, is fired with
             // a setting other than the default.
             s.m_nWindage = 40;
             s.ComputeImpact(s.m_dRange);
         }},
        {"new situation",
         [](CSimulatorState& s) {
             // Five draws, all used by one situation: 1000 m and wind of 30 at 359 degrees, each
             // different from its default.
             ListedDraws draws({9, 900, 30, 359, 7});
             s.GenerateSituation(draws);
         }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        CSimulatorState changed;
        CSimulatorState other;
        action(changed);
        expectSameState(other, CSimulatorState{});
    }
}

}  // namespace
