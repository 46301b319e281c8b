// The miss: offsets from the point of aim and from the target's anchor, in
// pixels and in clicks at the shot's range, and the hit as it was decided.
#include "training/miss.h"

#include <gtest/gtest.h>

#include "tests/training/printers.h"

namespace {

using training::Offset;

// The click values are quotients worked to twelve decimals.
constexpr double kClickTolerance = 1e-9;

TEST(PixelsPerClick, IsTheModelsClickTermWithItsFinalFactor) {
    struct Case {
        double range;
        double pixels;
    };
    // 0.0025 x range x 0.955 = range x 0.0023875.
    const Case cases[] = {{100, 0.23875}, {300, 0.71625}, {500, 1.19375}, {1000, 2.3875}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        EXPECT_NEAR(training::pixelsPerClick(c.range), c.pixels, 1e-15);
    }
}

TEST(Miss, WorkedShots) {
    // Impacts from the model's worked shots; the anchor where the shooter
    // had put the target:
    //  a hit: 100 m, zero 100, anchor on the centre: (0, 0) both ways.
    //  right: 100 m, windage +40 (x2 = 10 -> dx 9), anchor (195, 140): from the
    //    anchor 200 + 9 - 195 = 14; 9 / 0.23875 = 37.696335078534, 14 / 0.23875 =
    //    58.638743455497.
    //  left: 300 m, zero 300, 10 MPH at 270: (-6, 0); -6 / 0.71625 = -8.376963350785.
    //  low: 500 m, zero 100: (0, 58), anchor (210, 120): (-10, 78);
    //    58 / 1.19375 = 48.586387434555, -10 / 1.19375 = -8.376963350785,
    //    78 / 1.19375 = 65.340314136126.
    //  high: 1000 m, zero 1000: (0, -21), anchor (200, 150): (0, -31);
    //    -21 / 2.3875 = -8.795811518325, -31 / 2.3875 = -12.984293193717.
    //  at view x = 0: 100 m, windage -840: (-200, 0); -200 / 0.23875 =
    //    -837.696335078534.
    struct Case {
        const char* name;
        Offset impact;
        std::int32_t targetX, targetY;
        double range;
        bool hit;
        Offset fromAnchor;
        double aimClicksX, aimClicksY, anchorClicksX, anchorClicksY;
    };
    const Case cases[] = {
        {"hit", {0, 0}, 200, 140, 100, true, {0, 0}, 0, 0, 0, 0},
        {"right", {9, 0}, 195, 140, 100, false, {14, 0}, 37.696335078534, 0, 58.638743455497, 0},
        {"left", {-6, 0}, 200, 140, 300, false, {-6, 0}, -8.376963350785, 0, -8.376963350785, 0},
        {"low",
         {0, 58},
         210,
         120,
         500,
         false,
         {-10, 78},
         0,
         48.586387434555,
         -8.376963350785,
         65.340314136126},
        {"high",
         {0, -21},
         200,
         150,
         1000,
         false,
         {0, -31},
         0,
         -8.795811518325,
         0,
         -12.984293193717},
        {"view x 0",
         {-200, 0},
         200,
         140,
         100,
         false,
         {-200, 0},
         -837.696335078534,
         0,
         -837.696335078534,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const training::Miss miss =
            training::missOf(c.impact, c.targetX, c.targetY, c.range, c.hit);
        EXPECT_EQ(miss.fromAim, c.impact);
        EXPECT_EQ(miss.fromAnchor, c.fromAnchor);
        EXPECT_NEAR(miss.fromAimClicks.x, c.aimClicksX, kClickTolerance);
        EXPECT_NEAR(miss.fromAimClicks.y, c.aimClicksY, kClickTolerance);
        EXPECT_NEAR(miss.fromAnchorClicks.x, c.anchorClicksX, kClickTolerance);
        EXPECT_NEAR(miss.fromAnchorClicks.y, c.anchorClicksY, kClickTolerance);
        EXPECT_EQ(miss.hit, c.hit);
    }
}

TEST(Miss, TheHitIsTheImpactViewsDecisionNotADistance) {
    // Far off the anchor yet on the picture (a hit the view saw), and dead on
    // the point of aim yet on the background (the aim was beside the figure).
    EXPECT_TRUE(training::missOf({40, 80}, 200, 140, 100, true).hit);
    EXPECT_FALSE(training::missOf({0, 0}, 260, 140, 100, false).hit);
    EXPECT_EQ(training::missOf({0, 0}, 260, 140, 100, false).fromAnchor, (Offset{-60, 0}));
}

TEST(ClicksOf, ARangeWhereNoClickMovesTheShotGivesNone) {
    EXPECT_EQ(training::clicksOf({10, -10}, 0.0), (training::ClickOffset{}));
    EXPECT_EQ(training::clicksOf({10, -10}, -100.0), (training::ClickOffset{}));
}

}  // namespace
