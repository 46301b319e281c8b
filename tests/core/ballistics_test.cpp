/*
 * Pins the shot calculation to numbers worked out in advance, stage by stage. The table of shots
 * runs first through the separate vertical and horizontal stage functions, then through the
 * simulator state, which must return the same dx and dy. Later tests take the pieces apart: raw
 * curves, zero coefficients and wind sectors. Fractions are cut toward zero between stages, so
 * merging or reordering them can move an impact by a unit even when the algebra is unchanged.
 */
#include "core/ballistics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "core/simulatorstate.h"
#include "tests/support/core/printers.h"

namespace {

// The raw values before truncation are known to six decimals: within half
// of the last digit shown (and a hair, for the decimal rounding itself).
constexpr double kRawTolerance = 5.001e-7;

// Rows fill this by position, so a field added in the middle shifts the values after it.
// Intermediate stages are kept so a failing row shows where the result first went wrong.
struct ShotCase {
    const char* name;
    double range;
    std::int32_t zero;
    std::int32_t elevation;
    std::int32_t windage;
    double windSpeed;
    double windDirection;
    // vertical: inside the truncation to y0, then y0, y1, dy
    double drop;
    // y1 is y0 less elevation * range / 400: 100 clicks at 700 take 175 from -1, giving -176.
    // Scaling to dy cuts toward zero again, so -176 becomes -168 and -1 becomes 0.
    std::int32_t y0, y1, dy;
    // horizontal: inside the truncation to x0, then x0, x1, x2, dx
    double drift;
    // x1 is x0 weighted and signed by wind direction; x2 adds windage * range / 400. With -100
    // clicks at 700, 69 - 175 gives -106, scaled to -101.
    std::int32_t x0, x1, x2, dx;
};

// The rows at 254 and 255 degrees straddle a sector bound: 19 * 0.9 = 17.1 is cut to 17, while
// full weight keeps 19.
const std::vector<ShotCase> kShots = {
    {"d100 zero100", 100, 100, 0, 0, 0, 0, -1.123451, -1, -1, 0, 0, 0, 0, 0, 0},
    {"d100 zero100 elevation+4", 100, 100, 4, 0, 0, 0, -1.123451, -1, -2, -1, 0, 0, 0, 0, 0},
    {"d100 zero100 elevation-4", 100, 100, -4, 0, 0, 0, -1.123451, -1, 0, 0, 0, 0, 0, 0, 0},
    {"d500 zero100", 500, 100, 0, 0, 0, 0, 61.538993, 61, 61, 58, 0, 0, 0, 0, 0},
    {"d500 zero500", 500, 500, 0, 0, 0, 0, 2.986843, 2, 2, 1, 0, 0, 0, 0, 0},
    {"d1000 zero1000", 1000, 1000, 0, 0, 0, 0, -22.437069, -22, -22, -21, 0, 0, 0, 0, 0},
    {"d1000 zero100", 1000, 100, 0, 0, 0, 0, 396.423231, 396, 396, 378, 0, 0, 0, 0, 0},
    {"d300 zero100 wind10@90", 300, 100, 0, 0, 10, 90, 14.693773, 14, 14, 13, 7.055921, 7, 7, 7, 6},
    {"d300 zero300 wind10@270", 300, 300, 0, 0, 10, 270, 0.546643, 0, 0, 0, 7.055921, 7, -7, -7,
     -6},
    {"d600 zero600 wind20@20", 600, 600, 0, 0, 20, 20, -0.578101, 0, 0, 0, 64.853035, 64, 16, 16,
     15},
    {"d800 zero800 wind30@300", 800, 800, 0, 0, 30, 300, 0.846213, 0, 0, 0, 190.643105, 190, -142,
     -142, -135},
    {"d200 zero200 windage+40", 200, 200, 0, 40, 0, 0, -0.058266, 0, 0, 0, 0, 0, 0, 20, 19},
    {"d700 zero700 clicks+100/-100 wind15@100", 700, 700, 100, -100, 15, 100, -1.987163, -1, -176,
     -168, 69.608288, 69, 69, -106, -101},
    {"d250 zero300 wind40@254", 250, 300, 0, 0, 40, 254, -3.654832, -3, -3, -2, 19.454688, 19, -17,
     -17, -16},
    {"d250 zero300 wind40@255", 250, 300, 0, 0, 40, 255, -3.654832, -3, -3, -2, 19.454688, 19, -19,
     -19, -18},
    // The impact lands on the view's left edge, x = 0.
    {"d100 zero100 windage-840", 100, 100, 0, -840, 0, 0, -1.123451, -1, -1, 0, 0, 0, 0, -210,
     -200},
};

TEST(Ballistics, DropAndDriftTruncateStageByStageAsComputedByHand) {
    for (const ShotCase& shot : kShots) {
        SCOPED_TRACE(shot.name);
        const ballistics::VerticalStages vertical =
            ballistics::verticalStages(shot.range, shot.zero, shot.elevation);
        EXPECT_NEAR(vertical.drop, shot.drop, kRawTolerance);
        EXPECT_EQ(vertical.y0, shot.y0);
        EXPECT_EQ(vertical.y1, shot.y1);
        EXPECT_EQ(vertical.dy, shot.dy);

        const ballistics::HorizontalStages horizontal = ballistics::horizontalStages(
            shot.range, shot.windage, shot.windSpeed, shot.windDirection);
        EXPECT_NEAR(horizontal.drift, shot.drift, kRawTolerance);
        EXPECT_EQ(horizontal.x0, shot.x0);
        EXPECT_EQ(horizontal.x1, shot.x1);
        EXPECT_EQ(horizontal.x2, shot.x2);
        EXPECT_EQ(horizontal.dx, shot.dx);
    }
}

TEST(Ballistics, ComputeImpactReturnsTheOffsetAndLogsItFromTheCentreAtTheGivenRange) {
    for (const ShotCase& shot : kShots) {
        SCOPED_TRACE(shot.name);
        CSimulatorState state;
        state.m_nZeroRange = shot.zero;
        state.m_nElevation = shot.elevation;
        state.m_nWindage = shot.windage;
        state.m_dWindSpeed = shot.windSpeed;
        state.m_dWindDir = shot.windDirection;
        // The range is the argument; the state's own range plays no part.
        state.m_dRange = 555.0;

        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(state.ComputeImpact(shot.range), (Point{shot.dx, shot.dy}));
        // Each row has a fresh state, so exactly one shot is logged. ASSERT ends the test before
        // slot 0 is read if none was.
        ASSERT_EQ(state.shotCount(), 1);
        EXPECT_EQ(state.m_aShotPos[0], (Point{200 + shot.dx, 140 + shot.dy}));
        EXPECT_EQ(state.m_aShotRange[0], shot.range);
    }
}

// Links the raw curve to the table: at 100 the bare drop is 3.705319, and zero 100 takes off 100 *
// 0.0482877, leaving the -1.123451 listed there. Likewise the drift of 3.527960 at 300 doubles to
// 7.055921 for wind speed 10.
TEST(Ballistics, DropAndDriftPolynomialsWithoutCompensatorAtFiveRanges) {
    struct Case {
        double range;
        double drop;  // with no compensator
        double drift;
    };
    const Case cases[] = {
        {100, 3.705319, 0.461535},   {200, 13.030694, 1.571088},    {300, 29.180083, 3.527960},
        {500, 85.682844, 10.693451}, {1000, 444.710931, 54.020920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        EXPECT_NEAR(ballistics::dropExpression(c.range, 0.0), c.drop, kRawTolerance);
        EXPECT_NEAR(ballistics::driftPolynomial(c.range), c.drift, kRawTolerance);
    }
}

TEST(Ballistics, EachZeroStepHasItsOwnCoefficient) {
    const double steps[] = {0.0482877, 0.0654448, 0.0954448, 0.128761, 0.165392,
                            0.215445,  0.265445,  0.315445,  0.377047, 0.467148};
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(100 * (index + 1));
        // Exact equality on doubles holds only while the coefficients are returned as written,
        // with no arithmetic on them.
        EXPECT_EQ(ballistics::zeroCoefficient(100 * (index + 1)), steps[index]);
    }
}

// Halfway goes up (150 takes 200), and values outside 100 to 1000 take the end step. INT_MAX is
// here because adding half a step before limiting it would overflow. Comparing coefficients
// identifies the step, since the ten are all different.
TEST(Ballistics, ZeroOffTheStepsTakesTheNearestStep) {
    struct Case {
        std::int32_t zero;
        std::int32_t step;
    };
    const Case cases[] = {
        {149, 100}, {150, 200},  {551, 600},     {949, 900},   {999, 1000},
        {0, 100},   {-300, 100}, {INT_MIN, 100}, {1001, 1000}, {INT_MAX, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zero);
        EXPECT_EQ(ballistics::zeroCoefficient(c.zero), ballistics::zeroCoefficient(c.step));
    }
}

// The coefficients don't cancel the drop exactly. At 500 the remainder 2.986843 is cut to 2, then
// scaled to 1; at 1000, -22.437069 becomes -22, then -21. At 100, -1 still scales away to 0.
TEST(Ballistics, ShotAtItsZeroRangeLandsLevelExceptAt500And1000) {
    for (std::int32_t zero = 100; zero <= 1000; zero += 100) {
        SCOPED_TRACE(zero);
        const std::int32_t expected = zero == 500 ? 1 : zero == 1000 ? -21 : 0;
        EXPECT_EQ(ballistics::verticalStages(zero, zero, 0).dy, expected);
    }
}

// Pairs such as 14.999 and 15 show that a bound belongs to the sector it opens. Angles aren't
// wrapped: -90 gives 0, although 270 gives -7.
TEST(Ballistics, EachWindSectorWeightsTheDriftFromItsLowerBound) {
    struct Case {
        double direction;
        std::int32_t x0;
        std::int32_t x1;
    };
    // x0 = 7 shows each factor apart: 0.25 -> 1, 0.5 -> 3, 0.75 -> 5, 0.9 -> 6.
    const Case cases[] = {
        {0, 7, 0},
        {14.999, 7, 0},
        {15, 7, 1},
        {29.999, 7, 1},
        {30, 7, 3},
        {45, 7, 5},
        {64.999, 7, 5},
        {65, 7, 6},
        {75, 7, 7},
        {90, 7, 7},
        {104.999, 7, 7},
        {105, 7, 6},
        {115, 7, 5},
        {135, 7, 3},
        {150, 7, 1},
        {164.999, 7, 1},
        {165, 7, 0},
        {180, 7, 0},
        {194.999, 7, 0},
        {195, 7, -1},
        {210, 7, -3},
        {225, 7, -5},
        {245, 7, -6},
        {254.999, 7, -6},
        {255, 7, -7},
        {284.999, 7, -7},
        {285, 7, -6},
        {295, 7, -5},
        {315, 7, -3},
        {330, 7, -1},
        {344.999, 7, -1},
        {345, 7, 0},
        {359, 7, 0},
        {360, 7, 0},
        {720, 7, 0},
        {-90, 7, 0},
        // A fraction is truncated toward zero on either side.
        {20, -7, -1},
        {200, -7, 1},
        // No wind: nothing to weight.
        {90, 0, 0},
        {270, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " degrees, x0 " << c.x0);
        EXPECT_EQ(ballistics::directionDrift(c.x0, c.direction), c.x1);
    }
}

// Windage is 0, so dx comes from wind alone. Range 1000 has a large drift, so a wrong nonzero
// weight would show at higher speeds instead of being truncated away.
TEST(Ballistics, NoSpeedNoDriftAndZeroSectorsNoDriftAtAnySpeed) {
    for (double direction = 0; direction < 360; direction += 1) {
        SCOPED_TRACE(direction);
        EXPECT_EQ(ballistics::horizontalStages(1000, 0, 0.0, direction).dx, 0);
    }
    for (double speed = 0; speed <= 40; speed += 1) {
        SCOPED_TRACE(speed);
        for (double direction : {0.0, 14.0, 165.0, 180.0, 194.0, 345.0, 359.0}) {
            EXPECT_EQ(ballistics::horizontalStages(1000, 0, speed, direction).x1, 0);
        }
    }
}

}  // namespace
