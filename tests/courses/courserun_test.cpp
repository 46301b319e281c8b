// A course run: the phases from the first problem to the score sheet, the
// time limit (the shot just inside it, the shot just past it, time up while
// a dialog held it), estimates, and what each phase refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "courses/courserun.h"
#include "tests/courses/printers.h"

using namespace courses;

namespace {

using namespace std::chrono_literals;
using Phase = CourseRun::Phase;

// A run on a clock the test moves by hand.
class CourseRunTest : public testing::Test {
protected:
    CourseRun makeRun(Course course) {
        return CourseRun(std::move(course), [this] { return m_now; });
    }
    void wait(std::chrono::milliseconds time) { m_now += time; }

    const Course m_course{"Drill",
                          {{250, 5, 90, TargetPicture::Hostage, 30},
                           {620, 12, 270, TargetPicture::SoldierStanding, {}},
                           {900, 20, 45, TargetPicture::SoldierKneeling, 10}}};

private:
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(100)};
};

TEST_F(CourseRunTest, RunsEveryProblemInOrderToTheEnd) {
    CourseRun run = makeRun(m_course);
    EXPECT_EQ(run.phase(), Phase::Ready);
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.phase(), Phase::Aiming);
    EXPECT_EQ(run.problemIndex(), 0);
    EXPECT_EQ(run.currentProblem(), m_course.problems[0]);
    EXPECT_FALSE(run.isLastProblem());

    wait(4200ms);
    ASSERT_TRUE(run.recordShot(true, {3, -2}));
    EXPECT_EQ(run.phase(), Phase::Shown);
    EXPECT_EQ(run.problemIndex(), 0);  // its impact view stays until the next problem
    wait(60s);                         // looking at the impact is not the next problem's time
    ASSERT_TRUE(run.nextProblem());
    EXPECT_EQ(run.phase(), Phase::Aiming);
    EXPECT_EQ(run.currentProblem(), m_course.problems[1]);

    wait(12s);
    ASSERT_TRUE(run.recordShot(false, {-40, 17}));
    ASSERT_TRUE(run.nextProblem());
    EXPECT_TRUE(run.isLastProblem());
    wait(9999ms);
    ASSERT_TRUE(run.recordShot(true, {0, 0}));
    ASSERT_TRUE(run.nextProblem());
    EXPECT_EQ(run.phase(), Phase::Finished);

    const std::vector<ProblemResult> expected = {
        {m_course.problems[0], true, false, {}, Point{3, -2}, 4200ms},
        {m_course.problems[1], false, false, {}, Point{-40, 17}, 12000ms},
        {m_course.problems[2], true, false, {}, Point{0, 0}, 9999ms},
    };
    EXPECT_EQ(run.results(), expected);
    EXPECT_TRUE(run.scoreSheet().complete());
}

TEST_F(CourseRunTest, TheLimitsLastInstantIsAlreadyOutOfTime) {
    struct Case {
        std::chrono::milliseconds shotAfter;
        bool counted;
    };
    const Case cases[] = {{0ms, true}, {29999ms, true}, {30000ms, false}, {95000ms, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shotAfter.count());
        CourseRun run = makeRun(m_course);
        run.start();
        wait(c.shotAfter);
        // A shot that comes in after the limit, before the app's timer said
        // so, is out of time all the same.
        ASSERT_TRUE(run.recordShot(true, {1, 1}));
        const ProblemResult& result = run.results().back();
        EXPECT_EQ(result.hit, c.counted);
        EXPECT_EQ(result.outOfTime, !c.counted);
        EXPECT_EQ(result.impact.has_value(), c.counted);
        EXPECT_EQ(result.timeTaken, c.counted ? c.shotAfter : 30000ms);
        EXPECT_EQ(run.phase(), Phase::Shown);
    }
}

TEST_F(CourseRunTest, TimeUpEndsTheProblemAsAMissAtTheLimit) {
    CourseRun run = makeRun(m_course);
    run.start();
    EXPECT_EQ(run.timeLeft(), 30000ms);
    wait(29500ms);
    EXPECT_EQ(run.timeLeft(), 500ms);
    EXPECT_FALSE(run.timeUp());  // the app's timer fired early: nothing happens
    EXPECT_EQ(run.phase(), Phase::Aiming);

    // A dialog was open when the time ran out; the app calls timeUp() when it
    // closes, 20 s later. The problem took its limit, not the dialog's time.
    wait(20500ms);
    EXPECT_EQ(run.timeLeft(), 0ms);
    ASSERT_TRUE(run.timeUp());
    EXPECT_EQ(run.phase(), Phase::Shown);
    EXPECT_EQ(run.results().back(),
              (ProblemResult{m_course.problems[0], false, true, {}, {}, 30000ms}));
    EXPECT_FALSE(run.timeUp());
    EXPECT_FALSE(run.recordShot(true, {0, 0}));  // Fire is off until the next problem
    EXPECT_EQ(run.timeLeft(), std::nullopt);
}

TEST_F(CourseRunTest, AProblemWithoutALimitNeverRunsOutOfTime) {
    CourseRun run = makeRun(m_course);
    run.start();
    run.recordShot(true, {0, 0});
    run.nextProblem();
    EXPECT_EQ(run.timeLeft(), std::nullopt);
    wait(std::chrono::hours(5));
    EXPECT_FALSE(run.timeUp());
    ASSERT_TRUE(run.recordShot(true, {2, 2}));
    EXPECT_TRUE(run.results().back().hit);
    EXPECT_EQ(run.results().back().timeTaken, std::chrono::hours(5));
}

