// A shot's solution and correction, the correction in words, and the range
// the dial fits, each from worked shots of the model.
#include "training/solution.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/training/printers.h"
#include "training/rangecard.h"

namespace {

using training::Clicks;
using training::DialFit;
using training::ShotSettings;

TEST(Solution, WorkedShots) {
    // By hand from the stages of the model:
    //  300 m, zero 100, 10 MPH at 90, set (11, -4): y0 = 14, y1 = trunc(14 - 8.25)
    //    = 5 -> dy 4; x1 = 7, x2 = trunc(7 - 3) = 4 -> dx 3. The solution (17, -7)
    //    (y1 = trunc(14 - 12.75) = 1, x2 = trunc(7 - 5.25) = 1, both -> 0): Up 6, Left 3.
    //  1000 m, zero 1000, no clicks: y0 = -22 -> dy -21; solution -9: Down 9.
    //  500 m, zero 100, set 60: y1 = trunc(61 - 75) = -14 -> dy -13; solution 48:
    //    Down 12.
    //  250 m, zero 300, 40 MPH at 255, set (-2, 20): y1 = trunc(-3 + 1.25) = -1 ->
    //    dy 0; x2 = trunc(12.5 - 19) = -6 -> dx -5; solution (-2, 28): Right 8.
    //  100 m, zero 100, no wind or clicks: (0, 0) and nothing to change.
    //  100 m, zero 100, windage -840: x2 = -210 -> dx -200, at view x = 0; the
    //    solution is 0 windage: Right 840.
    struct Case {
        double range;
        ShotSettings settings;
        training::Offset impact;
        Clicks clicks;
        Clicks correction;
        const char* advice;
    };
    const Case cases[] = {
        {300, {100, 11, -4, 10, 90}, {3, 4}, {17, -7}, {6, -3}, "Up 6, Left 3"},
        {1000, {1000, 0, 0, 0, 0}, {0, -21}, {-9, 0}, {-9, 0}, "Down 9"},
        {500, {100, 60, 0, 0, 0}, {0, -13}, {48, 0}, {-12, 0}, "Down 12"},
        {250, {300, -2, 20, 40, 255}, {-5, 0}, {-2, 28}, {0, 8}, "Right 8"},
        {100, {100, 0, 0, 0, 0}, {0, 0}, {0, 0}, {0, 0}, "No change"},
        {100, {100, 0, -840, 0, 0}, {-200, 0}, {0, 0}, {0, 840}, "Right 840"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(c.settings) << " at " << c.range << " m");
        const training::Solution solution = training::solutionOf(c.settings, c.range);
        EXPECT_EQ(solution.impact, c.impact);
        EXPECT_EQ(solution.clicks, c.clicks);
        EXPECT_EQ(solution.correction, c.correction);
        EXPECT_EQ(solution.advice, c.advice);
    }
}

TEST(CorrectionText, NamesEachAxisThatNeedsClicksElevationFirst) {
    struct Case {
        Clicks correction;
        const char* text;
    };
    const Case cases[] = {
        {{0, 0}, "No change"},
        {{6, -3}, "Up 6, Left 3"},
        {{-6, 3}, "Down 6, Right 3"},
        {{1, 0}, "Up 1"},
        {{-1, 0}, "Down 1"},
        {{0, 1}, "Right 1"},
        {{0, -1}, "Left 1"},
        {{1000, -2000}, "Up 1000, Left 2000"},
        {{INT_MIN, INT_MAX}, "Down 2147483648, Right 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.correction));
        EXPECT_EQ(training::correctionText(c.correction), c.text);
    }
}

TEST(DialFit, WorkedDials) {
    // By hand from the drop expression (the value inside the truncation to y0):
    //  zero 100, no clicks: at 100 m y0 = -1 -> dy 0, the first range tried.
    //  zero 1000, no clicks: the drop rises through the last metres, -24.510 at
    //    997 (y0 -24 -> dy -22), -23.821 at 998 and -22.437 at 1000 (y0 -23 and
    //    -22 both -> dy -21), and is lower everywhere before: 998, dy -21, the
    //    shorter of the ties.
    //  zero 500, no clicks: dy +1 at 500 m (drop 2.987 -> y0 2); the drop is -2.137
    //    at 474 (y0 -2 -> dy -1) and -1.952 at 475 (y0 -1 -> dy 0): 475.
    //  zero 100, elevation 158: at 997 the drop 393.093 -> y0 393, y1 = trunc(393 -
    //    2.4925 x 158 = -0.8150) = 0 -> dy 0; at 996 391.988 -> 391, y1 = trunc(391 -
    //    393.42) = -2 -> dy -1: 997.
    //  zero 100, elevation -500: at 100 m y1 = trunc(-1 + 125) = 124 -> dy 118, and
    //    every farther range lands lower still: no range fits, the nearest is 100.
    struct Case {
        std::int32_t zero;
        std::int32_t elevation;
        DialFit fit;
    };
    const Case cases[] = {
        {100, 0, {100, 0}},   {1000, 0, {998, -21}},   {500, 0, {475, 0}},
        {100, 158, {997, 0}}, {100, -500, {100, 118}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zero " << c.zero << ", elevation " << c.elevation);
        EXPECT_EQ(training::dialFitOf(c.zero, c.elevation), c.fit);
    }
}

TEST(DialFit, IsTheShortestOfTheMostLevelRanges) {
    // Against every range tried by its shot's dy, for a spread of dials.
    for (std::int32_t zero = 100; zero <= 1000; zero += 100) {
        for (std::int32_t elevation = -60; elevation <= 200; elevation += 13) {
            SCOPED_TRACE(testing::Message() << "zero " << zero << ", elevation " << elevation);
            const DialFit fit = training::dialFitOf(zero, elevation);
            ASSERT_GE(fit.range, 100);
            ASSERT_LE(fit.range, 1000);
            const ShotSettings settings{zero, elevation, 0, 0, 0};
            EXPECT_EQ(training::solutionOf(settings, fit.range).impact.dy, fit.dy);
            for (std::int32_t range = 100; range <= 1000; ++range) {
                const std::int32_t dy = training::solutionOf(settings, range).impact.dy;
                ASSERT_GE(std::abs(dy), std::abs(fit.dy)) << "at " << range << " m";
                if (range < fit.range) {
                    ASSERT_GT(std::abs(dy), std::abs(fit.dy)) << "a shorter tie at " << range;
                }
            }
        }
    }
}

TEST(LevelSpans, WorkedDials) {
    // Zero 200 lands level from 159 to 229 m (where the dial fits names only
    // 159); zero 100 from 100 to 180 m, a pixel low from 181; zero 500 from
    // 475 (see above) to 495, a pixel low from 496 on, where the drop passes
    // 2 and y0 = 2 gives dy 1. With Up 2 on zero 100 the click term and the
    // drop's truncation break the run: from 196 to 200 m the shot lands a
    // pixel low. Zero 1000, and zero 100 with Down 500, land level nowhere.
    struct Case {
        std::int32_t zero;
        std::int32_t elevation;
        std::vector<training::LevelRun> runs;
    };
    const Case cases[] = {
        {200, 0, {{159, 229}}}, {100, 0, {{100, 180}}},
        {500, 0, {{475, 495}}}, {100, 2, {{100, 195}, {201, 207}}},
        {1000, 0, {}},          {100, -500, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zero " << c.zero << ", elevation " << c.elevation);
        EXPECT_EQ(training::levelSpans(c.zero, c.elevation), c.runs);
    }
}

TEST(LevelSpans, AreEveryLevelRangeAndNoOtherStartingWhereTheDialFits) {
    for (std::int32_t zero = 100; zero <= 1000; zero += 100) {
        for (std::int32_t elevation = -60; elevation <= 200; elevation += 13) {
            SCOPED_TRACE(testing::Message() << "zero " << zero << ", elevation " << elevation);
            const std::vector<training::LevelRun> runs = training::levelSpans(zero, elevation);
            const ShotSettings settings{zero, elevation, 0, 0, 0};
            std::vector<bool> inRun(1001, false);
            for (std::size_t index = 0; index < runs.size(); ++index) {
                ASSERT_LE(runs[index].from, runs[index].to);
                // Runs are apart: a level range between two would join them.
                if (index > 0) {
                    ASSERT_GT(runs[index].from, runs[index - 1].to + 1);
                }
                for (std::int32_t range = runs[index].from; range <= runs[index].to; ++range) {
                    inRun[static_cast<std::size_t>(range)] = true;
                }
            }
            for (std::int32_t range = 100; range <= 1000; ++range) {
                const bool level = training::solutionOf(settings, range).impact.dy == 0;
                ASSERT_EQ(level, inRun[static_cast<std::size_t>(range)]) << "at " << range << " m";
            }
            const DialFit fit = training::dialFitOf(zero, elevation);
            if (fit.dy == 0) {
                ASSERT_FALSE(runs.empty());
                EXPECT_EQ(runs.front().from, fit.range);
            } else {
                EXPECT_TRUE(runs.empty());
            }
        }
    }
}

// The coach's solution and the range card are one search: for any settings
// and range the report's clicks and impact are the card's row, as
// quelvar-table prints it.
TEST(Solution, IsTheRangeCardsRowForTheSameSettings) {
    const training::ShotSettings settings[] = {
        {100, 0, 0, 0.0, 0.0},       {1000, 0, 0, 0.0, 0.0},        {300, 12, -7, 10.0, 90.0},
        {600, -40, 25, 25.0, 225.0}, {800, 500, -500, 40.0, 359.0}, {200, -1000, 1000, 5.0, 180.0},
        {500, 3, 3, 17.0, 45.0},
    };
    int compared = 0;
    for (const training::ShotSettings& each : settings) {
        for (std::int32_t range = 100; range <= 1000; range += 37) {
            SCOPED_TRACE(testing::Message()
                         << "zero " << each.zeroRange << ", clicks " << each.elevation << "/"
                         << each.windage << ", wind " << each.windSpeed << " at "
                         << each.windDirection << ", range " << range);
            const training::Solution solution = training::solutionOf(each, range);
            const training::RangeCardRow row = training::rangeCardRow(each, range);
            EXPECT_EQ(solution.clicks.elevation, row.elevationClicks);
            EXPECT_EQ(solution.clicks.windage, row.windageClicks);
            EXPECT_EQ(solution.impact.dx, row.dx);
            EXPECT_EQ(solution.impact.dy, row.dy);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 7 * 25);
}

}  // namespace
