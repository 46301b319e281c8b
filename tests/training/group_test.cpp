// The group of the kept shots: offsets, the mean point of impact, the
// extreme spread and the clicks that centre the mean.
#include "training/group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/simulatorstate.h"
#include "tests/training/printers.h"

namespace {

using training::Clicks;
using training::LoggedShot;
using training::Offset;

constexpr double kTolerance = 1e-9;

TEST(Group, NoShotsGiveNothing) {
    const training::Group group = training::groupOf({});
    EXPECT_TRUE(group.shots.empty());
    EXPECT_EQ(group.meanDx, 0.0);
    EXPECT_EQ(group.meanDy, 0.0);
    EXPECT_EQ(group.extremeSpread, 0.0);
    EXPECT_EQ(group.correction, (Clicks{0, 0}));
}

TEST(Group, OneShotLowAndRight) {
    // (205, 150) at 100 m: offset (5, 10); 5 / 0.23875 = 20.942408376963 and
    // 10 / 0.23875 = 41.884816753927: Up 42, Left 21.
    const std::vector<LoggedShot> shots = {{205, 150, 100}};
    const training::Group group = training::groupOf(shots);
    ASSERT_EQ(group.shots.size(), 1u);
    EXPECT_EQ(group.shots[0].offset, (Offset{5, 10}));
    EXPECT_NEAR(group.shots[0].clicks.x, 20.942408376963, kTolerance);
    EXPECT_NEAR(group.shots[0].clicks.y, 41.884816753927, kTolerance);
    EXPECT_EQ(group.meanDx, 5.0);
    EXPECT_EQ(group.meanDy, 10.0);
    EXPECT_EQ(group.extremeSpread, 0.0);
    EXPECT_EQ(group.correction, (Clicks{42, -21}));
}

TEST(Group, ShotsAtThreeRangesEachInClicksAtItsOwn) {
    // (205, 150) at 100 m, (190, 140) at 500 m, (210, 120) at 1000 m:
    // offsets (5, 10), (-10, 0), (10, -20); mean (5/3, -10/3) pixels.
    // Clicks: (20.942408376963, 41.884816753927), (-8.376963350785, 0),
    // (4.188481675393, -8.376963350785); mean (5.584642233857, 11.169284467714):
    // Up 11, Left 6. Spread: the first and the last, (5, -30) apart,
    // sqrt(925) = 30.413812651491.
    const std::vector<LoggedShot> shots = {{205, 150, 100}, {190, 140, 500}, {210, 120, 1000}};
    const training::Group group = training::groupOf(shots);
    ASSERT_EQ(group.shots.size(), 3u);
    EXPECT_EQ(group.shots[1].offset, (Offset{-10, 0}));
    EXPECT_NEAR(group.shots[1].clicks.x, -8.376963350785, kTolerance);
    EXPECT_NEAR(group.shots[2].clicks.x, 4.188481675393, kTolerance);
    EXPECT_NEAR(group.shots[2].clicks.y, -8.376963350785, kTolerance);
    EXPECT_NEAR(group.meanDx, 5.0 / 3.0, kTolerance);
    EXPECT_NEAR(group.meanDy, -10.0 / 3.0, kTolerance);
    EXPECT_NEAR(group.meanClicks.x, 5.584642233857, kTolerance);
    EXPECT_NEAR(group.meanClicks.y, 11.169284467714, kTolerance);
    EXPECT_NEAR(group.extremeSpread, 30.413812651491, kTolerance);
    EXPECT_EQ(group.correction, (Clicks{11, -6}));
}

TEST(Group, SpreadIsTheWidestPairWhereverItIsInTheLog) {
    // (0, 0), (3, 4), (-6, -8) from the aim: the first two 5 apart, the last
    // two 15, the outer ones 10.
    const std::vector<LoggedShot> shots = {{200, 140, 300}, {203, 144, 300}, {194, 132, 300}};
    EXPECT_EQ(training::groupOf(shots).extremeSpread, 15.0);
}

TEST(Group, KeepsAShotAtViewXZero) {
    // The log keeps a shot that landed on the view's left edge (100 m,
    // windage -840: dx -200), and so does the group.
    CSimulatorState state;
    state.m_nWindage = -840;
    state.ComputeImpact(100.0);
    state.m_nWindage = 0;
    state.ComputeImpact(100.0);
    const std::vector<LoggedShot> shots = training::loggedShots(state);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].x, 0);
    EXPECT_EQ(shots[0].range, 100.0);
    const training::Group group = training::groupOf(shots);
    EXPECT_EQ(group.shots[0].offset, (Offset{-200, 0}));
    EXPECT_EQ(group.meanDx, -100.0);
    EXPECT_EQ(group.extremeSpread, 200.0);
    // -100 / 0.23875 = -418.848167539267 clicks: Right 419.
    EXPECT_EQ(group.correction, (Clicks{0, 419}));
}

TEST(LoggedShots, AreTheFilledSlotsOldestFirstWithTheirRanges) {
    CSimulatorState state;
    EXPECT_TRUE(training::loggedShots(state).empty());
    // Eleven shots: the first is dropped, the second is now the oldest.
    for (int shot = 0; shot < 11; ++shot) {
        state.m_nWindage = 40 * shot;
        state.ComputeImpact(100.0 + shot);
    }
    const std::vector<LoggedShot> shots = training::loggedShots(state);
    ASSERT_EQ(shots.size(), 10u);
    EXPECT_EQ(shots.front().range, 101.0);
    EXPECT_EQ(shots.back().range, 110.0);
    EXPECT_EQ(shots.front().x, state.m_aShotPos[0].x);
    EXPECT_EQ(shots.back().y, state.m_aShotPos[9].y);
}

