// The weak-spot course: the weights the manual gives, worked by hand; the
// weakest band's share; the problems' bounds and draws; too little history.
#include "courses/weakspots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "courses/coursefile.h"
#include "tests/courses/printers.h"

namespace {

using courses::WeakSpotFigures;
using courses::WeakSpotPlan;
using courses::WeakSpotSettings;
using P = TargetPicture;

constexpr int kBandFroms[] = {100, 200, 300, 400, 500, 600, 700, 800, 900};

int bandEnd(int from) { return from == 900 ? 1000 : from + 99; }

// A band's figures at one picture.
WeakSpotFigures figures(int from, P picture, int shots, int hits, int estimates = 0,
                        double percent = 0.0) {
    return {from, bandEnd(from), picture, shots, hits, estimates, percent};
}

// Every band shot `shots` times at the standing soldier with `hits` hits and
// estimates 4 % off, but band `weak`, hit `weakHits` times and judged 12 % off.
std::vector<WeakSpotFigures> oneWeakBand(int weak, int shots = 20, int hits = 18,
                                         int weakHits = 6) {
    std::vector<WeakSpotFigures> rows;
    for (const int from : kBandFroms) {
        rows.push_back(from == weak ? figures(from, P::SoldierStanding, shots, weakHits, 10, 12.0)
                                    : figures(from, P::SoldierStanding, shots, hits, 10, 4.0));
    }
    return rows;
}

int problemsIn(const WeakSpotPlan& plan, int from) {
    return static_cast<int>(std::count_if(
        plan.problems.begin(), plan.problems.end(),
        [from](const courses::Problem& p) { return p.range >= from && p.range <= bandEnd(from); }));
}

TEST(WeakSpots, WeighsTheBandsAsTheManualSays) {
    // The manual's example: eight bands of 20 shots, seven of them with 18
    // hits and estimates 4 % off (weakness 0.1 + 4/20 = 0.3), 700 m with 6
    // hits and 12 % (0.7 + 0.6 = 1.3), and 900 m with only 2 shots, which
    // weighs as the mean of the others ((7 x 0.3 + 1.3) / 8 = 0.425).
    std::vector<WeakSpotFigures> rows = oneWeakBand(700);
    rows.back() = figures(900, P::SoldierStanding, 2, 0);
    std::string why;
    const std::optional<WeakSpotPlan> plan = courses::planWeakSpots(rows, {5, 10, {}}, &why);
    ASSERT_TRUE(plan) << why;
    ASSERT_EQ(plan->bands.size(), 9U);
    EXPECT_EQ(plan->bands[plan->weakest].from, 700);
    // 10 problems by the weights 0.55 (seven), 1.55 and 0.675 of 6.075:
    // 0.905 each, 2.55 and 1.11, so one each, 2 and 1 by the largest
    // remainders; then 700 m is raised to 3 (twice a ninth of 10, rounded
    // up), the problem taken from 100 m, the first of the least weak bands
    // with the most problems.
    const int expected[] = {0, 1, 1, 1, 1, 1, 3, 1, 1};
    for (std::size_t index = 0; index < plan->bands.size(); ++index) {
        const courses::WeakSpotBand& band = plan->bands[index];
        SCOPED_TRACE(band.from);
        EXPECT_EQ(band.from, kBandFroms[index]);
        EXPECT_EQ(band.counted, band.from != 900);
        const double weakness = band.from == 700 ? 1.3 : band.from == 900 ? 0.425 : 0.3;
        EXPECT_NEAR(band.weakness, weakness, 1e-12);
        EXPECT_NEAR(band.weight, weakness + 0.25, 1e-12);
        EXPECT_EQ(band.problems, expected[index]);
        EXPECT_EQ(problemsIn(*plan, band.from), expected[index]);
    }
    EXPECT_EQ(plan->problems.size(), 10U);
}

TEST(WeakSpots, TheWeakBandHasAtLeastTwiceTheUniformShare) {
    // One band weak, the others good, at every place and for many seeds;
    // a uniform draw over the nine bands gives each a ninth.
    for (const int weak : kBandFroms) {
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            SCOPED_TRACE(::testing::Message() << "weak " << weak << ", seed " << seed);
            const std::optional<WeakSpotPlan> plan =
                courses::planWeakSpots(oneWeakBand(weak), {seed, 10, {}});
            ASSERT_TRUE(plan);
            EXPECT_EQ(plan->bands[plan->weakest].from, weak);
            const double share = problemsIn(*plan, weak) / 10.0;
            EXPECT_GE(share, 2.0 / 9.0);
        }
    }
    // Even when its weakness is slight and every band counts alike.
    const std::optional<WeakSpotPlan> slight =
        courses::planWeakSpots(oneWeakBand(400, 20, 18, 17), {1, 10, {}});
    ASSERT_TRUE(slight);
    EXPECT_GE(problemsIn(*slight, 400), 3);
}

