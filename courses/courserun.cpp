/*
 * Leads a shooter through a course one problem at a time, as a small state machine. Starting opens
 * the first problem for aiming; a shot or the passing of the limit closes it with a result that is
 * then shown, and moving on opens the next or finishes the run. Calls that do not suit the phase
 * return false and change nothing.
 */
#include "courses/courserun.h"

#include <utility>

namespace courses {

CourseRun::CourseRun(Course course, Clock clock)
    : m_course(std::move(course)), m_clock(std::move(clock)) {
    if (!m_clock) {
        m_clock = [] { return std::chrono::steady_clock::now(); };
    }
}

// Nothing here sets the phase back to Ready, so a run starts at most once.
bool CourseRun::start() {
    if (m_phase != Phase::Ready || m_course.problems.empty()) {
        return false;
    }
    m_index = 0;
    m_phase = Phase::Aiming;
    m_problemStart = m_clock();
    return true;
}

const Problem& CourseRun::currentProblem() const {
    return m_course.problems.at(static_cast<std::size_t>(m_index));
}

bool CourseRun::isLastProblem() const {
    return m_index + 1 >= static_cast<int>(m_course.problems.size());
}

// Part milliseconds are cut off, so a 60 s limit passes at 60000 ms, not at 59999.9.
std::chrono::milliseconds CourseRun::elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock() - m_problemStart);
}

bool CourseRun::limitPassed() const {
    const std::optional<int> limit = currentProblem().timeLimitSeconds;
    // The limit's last instant already belongs to the time that is up.
    return limit && elapsed() >= std::chrono::seconds(*limit);
}

std::optional<std::chrono::milliseconds> CourseRun::timeLeft() const {
    if (m_phase != Phase::Aiming || !currentProblem().timeLimitSeconds) {
        return std::nullopt;
    }
    const std::chrono::milliseconds limit =
        std::chrono::seconds(*currentProblem().timeLimitSeconds);
    const std::chrono::milliseconds left = limit - elapsed();
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

bool CourseRun::setEstimate(int metres) {
    if (metres < 1 || metres > kMaxEstimate) {
        return false;
    }
    if (m_phase == Phase::Aiming) {
        m_estimate = metres;
        return true;
    }
    if (m_phase == Phase::Shown) {
        // Shown is only entered after a result has been added, so back() exists.
        m_results.back().estimate = metres;
        return true;
    }
    return false;
}

void CourseRun::endProblem(ProblemResult result) {
    result.problem = currentProblem();
    // Taking the estimate also clears it, so the next problem starts without one.
    result.estimate = std::exchange(m_estimate, std::nullopt);
    m_results.push_back(result);
    m_phase = Phase::Shown;
}

bool CourseRun::recordShot(bool hit, Point impact, bool hostageHit,
                           std::optional<WindCallResult> windCall) {
    if (m_phase != Phase::Aiming) {
        return false;
    }
    if (limitPassed()) {
        // A shot after the limit is discarded and the problem ends as out of time, so true means
        // the problem ended, not that the shot counted.
        return timeUp();
    }
    ProblemResult result;
    result.hit = hit && !hostageHit;
    result.hostageHit = hostageHit;
    result.windCall = windCall;
    result.impact = impact;
    result.timeTaken = elapsed();
    endProblem(result);
    return true;
}

bool CourseRun::timeUp() {
    if (m_phase != Phase::Aiming || !limitPassed()) {
        return false;
    }
    // Time spent past the limit (in a dialog, say) is not the shooter's.
    ProblemResult result;
    result.outOfTime = true;
    result.timeTaken = std::chrono::seconds(*currentProblem().timeLimitSeconds);
    endProblem(result);
    return true;
}

bool CourseRun::nextProblem() {
    if (m_phase != Phase::Shown) {
        return false;
    }
    if (isLastProblem()) {
        m_phase = Phase::Finished;
        return true;
    }
    ++m_index;
    m_phase = Phase::Aiming;
    // The clock restarts here, so time spent looking at the result is not charged to the next
    // problem.
    m_problemStart = m_clock();
    return true;
}

void CourseRun::stop() {
    if (m_phase != Phase::Finished) {
        // Earlier results stay; a problem still being aimed at adds none.
        m_phase = Phase::Stopped;
        m_estimate.reset();
    }
}

}  // namespace courses