TEST(WholeClicks, RoundHalvesAwayFromZero) {
    // The correction's rounding. Click offsets from whole pixels are seldom
    // exact halves, so the rule is shown on the values themselves.
    struct Case {
        double clicks;
        std::int32_t whole;
    };
    const Case cases[] = {{0.5, 1},      {-0.5, -1}, {2.5, 3},     {-2.5, -3},  {2.4999, 2},
                          {-2.4999, -2}, {0.0, 0},   {417.5, 418}, {-0.4999, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        EXPECT_EQ(training::wholeClicks(c.clicks), c.whole);
    }
}

}  // namespace

namespace {

using training::Situation;

// A situation: the New Situation it came after, the range and the wind.
Situation situation(std::uint64_t serial, double range, double speed = 0, double direction = 0) {
    return {serial, range, speed, direction};
}

TEST(SituationGroup, IsOverTheLatestSituationsShotsAmongThoseKept) {
    // Shots at 300 m (left and low) then at 500 m (right and high): the
    // group of the latest is the 500 m shots' alone, whatever the older
    // ones did.
    const std::vector<LoggedShot> shots = {
        {190, 150, 300}, {192, 152, 300}, {188, 148, 300}, {210, 130, 500}, {212, 132, 500},
    };
    struct Case {
        const char* name;
        std::vector<Situation> situations;  // of the newest shots, oldest first
        std::vector<std::size_t> latest;    // the shots the figures are over
        std::size_t situationsKept;
    };
    const Case cases[] = {
        {"one situation",
         {situation(0, 300), situation(0, 300), situation(0, 300), situation(0, 300),
          situation(0, 300)},
         {0, 1, 2, 3, 4},
         1},
        {"a new situation before the fourth",
         {situation(0, 300), situation(0, 300), situation(0, 300), situation(1, 500),
          situation(1, 500)},
         {3, 4},
         2},
        // The Wind dialog changes the wind within a situation: another one.
        {"the wind changed before the last",
         {situation(0, 300), situation(0, 300), situation(0, 300), situation(1, 500, 10, 90),
          situation(1, 500, 12, 90)},
         {4},
         3},
        // The same range and wind again after a change is the same situation.
        {"the wind changed and changed back",
         {situation(0, 300), situation(0, 300, 5, 90), situation(0, 300), situation(0, 300, 5, 90),
          situation(0, 300)},
         {0, 2, 4},
         2},
        // The same range and wind after a New Situation are another one.
        {"the same range drawn again",
         {situation(0, 300), situation(0, 300), situation(1, 300), situation(1, 300),
          situation(1, 300)},
         {2, 3, 4},
         2},
        // Shots older than the situations known count as one of their own.
        {"the oldest unknown",
         {situation(4, 300), situation(5, 500), situation(5, 500)},
         {3, 4},
         3},
        {"none known", {}, {0, 1, 2, 3, 4}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const training::Group group = training::situationGroupOf(shots, c.situations);
        std::vector<LoggedShot> latest;
        for (const std::size_t index : c.latest) {
            latest.push_back(shots[index]);
        }
        const training::Group expected = training::groupOf(latest);
        ASSERT_EQ(group.shots.size(), expected.shots.size());
        for (std::size_t index = 0; index < group.shots.size(); ++index) {
            EXPECT_EQ(group.shots[index].offset, expected.shots[index].offset);
        }
        EXPECT_EQ(group.meanDx, expected.meanDx);
        EXPECT_EQ(group.meanDy, expected.meanDy);
        EXPECT_EQ(group.extremeSpread, expected.extremeSpread);
        EXPECT_EQ(group.correction, expected.correction);
        EXPECT_EQ(group.kept, shots.size());
        EXPECT_EQ(group.situations, c.situationsKept);
    }
}

TEST(SituationGroup, OfTheTwoLatestShotsAt500) {
    // (10, -10) and (12, -8) at 500 m: mean (11, -9) px, at 1.19375 px a
    // click (9.21 right, 7.54 high) clicks; spread sqrt(8) = 2.83. A group
    // high and right wants Down 8 and Left 9.
    const std::vector<LoggedShot> shots = {{190, 150, 300}, {210, 130, 500}, {212, 132, 500}};
    const std::vector<Situation> situations = {situation(0, 300), situation(1, 500),
                                               situation(1, 500)};
    const training::Group group = training::situationGroupOf(shots, situations);
    EXPECT_EQ(group.shots.size(), 2u);
    EXPECT_NEAR(group.meanDx, 11.0, kTolerance);
    EXPECT_NEAR(group.meanDy, -9.0, kTolerance);
    EXPECT_NEAR(group.extremeSpread, std::sqrt(8.0), kTolerance);
    EXPECT_EQ(group.correction, (Clicks{-8, -9}));
}

TEST(SituationGroup, NoShotsGiveNothing) {
    const training::Group group = training::situationGroupOf({}, {});
    EXPECT_TRUE(group.shots.empty());
    EXPECT_EQ(group.kept, 0u);
}

}  // namespace
