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

TEST(AdviseShot, WorkedShotsFromAState) {
    // By hand from the stages of the model (y0, y1; x1, x2), each shot fired
    // from a state with ComputeImpact:
    //  hit: 300 m, zero 100, (17, -7) dialled, 10 MPH at 90: y0 = 14,
    //    y1 = trunc(14 - 12.75) = 1 -> dy 0; x1 = 7, x2 = trunc(7 - 5.25) = 1 ->
    //    dx 0. The solution is what was dialled. The dial (zero 100, 17 up)
    //    fits 258 m: drop 9.060 -> y0 9, y1 = trunc(9 - 10.965) = -1 -> dy 0;
    //    at 257 m 8.942 -> 8, trunc(8 - 10.9225) = -2 -> dy -1, and lower still
    //    before.
    //  right and low: the same shot with nothing dialled: y1 = 14 -> dy 13,
    //    x2 = 7 -> dx 6; the anchor (190, 130): from it (16, 23). Clicks at
    //    0.71625 px: 8.376963350785, 18.150087260035, 22.338568935428,
    //    32.111692844677. The solution (17, -7): Up 17, Left 7.
    //  left and low: the wind from 270: x1 = -7 -> dx -6; solution (17, 7),
    //    x2 = trunc(-7 + 5.25) = -1 -> dx 0.
    //  high, the 1000 m zero's -21: y0 = -22 -> dy -21; anchor (200, 150):
    //    from it (0, -31); -21 / 2.3875 = -8.795811518325, -31 / 2.3875 =
    //    -12.984293193717. Solution -9 (y1 = trunc(-22 + 22.5) = 0); the dial
    //    fits 998 m at best, still 21 high there.
    //  zero wind: 500 m, zero 100, 0 MPH from 90: x0 = 0 -> dx 0, whatever the
    //    direction says; y0 = 61 -> dy 58, anchor (210, 120): (-10, 78).
    //    Solution 48 (y1 = trunc(61 - 60) = 1 -> 0): Up 48.
    //  at view x = 0: 100 m, windage -840: x2 = -210 -> dx -200; the log
    //    takes it as an empty slot, the coach still reports it: Right 840.
    struct Case {
        const char* name;
        double range;
        training::ShotSettings settings;
        std::int32_t targetX, targetY;
        bool hit;
        Offset impact;
        Offset fromAnchor;
        double aimClicksX, aimClicksY, anchorClicksX, anchorClicksY;
        Clicks solution;
        const char* advice;
        training::DialFit dialFit;
        const char* wind;
    };
    const Case cases[] = {
        {"hit",
         300,
         {100, 17, -7, 10, 90},
         200,
         140,
         true,
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         0,
         {17, -7},
         "No change",
         {258, 0},
         "pushes right, full value"},
        {"right and low",
         300,
         {100, 0, 0, 10, 90},
         190,
         130,
         false,
         {6, 13},
         {16, 23},
         8.376963350785,
         18.150087260035,
         22.338568935428,
         32.111692844677,
         {17, -7},
         "Up 17, Left 7",
         {100, 0},
         "pushes right, full value"},
        {"left and low",
         300,
         {100, 0, 0, 10, 270},
         200,
         140,
         false,
         {-6, 13},
         {-6, 13},
         -8.376963350785,
         18.150087260035,
         -8.376963350785,
         18.150087260035,
         {17, 7},
         "Up 17, Right 7",
         {100, 0},
         "pushes left, full value"},
        {"high",
         1000,
         {1000, 0, 0, 0, 0},
         200,
         150,
         false,
         {0, -21},
         {0, -31},
         0,
         -8.795811518325,
         0,
         -12.984293193717,
         {-9, 0},
         "Down 9",
         {998, -21},
         "no drift"},
        {"zero wind",
         500,
         {100, 0, 0, 0, 90},
         210,
         120,
         false,
         {0, 58},
         {-10, 78},
         0,
         48.586387434555,
         -8.376963350785,
         65.340314136126,
         {48, 0},
         "Up 48",
         {100, 0},
         "pushes right, full value"},
        {"view x 0",
         100,
         {100, 0, -840, 0, 0},
         200,
         140,
         false,
         {-200, 0},
         {-200, 0},
         -837.696335078534,
         0,
         -837.696335078534,
         0,
         {0, 0},
         "Right 840",
         {100, 0},
         "no drift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimulatorState state;
        state.m_nZeroRange = c.settings.zeroRange;
        state.m_nElevation = c.settings.elevation;
        state.m_nWindage = c.settings.windage;
        state.m_dWindSpeed = c.settings.windSpeed;
        state.m_dWindDir = c.settings.windDirection;
        state.m_dRange = c.range;
        state.m_nTargetX = c.targetX;
        state.m_nTargetY = c.targetY;
        const Point fired = state.ComputeImpact(state.m_dRange);
        ASSERT_EQ((Offset{fired.x, fired.y}), c.impact);

        const training::FiredShot shot = training::firedShotOf(state, c.hit);
        EXPECT_EQ(shot.settings, c.settings);
        const training::ShotAdvice advice = training::adviseShot(shot);
        EXPECT_EQ(advice.solution.impact, c.impact);
        EXPECT_EQ(advice.solution.clicks, c.solution);
        EXPECT_EQ(advice.solution.advice, c.advice);
        EXPECT_EQ(advice.dialFit, c.dialFit);
        EXPECT_EQ(advice.miss.fromAim, c.impact);
        EXPECT_EQ(advice.miss.fromAnchor, c.fromAnchor);
        EXPECT_NEAR(advice.miss.fromAimClicks.x, c.aimClicksX, 1e-9);
        EXPECT_NEAR(advice.miss.fromAimClicks.y, c.aimClicksY, 1e-9);
        EXPECT_NEAR(advice.miss.fromAnchorClicks.x, c.anchorClicksX, 1e-9);
        EXPECT_NEAR(advice.miss.fromAnchorClicks.y, c.anchorClicksY, 1e-9);
        EXPECT_EQ(advice.miss.hit, c.hit);
        EXPECT_EQ(training::windWords(advice.wind), c.wind);
    }
}

TEST(AdviseShot, CarriesTheHitAsGiven) {
    CSimulatorState state;
    EXPECT_TRUE(training::adviseShot(training::firedShotOf(state, true)).miss.hit);
    EXPECT_FALSE(training::adviseShot(training::firedShotOf(state, false)).miss.hit);
}

TEST(FiredShotOf, AHitOnTheHostageCountsAsNoHit) {
    CSimulatorState state;
    const training::FiredShot hostage = training::firedShotOf(state, true, true);
    EXPECT_FALSE(hostage.hit);
    EXPECT_TRUE(hostage.hostageHit);
    EXPECT_FALSE(training::adviseShot(hostage).miss.hit);
    const training::FiredShot hit = training::firedShotOf(state, true);
    EXPECT_TRUE(hit.hit);
    EXPECT_FALSE(hit.hostageHit);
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