TEST(WeakSpots, AMissedBandAndAMisjudgedBandBothWeighMore) {
    // 300 m hit every time but judged 20 % off; 600 m judged well but
    // missed half; the rest hit and judged well.
    std::vector<WeakSpotFigures> rows;
    for (const int from : kBandFroms) {
        rows.push_back(figures(from, P::SoldierKneeling, 10, 10, 10, 1.0));
    }
    rows[2] = figures(300, P::SoldierKneeling, 10, 10, 10, 20.0);
    rows[5] = figures(600, P::SoldierKneeling, 10, 5, 10, 1.0);
    const std::optional<WeakSpotPlan> plan = courses::planWeakSpots(rows, {9, 10, {}});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->bands[plan->weakest].from, 300);  // 1.0 against 0.55
    EXPECT_GT(plan->bands[5].problems, plan->bands[0].problems);
    EXPECT_GE(plan->bands[2].problems, 3);
}

TEST(WeakSpots, DrawsProblemsWithinTheirBandsAndTheCoursesBounds) {
    const std::optional<WeakSpotPlan> plan = courses::planWeakSpots(oneWeakBand(200), {77, 10, {}});
    ASSERT_TRUE(plan);
    const courses::Course course{courses::weakSpotCourseName("2024-05-01"), plan->problems};
    EXPECT_EQ(course.name, "Weak spots of 2024-05-01");
    EXPECT_FALSE(courses::courseFault(course)) << *courses::courseFault(course);
    for (const courses::Problem& problem : plan->problems) {
        EXPECT_FALSE(problem.timeLimitSeconds.has_value());
        if (problem.picture == P::Hostage) {
            EXPECT_LT(problem.range, 300);
        }
    }
    // The same figures and seed, the same course; another seed, another.
    EXPECT_EQ(courses::planWeakSpots(oneWeakBand(200), {77, 10, {}})->problems, plan->problems);
    EXPECT_NE(courses::planWeakSpots(oneWeakBand(200), {78, 10, {}})->problems, plan->problems);
    // A time limit, when chosen, is every problem's.
    const std::optional<WeakSpotPlan> timed =
        courses::planWeakSpots(oneWeakBand(200), {77, 10, 45});
    ASSERT_TRUE(timed);
    for (const courses::Problem& problem : timed->problems) {
        EXPECT_EQ(problem.timeLimitSeconds, 45);
    }
    // As a listed course file, read back the same.
    const courses::CourseFile file{course.name, course.problems};
    const std::optional<std::string> text = courses::writeCourseFile(file);
    ASSERT_TRUE(text);
    EXPECT_EQ(courses::readCourseFile(*text), file);
}

TEST(WeakSpots, AWeakPictureComesUpMoreOftenInItsBand) {
    // At 200 m the hostage scene was never hit while both soldiers always
    // were: of the problems there, the hostage scene weighs 1.25 against
    // 0.25 each (five sevenths) where it can come up (below 300 m).
    std::vector<WeakSpotFigures> rows = oneWeakBand(200, 20, 18, 18);
    rows[1] = figures(200, P::SoldierStanding, 10, 10);
    rows.push_back(figures(200, P::SoldierKneeling, 10, 10));
    rows.push_back(figures(200, P::Hostage, 10, 0));
    int hostage = 0;
    int all = 0;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        const std::optional<WeakSpotPlan> plan = courses::planWeakSpots(rows, {seed, 10, {}});
        ASSERT_TRUE(plan);
        for (const courses::Problem& problem : plan->problems) {
            if (problem.range >= 200 && problem.range <= 299) {
                ++all;
                hostage += problem.picture == P::Hostage ? 1 : 0;
            }
        }
    }
    ASSERT_GT(all, 300);
    EXPECT_NEAR(static_cast<double>(hostage) / all, 5.0 / 7.0, 0.05);
}

TEST(WeakSpots, TooLittleHistoryIsTold) {
    struct Case {
        std::vector<WeakSpotFigures> rows;
        bool enough;
        const char* why;
    };
    const Case cases[] = {
        {{},
         false,
         "it needs at least 5 shots in each of 3 bands of the range, and 0 bands have them"},
        {{figures(100, P::SoldierStanding, 50, 10)},
         false,
         "it needs at least 5 shots in each of 3 bands of the range, and 1 band has them"},
        {{figures(100, P::SoldierStanding, 5, 1), figures(400, P::SoldierKneeling, 9, 9),
          figures(800, P::SoldierStanding, 4, 0)},
         false,
         "it needs at least 5 shots in each of 3 bands of the range, and 2 bands have them"},
        // Shots of two pictures add up in their band.
        {{figures(100, P::SoldierStanding, 5, 1), figures(400, P::SoldierKneeling, 9, 9),
          figures(800, P::SoldierStanding, 4, 0), figures(800, P::SoldierKneeling, 1, 1)},
         true,
         ""},
    };
    for (const Case& c : cases) {
        std::string why;
        const std::optional<WeakSpotPlan> plan = courses::planWeakSpots(c.rows, {1, 10, {}}, &why);
        EXPECT_EQ(plan.has_value(), c.enough);
        EXPECT_EQ(why, c.why);
    }
    // Settings beyond a course's bounds are refused too.
    std::string why;
    EXPECT_FALSE(courses::planWeakSpots(oneWeakBand(300), {1, 0, {}}, &why));
    EXPECT_NE(why.find("count"), std::string::npos) << why;
    EXPECT_FALSE(courses::planWeakSpots(oneWeakBand(300), {1, 10, 0}, &why));
}

}  // namespace