TEST_F(CourseRunTest, TakesTheEstimateBeforeOrAfterTheShot) {
    CourseRun run = makeRun(m_course);
    EXPECT_FALSE(run.setEstimate(300));  // not started
    run.start();
    EXPECT_TRUE(run.setEstimate(300));
    EXPECT_TRUE(run.setEstimate(275));  // the last estimate counts
    EXPECT_FALSE(run.setEstimate(0));
    EXPECT_FALSE(run.setEstimate(CourseRun::kMaxEstimate + 1));
    run.recordShot(true, {0, 0});
    EXPECT_EQ(run.results().back().estimate, 275);

    run.nextProblem();
    run.recordShot(false, {5, 5});
    EXPECT_EQ(run.results().back().estimate, std::nullopt);  // not carried over
    EXPECT_TRUE(run.setEstimate(CourseRun::kMaxEstimate));   // asked for after the shot
    EXPECT_EQ(run.results().back().estimate, CourseRun::kMaxEstimate);

    run.nextProblem();
    EXPECT_TRUE(run.setEstimate(850));
    wait(10s);
    run.timeUp();
    EXPECT_EQ(run.results().back().estimate, 850);  // out of time, still estimated
    run.nextProblem();
    EXPECT_EQ(run.phase(), Phase::Finished);
    EXPECT_FALSE(run.setEstimate(500));
    EXPECT_EQ(run.results().back().estimate, 850);
}

TEST_F(CourseRunTest, EachPhaseRefusesWhatDoesNotBelongToIt) {
    CourseRun run = makeRun(m_course);
    EXPECT_FALSE(run.recordShot(true, {0, 0}));
    EXPECT_FALSE(run.nextProblem());
    EXPECT_FALSE(run.timeUp());
    EXPECT_EQ(run.timeLeft(), std::nullopt);
    EXPECT_EQ(run.phase(), Phase::Ready);

    run.start();
    EXPECT_FALSE(run.start());
    EXPECT_FALSE(run.nextProblem());  // no Next Problem before the shot
    run.recordShot(true, {0, 0});
    EXPECT_FALSE(run.recordShot(true, {9, 9}));  // one shot per problem
    EXPECT_EQ(run.results().size(), 1u);
    EXPECT_EQ(run.phase(), Phase::Shown);

    EXPECT_FALSE(CourseRun(Course{"Empty", {}}).start());
}

TEST_F(CourseRunTest, StopKeepsTheProblemsEndedSoFar) {
    struct Case {
        const char* name;
        int shots;            // problems shot before the stop
        bool stopWhileShown;  // stopped looking at the last impact, or aiming at the next
        std::size_t results;
    };
    const Case cases[] = {
        {"before the first shot", 0, false, 0},
        {"looking at the first impact", 1, true, 1},
        {"aiming at the second problem", 1, false, 1},
        {"looking at the last impact", 3, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseRun run = makeRun(m_course);
        run.start();
        for (int shot = 0; shot < c.shots; ++shot) {
            run.setEstimate(500);
            run.recordShot(true, {0, 0});
            if (shot + 1 < c.shots || !c.stopWhileShown) run.nextProblem();
        }
        if (!c.stopWhileShown) run.setEstimate(400);  // lost with the unshot problem
        run.stop();
        EXPECT_EQ(run.phase(), Phase::Stopped);
        EXPECT_EQ(run.results().size(), c.results);
        EXPECT_FALSE(run.recordShot(true, {0, 0}));
        EXPECT_FALSE(run.nextProblem());
        EXPECT_FALSE(run.start());
        EXPECT_FALSE(run.setEstimate(300));
        const ScoreSheet sheet = run.scoreSheet();
        EXPECT_EQ(sheet.lines.size(), c.results);
        EXPECT_EQ(sheet.courseProblems, 3);
        EXPECT_EQ(sheet.complete(), c.results == 3);
    }
}

TEST_F(CourseRunTest, AFinishedRunStaysFinished) {
    CourseRun run = makeRun({"One", {{400, 0, 0, TargetPicture::SoldierStanding, {}}}});
    run.start();
    run.recordShot(true, {0, 0});
    run.nextProblem();
    ASSERT_EQ(run.phase(), Phase::Finished);
    run.stop();
    EXPECT_EQ(run.phase(), Phase::Finished);
}

TEST_F(CourseRunTest, RepeatingTheCourseGivesTheSameProblems) {
    CourseRun first = makeRun(m_course);
    first.start();
    CourseRun again = makeRun(first.course());
    again.start();
    for (std::size_t i = 0; i < m_course.problems.size(); ++i) {
        EXPECT_EQ(again.currentProblem(), first.currentProblem());
        for (CourseRun* run : {&first, &again}) {
            run->recordShot(false, {0, 0});
            run->nextProblem();
        }
    }
    EXPECT_EQ(again.phase(), Phase::Finished);
}

TEST(CourseRun, UsesTheSteadyClockWithoutOne) {
    CourseRun run({"Real clock", {{400, 0, 0, TargetPicture::SoldierStanding, 3600}}});
    run.start();
    const auto left = run.timeLeft();
    ASSERT_TRUE(left);
    EXPECT_LE(*left, std::chrono::milliseconds(3600000));
    EXPECT_GT(*left, std::chrono::milliseconds(3500000));
}

}  // namespace
