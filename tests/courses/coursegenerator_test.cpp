// The course generator: the committed problems of fixed seeds (a change of the
// engine, the reduction or the order of the draws fails here), the reduction
// itself, and the bounds every generated problem keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "courses/coursecode.h"
#include "courses/coursegenerator.h"
#include "tests/courses/printers.h"

using namespace courses;

namespace {

using P = TargetPicture;

TEST(CourseGenerator, FixedSeedsGiveTheirCommittedProblems) {
    // Worked out from the format's rules alone, by a separate implementation
    // of the Mersenne Twister and the reduction, not by this code.
    struct Case {
        GeneratorSettings settings;
        std::vector<Problem> expected;
    };
    const Case cases[] = {
        {{0, 10, 70, {}},
         {{754, 5, 240, P::SoldierStanding, {}},
          {830, 26, 217, P::SoldierStanding, {}},
          {333, 4, 39, P::SoldierKneeling, {}},
          {783, 6, 194, P::SoldierStanding, {}},
          {663, 7, 254, P::SoldierKneeling, {}},
          {415, 9, 69, P::SoldierKneeling, {}},
          {649, 8, 240, P::SoldierStanding, {}},
          {235, 24, 71, P::Hostage, {}},
          {206, 30, 169, P::SoldierStanding, {}},
          {652, 27, 151, P::SoldierKneeling, {}}}},
        {{1, 10, 70, {}},
         {{690, 12, 248, P::SoldierStanding, {}},
          {712, 5, 359, P::SoldierKneeling, {}},
          {738, 12, 143, P::SoldierStanding, {}},
          {456, 9, 2, P::SoldierKneeling, {}},
          {726, 2, 124, P::SoldierStanding, {}},
          {686, 11, 269, P::SoldierKneeling, {}},
          {287, 7, 303, P::SoldierStanding, {}},
          {213, 0, 110, P::SoldierStanding, {}},
          {267, 19, 285, P::Hostage, {}},
          {522, 0, 84, P::SoldierStanding, {}}}},
        // All near, with a time limit for every problem.
        {{20240611, 12, 100, 45},
         {{564, 8, 285, P::SoldierKneeling, 45},
          {357, 10, 46, P::SoldierKneeling, 45},
          {379, 4, 176, P::SoldierKneeling, 45},
          {277, 8, 279, P::Hostage, 45},
          {669, 8, 145, P::SoldierStanding, 45},
          {699, 0, 191, P::SoldierStanding, 45},
          {467, 4, 1, P::SoldierKneeling, 45},
          {557, 4, 189, P::SoldierKneeling, 45},
          {335, 13, 25, P::SoldierKneeling, 45},
          {491, 12, 56, P::SoldierStanding, 45},
          {606, 4, 64, P::SoldierKneeling, 45},
          {558, 14, 354, P::SoldierStanding, 45}}},
        // The example of docs/course-format.md.
        {{123456789, 5, 70, 60},
         {{517, 2, 97, P::SoldierKneeling, 60},
          {808, 24, 346, P::SoldierKneeling, 60},
          {532, 13, 196, P::SoldierKneeling, 60},
          {691, 30, 284, P::SoldierKneeling, 60},
          {402, 11, 263, P::SoldierKneeling, 60}}},
        // All far, from the largest seed.
        {{4294967295u, 10, 0, {}},
         {{662, 28, 159, P::SoldierKneeling, {}},
          {852, 18, 249, P::SoldierKneeling, {}},
          {735, 0, 323, P::SoldierStanding, {}},
          {429, 7, 190, P::SoldierStanding, {}},
          {674, 17, 357, P::SoldierStanding, {}},
          {925, 20, 172, P::SoldierKneeling, {}},
          {867, 5, 241, P::SoldierKneeling, {}},
          {288, 19, 27, P::Hostage, {}},
          {701, 1, 123, P::SoldierStanding, {}},
          {124, 4, 5, P::SoldierKneeling, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.settings));
        EXPECT_EQ(generateProblems(c.settings), c.expected);
    }
}

// The user's manual runs a course from this code as its example, saying what
// it shows: five problems of a minute each, from 270 to 809 m, at all three
// pictures.
TEST(CourseGenerator, TheManualsExampleCodeDrawsWhatTheManualSays) {
    const std::optional<GeneratorSettings> settings = readCourseCode("QC1-000BK6G-005-070-T0060-3");
    ASSERT_TRUE(settings);
    const std::vector<Problem> problems = generateProblems(*settings);
    ASSERT_EQ(problems.size(), 5u);
    std::set<TargetPicture> pictures;
    int nearest = 1000;
    int farthest = 100;
    for (const Problem& problem : problems) {
        pictures.insert(problem.picture);
        nearest = std::min(nearest, problem.range);
        farthest = std::max(farthest, problem.range);
        EXPECT_EQ(problem.timeLimitSeconds, 60);
    }
    EXPECT_EQ(pictures, (std::set{P::SoldierStanding, P::SoldierKneeling, P::Hostage}));
    EXPECT_EQ(nearest, 270);
    EXPECT_EQ(farthest, 809);
}

TEST(CourseGenerator, FewerProblemsAreTheFirstOfMore) {
    // Each problem's draws follow the last one's: a count only cuts the list.
    const std::vector<Problem> ten = generateProblems({99, 10, 50, {}});
    const std::vector<Problem> four = generateProblems({99, 4, 50, {}});
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(four, std::vector<Problem>(ten.begin(), ten.begin() + 4));
}

TEST(CourseGenerator, ReductionThrowsAwayTheDrawsThatWouldBiasIt) {
    // For n = 3 x 2^30, 2^32 mod n is 2^30: raw draws from 3 x 2^30 on are
    // drawn again, the rest taken mod n. Seed 7's third, sixth and ninth raw
    // draws lie in that top quarter.
    std::mt19937 raw(7);
    std::vector<std::uint32_t> raws;
    for (int i = 0; i < 12; ++i) raws.push_back(static_cast<std::uint32_t>(raw()));
    ASSERT_GE(raws[2], 3u << 30);
    ASSERT_GE(raws[5], 3u << 30);
    ASSERT_GE(raws[8], 3u << 30);

    CourseDraws draws(7);
    const std::vector<std::uint32_t> expected = {raws[0], raws[1], raws[3], raws[4],
                                                 raws[6], raws[7], raws[9], raws[10]};
    for (const std::uint32_t value : expected) {
        EXPECT_EQ(draws.draw(3u << 30), value);
    }
}

TEST(CourseGenerator, ReductionTakesEveryDrawWhenNDividesTwoToThe32) {
    std::mt19937 raw(11);
    CourseDraws draws(11);
    for (int i = 0; i < 1000; ++i) {
        const auto value = static_cast<std::uint32_t>(raw());
        const std::uint32_t n = i % 2 == 0 ? 2u : 1u << 31;
        ASSERT_EQ(draws.draw(n), value % n) << "draw " << i;
    }
    EXPECT_EQ(draws.draw(0), 0u);  // takes no draw
    EXPECT_EQ(draws.draw(1), 0u);  // takes one, as every n from 1 does
    raw();
    EXPECT_EQ(draws.draw(1u << 31), static_cast<std::uint32_t>(raw()) % (1u << 31));
}

TEST(CourseGenerator, EveryProblemKeepsItsKindsBounds) {
    // Near problems are 200 to 800 m with 0 to 15 MPH, far ones 100 to 1000 m
    // with 0 to 30 MPH; the hostage scene only below 300 m.
    int hostages = 0;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        for (const int near : {0, 100}) {
            for (const Problem& problem : generateProblems({seed, 100, near, {}})) {
                SCOPED_TRACE(testing::PrintToString(problem));
                const int lowest = near ? 200 : 100;
                const int highest = near ? 800 : 1000;
                const int strongest = near ? 15 : 30;
                ASSERT_GE(problem.range, lowest);
                ASSERT_LE(problem.range, highest);
                ASSERT_GE(problem.windSpeed, 0);
                ASSERT_LE(problem.windSpeed, strongest);
                ASSERT_GE(problem.windDirection, 0);
                ASSERT_LE(problem.windDirection, 359);
                if (problem.picture == TargetPicture::Hostage) {
                    ASSERT_LT(problem.range, 300);
                    ++hostages;
                }
                ASSERT_FALSE(problemFault(problem, 1));
            }
        }
    }
    EXPECT_GT(hostages, 0);
}

TEST(CourseGenerator, ReachesEveryValueOfEachDecision) {
    // 30 000 far problems: every range from 100 to 1000, every wind from 0 to
    // 30 and every direction, and both ends; a reduction that is off by one
    // misses an end.
    std::vector<int> ranges(1001), winds(31), directions(360);
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        for (const Problem& problem : generateProblems({seed, 100, 0, {}})) {
            ++ranges[static_cast<std::size_t>(problem.range)];
            ++winds[static_cast<std::size_t>(problem.windSpeed)];
            ++directions[static_cast<std::size_t>(problem.windDirection)];
        }
    }
    for (int range = 100; range <= 1000; ++range) EXPECT_GT(ranges[range], 0) << range << " m";
    for (int wind = 0; wind <= 30; ++wind) EXPECT_GT(winds[wind], 0) << wind << " MPH";
    for (int direction = 0; direction < 360; ++direction) {
        EXPECT_GT(directions[direction], 0) << direction << " degrees";
    }
}

TEST(CourseGenerator, RefusesSettingsOutOfBounds) {
    EXPECT_TRUE(generateProblems({1, 0, 70, {}}).empty());
    EXPECT_TRUE(generateProblems({1, 101, 70, {}}).empty());
    EXPECT_TRUE(generateProblems({1, 10, 101, {}}).empty());
    EXPECT_TRUE(generateProblems({1, 10, 70, 0}).empty());
    EXPECT_EQ(generateProblems({1, 100, 70, 3600}).size(), 100u);
}

}  // namespace
