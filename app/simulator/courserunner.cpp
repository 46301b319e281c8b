#include "app/simulator/courserunner.h"

#include <QApplication>

#include <utility>

#include "res/resourcetable.h"

CourseRunner::CourseRunner(QObject* parent) : QObject(parent) {
    m_countdown.setInterval(kTickMilliseconds);
    connect(&m_countdown, &QTimer::timeout, this, &CourseRunner::tick);
}

CourseRunner::~CourseRunner() = default;

bool CourseRunner::isRunning() const {
    return m_run && (m_run->phase() == Phase::Aiming || m_run->phase() == Phase::Shown);
}

CourseRunner::Phase CourseRunner::phase() const { return m_run ? m_run->phase() : Phase::Ready; }

bool CourseRunner::allowedNow(int id) const {
    const bool courseOn = isRunning();
    const bool showingShot = phase() == Phase::Shown;
    switch (id) {
    case ID_TRAINING_STARTCOURSE: return !courseOn;
    case ID_TRAINING_NEXTPROBLEM: return showingShot;
    case ID_TRAINING_STOPCOURSE: return courseOn;
    // The range is the problem.
    case ID_FIRE_NEWSITUATION:
    case ID_TRAINING_NEWSITUATION:
    case ID_SCOPE_RANGE: return !courseOn;
    // One shot per problem, and its impact view stays until Next Problem:
    // nothing fires, aims or draws over it.
    case ID_FIRE_SHOT:
    case ID_TRAINING_FIRE:
    case ID_FIRE_GROUP:
    case ID_TRAINING_GROUP:
    case IDC_LEFT:
    case IDC_RIGHT:
    case IDC_UP:
    case IDC_DOWN:
    case ID_TRAINING_LEFT:
    case ID_TRAINING_RIGHT:
    case ID_TRAINING_UP:
    case ID_TRAINING_DOWN:
    case ID_TRAINING_LEFT_TEN:
    case ID_TRAINING_RIGHT_TEN:
    case ID_TRAINING_UP_TEN:
    case ID_TRAINING_DOWN_TEN: return !showingShot;
    default: return true;
    }
}

std::optional<std::chrono::milliseconds> CourseRunner::timeLeft() const {
    return m_run ? m_run->timeLeft() : std::nullopt;
}

bool CourseRunner::start(CourseSource source) {
    if (isRunning() || source.course.problems.empty()) {
        return false;
    }
    auto run = std::make_unique<courses::CourseRun>(source.course, m_clock);
    if (!run->start()) {
        return false;
    }
    m_source = std::make_unique<CourseSource>(std::move(source));
    m_run = std::move(run);
    emit courseStarted(*m_source);
    beginProblem();
    return true;
}

void CourseRunner::beginProblem() {
    const int index = m_run->problemIndex();
    if (m_run->currentProblem().timeLimitSeconds) {
        m_countdown.start();
    }
    emit problemStarted(index, m_run->currentProblem());
    emit phaseChanged();
    emit countdownChanged();
}

void CourseRunner::endProblem() {
    m_countdown.stop();
    emit problemEnded(m_run->problemIndex(), m_run->results().back());
    emit phaseChanged();
    emit countdownChanged();
}

bool CourseRunner::recordShot(bool hit, Point impact, std::optional<int> estimate, bool hostageHit,
                              std::optional<courses::WindCallResult> windCall) {
    if (phase() != Phase::Aiming) {
        return false;
    }
    if (estimate) {
        m_run->setEstimate(*estimate);
    }
    if (!m_run->recordShot(hit, impact, hostageHit, windCall)) {
        return false;
    }
    endProblem();
    return true;
}

void CourseRunner::tick() {
    if (phase() != Phase::Aiming) {
        m_countdown.stop();
        return;
    }
    emit countdownChanged();
    const std::optional<std::chrono::milliseconds> left = m_run->timeLeft();
    // A dialog or a message box over the window holds the end back: the
    // shooter is answering it, and the problem ends once it has closed.
    if (!left || left->count() > 0 || QApplication::activeModalWidget() != nullptr) {
        return;
    }
    // An estimate judged before the time ran out still counts for the
    // ranging.
    if (m_estimateSource) {
        if (const std::optional<int> estimate = m_estimateSource()) {
            m_run->setEstimate(*estimate);
        }
    }
    if (m_run->timeUp()) {
        endProblem();
    }
}

bool CourseRunner::nextProblem() {
    if (phase() != Phase::Shown || !m_run->nextProblem()) {
        return false;
    }
    if (m_run->phase() == Phase::Finished) {
        end(true);
    } else {
        beginProblem();
    }
    return true;
}

bool CourseRunner::stop() {
    if (!isRunning()) {
        return false;
    }
    m_run->stop();
    end(false);
    return true;
}

void CourseRunner::end(bool finished) {
    m_countdown.stop();
    // The run is over before anyone hears of it: a handler may start the
    // next one ("Repeat Course").
    const std::unique_ptr<courses::CourseRun> run = std::move(m_run);
    const std::unique_ptr<CourseSource> source = std::move(m_source);
    emit courseEnded(*source, finished, run->scoreSheet());
    emit phaseChanged();
    emit countdownChanged();
}
