#pragma once
// CourseRunner: one simulator's course of fire, from its first problem to its
// score sheet. It holds the courses' CourseRun (the phases, the time limits,
// the results) and the countdown's timer, says what happens in signals, and
// answers which commands the course allows now; the simulator's view puts
// each problem on its state, fires the shots and asks for the next problem,
// and the Shot Report panel shows the countdown.
//
// One call site per event, for whatever keeps a record of the runs (the
// history) as for the view and the panel:
//   courseStarted  the run began; its first problem comes on at once after
//   problemStarted a problem is on the simulator, its time running
//   problemEnded   a problem ended: shot (hit or miss) or out of time. A
//                  result that is out of time has no shot, even when a shot
//                  came in after the limit
//   courseEnded    finished after the last problem, or stopped; with the
//                  score sheet of the problems ended
//
// Time runs on an injectable clock (tests move it by hand); the timer only
// looks at it every kTickMilliseconds. When the time of a problem is up while
// a modal dialog or message box is open, the problem ends as out of time
// once that has closed.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/simulator/coursesource.h"
#include "courses/courserun.h"
#include "courses/scoresheet.h"

class CourseRunner : public QObject {
    Q_OBJECT
public:
    using Clock = courses::CourseRun::Clock;
    using Phase = courses::CourseRun::Phase;
    // The drill's estimate for the problem on (whole metres), when its time
    // runs out before the shot; none without one.
    using EstimateSource = std::function<std::optional<int>()>;

    static constexpr int kTickMilliseconds = 100;

    explicit CourseRunner(QObject* parent = nullptr);
    ~CourseRunner() override;

    // The clock of the runs started from now on; empty: the steady clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setEstimateSource(EstimateSource source) { m_estimateSource = std::move(source); }

    // A problem is on (Aiming) or its shot is shown (Shown).
    bool isRunning() const;
    // Ready when no course is on.
    Phase phase() const;
    // The course on and its results so far; null when none is on.
    const courses::CourseRun* run() const { return m_run.get(); }
    const CourseSource* source() const { return m_source.get(); }
    // What is left of the problem's time limit; none without one or outside Aiming.
    std::optional<std::chrono::milliseconds> timeLeft() const;
    // Whether command `id` may run now, as the course on allows: while a
    // course is on, the range is the problem's (no New Situation, no Range),
    // and while its shot is shown nothing fires, aims or draws over it until
    // Next Problem. Every command the course leaves alone is allowed.
    bool allowedNow(int id) const;

    // Starts `source`'s course on its first problem. False, and nothing
    // changes, while a course is on or for a course without problems.
    bool start(CourseSource source);
    // The shot of the problem on (Aiming -> Shown), with the drill's estimate
    // when there was one, whether it hit the hostage (no hit then), and the
    // wind drill's call when there was one. False outside Aiming.
    bool recordShot(bool hit, Point impact, std::optional<int> estimate, bool hostageHit = false,
                    std::optional<courses::WindCallResult> windCall = std::nullopt);
    // "Next Problem": Shown -> the next problem, or the end after the last.
    bool nextProblem();
    // "Stop Course": the run ends here with the problems ended so far.
    // False when no course is on.
    bool stop();

    // One look at the clock, as the countdown's timer takes it: the
    // countdown moves, and a problem whose time is up ends unless a modal
    // run is open.
    void tick();

signals:
    void courseStarted(const CourseSource& source);
    void problemStarted(int index, const courses::Problem& problem);
    void problemEnded(int index, const courses::ProblemResult& result);
    void courseEnded(const CourseSource& source, bool finished, const courses::ScoreSheet& sheet);
    // The phase changed (what may be commanded changes with it).
    void phaseChanged();
    // The countdown moved.
    void countdownChanged();

private:
    void beginProblem();
    void endProblem();
    void end(bool finished);

    Clock m_clock;
    EstimateSource m_estimateSource;
    std::unique_ptr<CourseSource> m_source;
    std::unique_ptr<courses::CourseRun> m_run;
    QTimer m_countdown;
};
