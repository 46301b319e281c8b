#pragma once
// Running a course: one shot per problem, in order, each against its time
// limit. The app drives it from its commands and its timer and shows what it
// says; the run itself knows no window, no dialog and no real clock.
//
//   Ready --start--> Aiming --shot / time up--> Shown --next--> Aiming ... --> Finished
//                    (Fire on)                  (Fire off, the impact view stays)
//   any phase but Finished --stop--> Stopped
//
// The app puts each problem on the simulator (applyProblem) when the run
// enters Aiming, and calls timeUp() when the limit has passed and no dialog is
// open; a problem whose limit has passed is out of time, a miss, even if a
// shot comes in before timeUp() does.

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "courses/course.h"
#include "courses/scoresheet.h"

namespace courses {

class CourseRun {
public:
    static constexpr int kMaxEstimate = 10000;  // metres

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    enum class Phase { Ready, Aiming, Shown, Finished, Stopped };

    // With no clock the run uses std::chrono::steady_clock; a test passes its own.
    explicit CourseRun(Course course, Clock clock = {});

    const Course& course() const { return m_course; }
    Phase phase() const { return m_phase; }

    // Ready -> Aiming on the first problem, its time starting now. False, and
    // nothing changes, in another phase or for a course without problems.
    bool start();

    // The problem on now, counted from 0; valid in Aiming and Shown.
    int problemIndex() const { return m_index; }
    const Problem& currentProblem() const;
    bool isLastProblem() const;

    // How long the current problem has left: its limit less the time since it
    // started, never below zero. None without a limit or outside Aiming.
    std::optional<std::chrono::milliseconds> timeLeft() const;

    // The shooter's range estimate for the current problem, in metres (1 to
    // kMaxEstimate); taken in Aiming and in Shown, replacing an earlier one. False,
    // and nothing changes, in another phase or for an estimate out of bounds.
    bool setEstimate(int metres);

    // The shot of the current problem: Aiming -> Shown. Records the hit and the
    // impact (offset from the point of aim) with the time since the problem
    // started, or, when its limit has passed, an out-of-time miss instead.
    // A hit on the hostage (`hostageHit`) is recorded as such and counts as
    // no hit; the wind drill's call, when given, goes with the shot (not
    // with an out-of-time miss). False, and nothing changes, outside Aiming.
    bool recordShot(bool hit, Point impact, bool hostageHit = false,
                    std::optional<WindCallResult> windCall = std::nullopt);

    // Ends the current problem as out of time (a miss, its time the limit):
    // Aiming -> Shown. False, and nothing changes, outside Aiming, without a
    // limit or before the limit has passed.
    bool timeUp();

    // "Next Problem": Shown -> Aiming on the next problem, or -> Finished
    // after the last. False, and nothing changes, outside Shown.
    bool nextProblem();

    // "Stop Course": -> Stopped from any phase but Finished; the problems
    // ended so far keep their results, a problem on without a shot has none.
    void stop();

    // The problems ended so far, in order.
    const std::vector<ProblemResult>& results() const { return m_results; }
    ScoreSheet scoreSheet() const { return makeScoreSheet(m_course, m_results); }

private:
    std::chrono::milliseconds elapsed() const;
    bool limitPassed() const;
    void endProblem(ProblemResult result);

    Course m_course;
    Clock m_clock;
    Phase m_phase = Phase::Ready;
    int m_index = 0;
    std::chrono::steady_clock::time_point m_problemStart;
    std::optional<int> m_estimate;
    std::vector<ProblemResult> m_results;
};

}  // namespace courses
