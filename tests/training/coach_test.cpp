// The coach's word on one shot fired from a simulator state.
#include "training/coach.h"

#include <gtest/gtest.h>

#include "core/simulatorstate.h"
#include "tests/training/printers.h"

namespace {

using training::Clicks;
using training::Offset;

TEST(AdviseShot, OnAShotFiredFromAState) {
    // 300 m, zero 100, elevation 11, windage -4, 10 MPH at 90, the target's
    // anchor at (195, 150): the impact (3, 4) (y1 = trunc(14 - 8.25) = 5 ->
    // dy 4, x2 = trunc(7 - 3) = 4 -> dx 3), from the anchor (8, -6). The
    // solution (17, -7): Up 6, Left 3. The dial (zero 100, 11 up) fits 208 m:
    // the drop there is 4.018 -> y0 4, y1 = trunc(4 - 5.72) = -1 -> dy 0, and
    // at every shorter range the shot lands at least a pixel high (at 207:
    // 3.935 -> 3, trunc(3 - 5.6925) = -2 -> dy -1).
    CSimulatorState state;
    state.m_nZeroRange = 100;
    state.m_nElevation = 11;
    state.m_nWindage = -4;
    state.m_dWindSpeed = 10.0;
    state.m_dWindDir = 90.0;
    state.m_dRange = 300.0;
    state.m_nTargetX = 195;
    state.m_nTargetY = 150;
    const Point fired = state.ComputeImpact(state.m_dRange);

    const training::ShotAdvice advice = training::adviseShot(training::firedShotOf(state, false));
    EXPECT_EQ(advice.solution.impact, (Offset{fired.x, fired.y}));
    EXPECT_EQ(advice.solution.impact, (Offset{3, 4}));
    EXPECT_EQ(advice.solution.clicks, (Clicks{17, -7}));
    EXPECT_EQ(advice.solution.correction, (Clicks{6, -3}));
    EXPECT_EQ(advice.solution.advice, "Up 6, Left 3");
    EXPECT_EQ(advice.dialFit, (training::DialFit{208, 0}));
    EXPECT_EQ(advice.miss.fromAim, (Offset{3, 4}));
    EXPECT_EQ(advice.miss.fromAnchor, (Offset{8, -6}));
    EXPECT_FALSE(advice.miss.hit);
    EXPECT_EQ(training::windWords(advice.wind), "pushes right, full value");
}

TEST(AdviseShot, CarriesTheHitAsGiven) {
    CSimulatorState state;
    EXPECT_TRUE(training::adviseShot(training::firedShotOf(state, true)).miss.hit);
    EXPECT_FALSE(training::adviseShot(training::firedShotOf(state, false)).miss.hit);
}

TEST(AdviseShot, DefaultsAreADeadCentreShot) {
    // A fresh state: 100 m, zero 100, nothing set. The impact is (0, 0), no
    // change is needed, the dial fits 100 m and there is no wind to speak of.
    const CSimulatorState state;
    const training::ShotAdvice advice = training::adviseShot(training::firedShotOf(state, true));
    EXPECT_EQ(advice.solution.impact, (Offset{0, 0}));
    EXPECT_EQ(advice.solution.advice, "No change");
    EXPECT_EQ(advice.dialFit, (training::DialFit{100, 0}));
    EXPECT_EQ(advice.miss.fromAnchor, (Offset{0, 0}));
    EXPECT_EQ(training::windWords(advice.wind), "no drift");
}

}  // namespace
