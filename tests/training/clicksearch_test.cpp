// The one click search: against the search it replaced, which fired a whole
// shot for every candidate from 0 outwards, over a broad table of settings;
// the staged shot against the simulator's own; and worked solutions.
#include "training/clicksearch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/simulatorstate.h"
#include "tests/training/printers.h"

namespace {

using training::Clicks;
using training::ShotAtRange;
using training::ShotSettings;

CSimulatorState stateFor(const ShotSettings& settings) {
    CSimulatorState state;
    state.m_nZeroRange = settings.zeroRange;
    state.m_nElevation = settings.elevation;
    state.m_nWindage = settings.windage;
    state.m_dWindSpeed = settings.windSpeed;
    state.m_dWindDir = settings.windDirection;
    return state;
}

// The exhaustive search, as the range card ran it before: every candidate a
// whole shot through ComputeImpact, tried 0, 1, -1, 2, -2, ... and kept only
// when strictly nearer, so ties go to the fewest clicks, then the positive.
template <typename Offset>
std::int32_t exhaustiveClicks(std::int32_t limit, Offset offset) {
    std::int32_t best = 0;
    std::int32_t bestMiss = std::abs(offset(0));
    for (std::int32_t magnitude = 1; magnitude <= limit && bestMiss != 0; ++magnitude) {
        for (const std::int32_t clicks : {magnitude, -magnitude}) {
            const std::int32_t miss = std::abs(offset(clicks));
            if (miss < bestMiss) {
                best = clicks;
                bestMiss = miss;
            }
        }
    }
    return best;
}

Clicks exhaustiveSolution(const ShotSettings& settings, double range) {
    CSimulatorState state = stateFor(settings);
    const std::int32_t elevation =
        exhaustiveClicks(training::kElevationLimit, [&](std::int32_t clicks) {
            state.m_nElevation = clicks;
            return state.ComputeImpact(range).y;
        });
    state = stateFor(settings);
    const std::int32_t windage =
        exhaustiveClicks(training::kWindageLimit, [&](std::int32_t clicks) {
            state.m_nWindage = clicks;
            return state.ComputeImpact(range).x;
        });
    return {elevation, windage};
}

// Directions on both sides of every sector's bounds and inside each sector.
const std::vector<double> kDirections = {0,   10,  14,  15,  29,  30,  44,  45,  64,  65,  74,  75,
                                         90,  104, 105, 114, 115, 134, 135, 149, 150, 164, 165, 180,
                                         194, 195, 209, 210, 224, 225, 244, 245, 254, 255, 270, 284,
                                         285, 294, 295, 314, 315, 329, 330, 344, 345, 359};

TEST(ClickSearch, ElevationAgreesWithTryingEveryClickForEveryZeroAndRange) {
    // The elevation's search depends on the zero and the range alone; every
    // zero at every metre from 100 to 1000, with clicks and wind set.
    int disagreements = 0;
    for (std::int32_t zero = 100; zero <= 1000; zero += 100) {
        for (std::int32_t range = 100; range <= 1000; ++range) {
            const ShotSettings settings{zero, (range % 7) * 50 - 150, 30, 12.0, 250.0};
            const double distance = static_cast<double>(range);
            const Clicks expected = exhaustiveSolution(settings, distance);
            const Clicks found = ShotAtRange(settings, distance).nearestClicks();
            if (found.elevation != expected.elevation && ++disagreements <= 10) {
                ADD_FAILURE() << "zero " << zero << ", range " << range << ": found "
                              << found.elevation << ", every click gives " << expected.elevation;
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
}

TEST(ClickSearch, BothAxesAgreeWithTryingEveryClickAcrossTheWinds) {
    // Every wind speed, directions across every sector and its bounds, ranges
    // from 100 to 1000 on a step that lands on odd and even metres alike.
    int cases = 0;
    int disagreements = 0;
    for (std::int32_t range = 100; range <= 1000; range += 23) {
        for (std::int32_t speed = 0; speed <= 40; ++speed) {
            for (const double direction : kDirections) {
                const std::int32_t zero = 100 * (1 + (range + speed) % 10);
                const ShotSettings settings{zero, (speed % 5) * 25 - 50, (speed % 3) * 400 - 400,
                                            static_cast<double>(speed), direction};
                const double distance = static_cast<double>(range);
                const Clicks expected = exhaustiveSolution(settings, distance);
                const Clicks found = ShotAtRange(settings, distance).nearestClicks();
                ++cases;
                if (found != expected && ++disagreements <= 10) {
                    ADD_FAILURE() << testing::PrintToString(settings) << " at " << range
                                  << " m: found " << testing::PrintToString(found)
                                  << ", every click gives " << testing::PrintToString(expected);
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0) << "of " << cases;
}

TEST(ClickSearch, AgreesWithTryingEveryClickWhereTheBoundsBind) {
    // Beyond the ranges and winds in use no click within the bounds centres
    // the shot, so the nearest is at a bound; and at a few metres a click
    // moves the shot a fortieth of a pixel.
    struct Case {
        double range;
        ShotSettings settings;
    };
    const Case cases[] = {
        {3000, {100, 0, 0, 40, 90}},
        {3000, {1000, 0, 0, 40, 270}},
        {5000, {100, 0, 0, 400, 90}},
        {5000, {500, 0, 0, 400, 270}},
        {5000, {700, 0, 0, 400, 300}},
        {2000, {100, 0, 0, 40, 60}},
        {1, {1000, 0, 0, 40, 90}},
        {10, {1000, 0, 0, 0, 0}},
        {60, {1000, 0, 0, 40, 250}},
        {99, {100, 0, 0, 40, 180}},
        {1500, {300, 20, -20, 40, 20}},
        {4000, {900, 0, 0, 1000, 100}},
        // 10 pixels a click and x1 = 9998 (-9998): the last click at the bound
        // leaves dx -1 (1), the one before it 7 (-7), so the bound wins.
        {4000, {100, 0, 0, 55.84, 90}},
        {4000, {100, 0, 0, 55.84, 270}},
        // A quarter pixel a click and x1 = -276 (276): no click within the
        // bounds reaches the point of aim, and the nearest dx, -24 (24), holds
        // from 997 to 1000 clicks (-1000 to -997); the fewest of them win.
        {100, {100, 0, 0, 3000, 270}},
        {100, {100, 0, 0, 3000, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(c.settings) << " at " << c.range << " m");
        EXPECT_EQ(ShotAtRange(c.settings, c.range).nearestClicks(),
                  exhaustiveSolution(c.settings, c.range));
    }
    // The bounds do bind in some of them.
    EXPECT_EQ(ShotAtRange(cases[0].settings, cases[0].range).nearestClicks().elevation, 500);
    EXPECT_EQ(ShotAtRange(cases[2].settings, cases[2].range).nearestClicks().windage, -1000);
    EXPECT_EQ(ShotAtRange(cases[3].settings, cases[3].range).nearestClicks().windage, 1000);
    EXPECT_EQ(ShotAtRange(cases[12].settings, cases[12].range).nearestClicks().windage, -1000);
    EXPECT_EQ(ShotAtRange(cases[13].settings, cases[13].range).nearestClicks().windage, 1000);
    EXPECT_EQ(ShotAtRange(cases[14].settings, cases[14].range).nearestClicks().windage, 997);
    EXPECT_EQ(ShotAtRange(cases[15].settings, cases[15].range).nearestClicks().windage, -997);
}

TEST(ShotAtRange, ImpactIsTheSimulatorsShotForAnyClicks) {
    int disagreements = 0;
    for (std::int32_t range = 100; range <= 1000; range += 9) {
        for (const double direction : kDirections) {
            for (const Clicks clicks : {Clicks{0, 0}, Clicks{500, -1000}, Clicks{-500, 1000},
                                        Clicks{37, -211}, Clicks{-123, 64}}) {
                const ShotSettings settings{100 * (1 + range % 10), clicks.elevation,
                                            clicks.windage, static_cast<double>(range % 41),
                                            direction};
                CSimulatorState state = stateFor(settings);
                const Point expected = state.ComputeImpact(static_cast<double>(range));
                const training::Offset found =
                    ShotAtRange(settings, static_cast<double>(range)).impact(clicks);
                if ((found.dx != expected.x || found.dy != expected.y) && ++disagreements <= 10) {
                    ADD_FAILURE() << testing::PrintToString(settings) << " at " << range
                                  << " m: " << testing::PrintToString(found) << " against ("
                                  << expected.x << ", " << expected.y << ")";
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
}

TEST(ClickSearch, WorkedSolutions) {
    // By hand from the stages of the model:
    //  200 m, zero 100: y0 = 3, y1 = trunc(3 - 0.5 E); E = 3 gives 1.5 -> 1 -> dy 0
    //    (and so does 4; 2 gives dy 1), so 3.
    //  500 m, zero 100: y0 = 61; E = 48 gives 1 -> dy 0, E = 47 gives 2.25 -> dy 1.
    //  1000 m, zero 1000: y0 = -22 (dy -21 without clicks); E = -9 gives 0.5 -> 0,
    //    E = -8 gives -2 -> dy -1, E = -10 gives 3 -> dy 2.
    //  300 m, zero 100, 10 MPH at 90: y0 = 14, y1 = trunc(14 - 0.75 E); E = 16 gives
    //    2 -> dy 1, E = 17 gives 1.25 -> dy 0. x1 = 7, x2 = trunc(7 + 0.75 W); W = -7
    //    gives 1.75 -> dx 0, W = -6 gives 2.5 -> dx 1.
    //  250 m, zero 300, 40 MPH at 255: y0 = -3; E = -2 gives -1.75 -> -1 -> dy 0.
    //    x1 = -19, x2 = trunc(0.625 W - 19); W = 28 gives -1.5 -> dx 0, W = 27 gives
    //    -2.125 -> -2 -> dx -1.
    //  100 m, zero 100, no wind: dy and dx are 0 without clicks.
    struct Case {
        double range;
        ShotSettings settings;
        Clicks clicks;
    };
    const Case cases[] = {
        {200, {100, 0, 0, 0, 0}, {3, 0}},
        {500, {100, 0, 0, 0, 0}, {48, 0}},
        {1000, {1000, 0, 0, 0, 0}, {-9, 0}},
        {300, {100, 0, 0, 10, 90}, {17, -7}},
        {250, {300, 0, 0, 40, 255}, {-2, 28}},
        {250, {300, -400, 900, 40, 255}, {-2, 28}},  // the clicks set play no part
        {100, {100, 0, 0, 0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(c.settings) << " at " << c.range << " m");
        EXPECT_EQ(ShotAtRange(c.settings, c.range).nearestClicks(), c.clicks);
    }
}

TEST(SettingsOf, TakesTheStatesZeroClicksAndWind) {
    CSimulatorState state;
    state.m_nZeroRange = 700;
    state.m_nElevation = -12;
    state.m_nWindage = 345;
    state.m_dWindSpeed = 17.0;
    state.m_dWindDir = 301.0;
    state.m_dRange = 444.0;  // not a setting
    EXPECT_EQ(training::settingsOf(state), (ShotSettings{700, -12, 345, 17.0, 301.0}));
}

}  // namespace
