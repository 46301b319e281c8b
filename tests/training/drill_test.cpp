// Scoring a range estimate against the true range, and the running tally.
#include "training/drill.h"

#include <gtest/gtest.h>

namespace {

using training::RangeScore;

// The error is the estimate minus the true range, so a short estimate scores negative and the band
// has to hold on both sides. Each edge is paired with the next whole metre beyond it.
TEST(ScoreEstimate, ErrorPerCentAndTheTenPerCentBand) {
    struct Case {
        std::int32_t estimate;
        double trueRange;
        std::int32_t error;
        double percent;
        bool within;
    };
    const Case cases[] = {
        {500, 500, 0, 0.0, true},
        {550, 500, 50, 10.0, true},  // exactly 10 % over: within
        {551, 500, 51, 10.2, false},
        {450, 500, -50, -10.0, true},  // exactly 10 % under: within
        {449, 500, -51, -10.2, false},
        {107, 100, 7, 7.0, true},  // a whole per cent comes out whole
        {110, 100, 10, 10.0, true},
        {111, 100, 11, 11.0, false},
        {300, 333, -33, -9.909909909909910, true},  // 330 <= 333
        {366, 333, 33, 9.909909909909910, true},
        {367, 333, 34, 10.210210210210210, false},  // 340 > 333
        {1000, 100, 900, 900.0, false},
        {100, 1000, -900, -90.0, false},
        {900, 1000, -100, -10.0, true},
        {550, 500.9, 50, 10.0, true},  // the range's fraction is discarded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.estimate << " for " << c.trueRange);
        const RangeScore score = training::scoreEstimate(c.estimate, c.trueRange);
        EXPECT_EQ(score.estimate, c.estimate);
        // The range is cut to a whole number before the error is taken: 500.9 becomes 500, so 550
        // is 50 over. Against 500.9 itself it would be 49.1 over, about 9.8 %.
        EXPECT_EQ(score.trueRange, static_cast<std::int32_t>(c.trueRange));
        EXPECT_EQ(score.error, c.error);
        EXPECT_NEAR(score.percentError, c.percent, 1e-12);
        EXPECT_EQ(score.withinTenPercent, c.within);
    }
    // Whole per cents are exact, not a hair off.
    EXPECT_EQ(training::scoreEstimate(107, 100).percentError, 7.0);
    EXPECT_EQ(training::scoreEstimate(550, 500).percentError, 10.0);
}

// The true range is the divisor of the per cent, so zero needs its own path. The per cent then
// reads 0.0 like a perfect estimate, and the false band flag is what tells the two apart.
TEST(ScoreEstimate, ATrueRangeBelowOneMetreScoresNoPerCent) {
    const RangeScore score = training::scoreEstimate(500, 0.0);
    EXPECT_EQ(score.error, 500);
    EXPECT_EQ(score.percentError, 0.0);
    EXPECT_FALSE(score.withinTenPercent);
}

TEST(DrillTally, CountsShotsHitsAndDrillShots) {
    training::DrillTally tally;
    EXPECT_EQ(tally.shots(), 0);
    // Both averages are optional: with nothing counted they are empty instead of dividing by zero.
    EXPECT_FALSE(tally.hitRate().has_value());
    EXPECT_FALSE(tally.meanAbsolutePercentError().has_value());

    tally.addShot(true);                                        // no estimate
    tally.addShot(false, training::scoreEstimate(550, 500));    // +10 %
    tally.addShot(true, training::scoreEstimate(400, 500));     // -20 %
    tally.addShot(false, training::scoreEstimate(1000, 1000));  // 0 %
    EXPECT_EQ(tally.shots(), 4);
    EXPECT_EQ(tally.hits(), 2);
    EXPECT_EQ(tally.drillShots(), 3);
    // The shots at +10 % and 0 % count, the one at -20 % does not. Whether a shot hit plays no
    // part: both of these missed.
    EXPECT_EQ(tally.withinTenPercent(), 2);
    ASSERT_TRUE(tally.hitRate().has_value());
    EXPECT_EQ(*tally.hitRate(), 0.5);
    ASSERT_TRUE(tally.meanAbsolutePercentError().has_value());
    // The signs must be dropped before averaging, or the errors would partly cancel to -10 / 3.
    // The divisor is the three drill shots, not all four, which would give 7.5.
    EXPECT_EQ(*tally.meanAbsolutePercentError(), 10.0);  // (10 + 20 + 0) / 3
}

TEST(DrillTally, ShotsWithoutEstimatesHaveNoMeanError) {
    training::DrillTally tally;
    tally.addShot(false);
    tally.addShot(false);
    tally.addShot(true);
    EXPECT_EQ(tally.drillShots(), 0);
    EXPECT_FALSE(tally.meanAbsolutePercentError().has_value());
    // The hit rate still divides by every shot, with or without an estimate: one hit in three.
    EXPECT_NEAR(*tally.hitRate(), 1.0 / 3.0, 1e-15);
}

}  // namespace
