/*
 * Records the shots and course runs of the attached simulator windows in one history, which is
 * opened late so that the first paint does not wait for it. Signals from each window lead to the
 * record methods, which open the history if needed and pass through write(), where notices are
 * collected and changes announced. Maps keyed by the window's address hold its number, shooter,
 * last shot and current run, and are emptied when the window is destroyed. Notices from writes are
 * held until a scene is drawn anew or a window goes, while those from actions such as export are
 * told at once.
 */
#include "app/windows/traininghistory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <utility>

#include "app/simulator/courserunner.h"
#include "app/simulator/coursesource.h"
#include "app/simulator/shotdialog1.h"

TrainingHistory::TrainingHistory(QObject* parent) : QObject(parent) {}

namespace {

// QSettings cannot be copied; returning the temporary directly works because it is constructed in
// the caller's own variable.
QSettings programSettings() {
    return QSettings(QStringLiteral("quelvar"), QStringLiteral("quelvar"));
}

constexpr char kLocationKey[] = "History/Location";

}  // namespace

TrainingHistory::~TrainingHistory() = default;

// The options are read when the history is opened, so they have to be set before that to have an
// effect on it.
void TrainingHistory::setOpenOptions(const history::OpenOptions& options) { m_options = options; }

QString TrainingHistory::chosenLocation() {
    return programSettings().value(QLatin1String(kLocationKey)).toString();
}

// An empty location removes the key, so that the default applies again. The choice is read at
// opening, so a history already open stays where it is.
bool TrainingHistory::chooseLocation(const QString& location, QString* error) {
    QSettings settings = programSettings();
    if (location.isEmpty()) {
        settings.remove(QLatin1String(kLocationKey));
    } else {
        settings.setValue(QLatin1String(kLocationKey), location);
    }
    // setValue only changes the value in memory; sync() writes it out, so that status() can tell
    // whether the file could be written.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        if (error != nullptr) {
            *error = tr("the settings file %1 cannot be written").arg(settings.fileName());
        }
        return false;
    }
    return true;
}

// A variable that is set but empty counts as naming no location.
bool TrainingHistory::environmentNamesLocation() {
    return !qgetenv(history::kPathVariable).isEmpty();
}

// A path in the options comes first, then the environment variable, then the saved setting. When
// the variable names a place, the path is left empty here and the saved setting is not consulted.
history::OpenOptions TrainingHistory::openingOptions() {
    history::OpenOptions options = m_options;
    if (options.path.isEmpty() && !environmentNamesLocation()) {
        options.path = chosenLocation();
    }
    // The sender's thread only passes the word on; the news is taken here.
    options.onNews = [this] {
        QMetaObject::invokeMethod(this, &TrainingHistory::takeNews, Qt::QueuedConnection);
    };
    return options;
}

void TrainingHistory::takeNews() {
    if (!m_history) {
        return;
    }
    const bool wasReady = isReady();
    collectNotices(true);
    if (wasReady && !isReady()) {
        emit readinessChanged();
    }
    emit changed();
}

// Gives nullopt until a history has been opened, so callers have to tell "not known" from zero.
std::optional<std::int64_t> TrainingHistory::waitingShots() const {
    return m_history ? m_history->waitingShots() : std::nullopt;
}

// Cut down to whole milliseconds, the precision of the times kept: 1.2349 s becomes 1.234 s.
history::Time TrainingHistory::now() {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

// ---------------------------------------------------------------------------
// Opening

void TrainingHistory::openAfterFirstPaint(QWidget& window) {
    // One wait at a time: a second call does nothing while a window is being watched, while the
    // opening is queued, or once the history is open.
    if (isOpened() || m_openDue || m_waitingOn) {
        return;
    }
    m_waitingOn = &window;
    window.installEventFilter(this);
}

bool TrainingHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_waitingOn && event->type() == QEvent::Paint) {
        // Once this paint has been handled: the scope is on the screen first.
        m_waitingOn->removeEventFilter(this);
        m_waitingOn = nullptr;
        // Marks the gap between the paint and the timer, when no window is watched and nothing is
        // open yet; without it another call could install a second filter.
        m_openDue = true;
        QTimer::singleShot(0, this, [this] {
            m_openDue = false;
            // If a shot has opened the history in the meantime, open() finds that and does not
            // open it again.
            open();
        });
    }
    // The paint event is passed on, not consumed, so the window still draws itself.
    return QObject::eventFilter(watched, event);
}

bool TrainingHistory::open() {
    if (!isOpened()) {
        openNow(false);
    }
    return isReady();
}

// With `hold`, what opening has to say waits for releaseNotices(); without it, it is told at once.
// The shooter is looked up after m_history is set, because the lookup reads it, and before
// readinessChanged(), so that listeners to that signal already find the current shooter.
void TrainingHistory::openNow(bool hold) {
    // The opening may come before the awaited paint, for instance through an early shot; the
    // filter then has no more work to do.
    if (m_waitingOn) {
        m_waitingOn->removeEventFilter(this);
        m_waitingOn = nullptr;
    }
    m_history = history::History::open(openingOptions());
    collectNotices(hold);
    findCurrentShooter();
    emit readinessChanged();
}

// Before opening, this predicts the place by the same precedence as openingOptions(). With the
// environment variable set, the saved choice is passed over and history::defaultPath() answers.
QString TrainingHistory::path() const {
    if (m_history) {
        return m_history->path();
    }
    if (!m_options.path.isEmpty()) {
        return m_options.path;
    }
    const QString chosen = environmentNamesLocation() ? QString() : chosenLocation();
    return chosen.isEmpty() ? history::defaultPath() : chosen;
}

QString TrainingHistory::reason() const { return m_history ? m_history->reason() : QString(); }

// ---------------------------------------------------------------------------
// Writing

template <typename Write>
auto TrainingHistory::write(Write body) {
    // Needs m_history to be set, so callers open first. `body` may return an optional id or a
    // bool, since both can be tested below. Notices are held because telling them could disturb
    // the impact view, and readinessChanged() goes out only when this write took the history from
    // ready to not ready.
    const bool wasReady = isReady();
    const auto written = body(*m_history);
    collectNotices(true);
    if (wasReady && !isReady()) {
        emit readinessChanged();
    }
    if (written) {
        emit changed();
    }
    return written;
}

// ---------------------------------------------------------------------------
// Simulators and their shots

void TrainingHistory::attach(CShotDialog1& view) {
    // Numbers start at 1 and are not given again after a window closes, so 0 is free to mean "not
    // attached" in simulatorOf().
    const int number = ++m_simulators;
    m_numbers[&view] = number;
    // A window attached before opening gets no shooter here; findCurrentShooter() fills it in
    // later.
    if (m_currentShooter) {
        m_windowShooters[&view] = *m_currentShooter;
    }
    CShotDialog1* shooter = &view;
    connect(&view, &CShotDialog1::shotReported, this, [this, shooter, number] {
        const auto& report = shooter->session().lastShot();
        if (!report) {
            return;
        }
        if (!isOpened()) {
            // Opened first, so that the window knows whom it shoots for.
            openNow(true);
        }
        const auto who = shooterOf(*shooter);
        // A shooter id of 0 stands for no known shooter.
        if (const auto id = recordShot(*report, shooter->state().m_bmpTarget, number, now(),
                                       who ? who->id : 0)) {
            // Set before shotRecorded(), so its listeners can ask lastShotOf(). Those of changed()
            // cannot rely on it for this shot: that signal goes out inside recordShot(), while the
            // map still holds the previous id.
            m_lastShots[shooter] = *id;
            emit shotRecorded(shooter, *id);
        } else {
            // Dropping the old id keeps a course problem from being linked to an earlier shot when
            // this one was not kept.
            m_lastShots.erase(shooter);
        }
    });
    // A course run in the window: the run when its first problem comes on,
    // each problem as it ends (with the shot just written, none when the
    // time ran out), and its outcome at the end.
    CourseRunner* course = &view.courseRunner();
    connect(course, &CourseRunner::courseStarted, this,
            [this, shooter, number](const CourseSource& source) {
                history::CourseRunRecord run;
                run.simulator = number;
                if (const auto who = shooterOf(*shooter)) {
                    run.shooter = who->id;
                }
                run.courseName = source.course.name;
                run.courseCode = source.code().toStdString();
                run.problems = static_cast<std::int32_t>(source.course.problems.size());
                run.started = now();
                if (const auto id = startCourseRun(run)) {
                    m_runs[shooter] = *id;
                } else {
                    // A run that could not be started leaves no id behind, so the problems that
                    // follow are skipped rather than added to a former run.
                    m_runs.erase(shooter);
                }
            });
    connect(course, &CourseRunner::problemEnded, this,
            [this, shooter](int index, const courses::ProblemResult& result) {
                const auto run = m_runs.find(shooter);
                if (run == m_runs.end()) {
                    return;
                }
                history::ProblemRecord problem;
                problem.index = index;
                problem.result = result;
                // lastShotOf() gives the right shot only if shotReported has been handled before
                // problemEnded. A problem that ran out of time must not take the shot of the
                // problem before it.
                if (!result.outOfTime) {
                    problem.shot = lastShotOf(*shooter);
                }
                recordProblem(run->second, problem);
            });
    connect(course, &CourseRunner::courseEnded, this,
            [this, shooter](const CourseSource&, bool finished, const courses::ScoreSheet&) {
                const auto run = m_runs.find(shooter);
                if (run == m_runs.end()) {
                    return;
                }
                // The id is copied because erasing invalidates the iterator. The run is removed
                // before it is ended, so keepsCourseRun() is already false when endCourseRun()
                // emits changed().
                const std::int64_t id = run->second;
                m_runs.erase(run);
                endCourseRun(
                    id, finished ? history::RunOutcome::Finished : history::RunOutcome::Stopped);
            });
    // The impact view is gone once the scene is drawn anew: the moment for
    // what a write had to say.
    connect(&view, &CShotDialog1::sceneDrawn, this, &TrainingHistory::releaseNotices);
    // By the time destroyed() is emitted the CShotDialog1 part no longer exists, so the pointer
    // serves only as a key. The entries have to go, or a new window allocated at the same address
    // could inherit them.
    connect(&view, &QObject::destroyed, this, [this](QObject* gone) {
        forget(gone);
        releaseNotices();
    });
}

void TrainingHistory::forget(QObject* view) {
    m_numbers.erase(view);
    m_lastShots.erase(view);
    m_runs.erase(view);
    m_windowShooters.erase(view);
}

int TrainingHistory::simulatorOf(const CShotDialog1& view) const {
    const auto found = m_numbers.find(&view);
    return found != m_numbers.end() ? found->second : 0;
}

// True only while the history is ready and the window's current run was given an id, so a run that
// failed to start does not count.
bool TrainingHistory::keepsCourseRun(const CShotDialog1& view) const {
    return isReady() && m_runs.contains(&view);
}

std::optional<std::int64_t> TrainingHistory::lastShotOf(const CShotDialog1& view) const {
    const auto found = m_lastShots.find(&view);
    return found != m_lastShots.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<std::int64_t> TrainingHistory::recordShot(const training::ShotReport& report,
                                                        TargetPicture picture, int simulator) {
    return recordShot(report, picture, simulator, now());
}

std::optional<std::int64_t> TrainingHistory::recordShot(const training::ShotReport& report,
                                                        TargetPicture picture, int simulator,
                                                        history::Time time) {
    // Opening has to come before the shooter is read, since m_currentShooter is chosen during
    // opening; otherwise an early shot would be filed under 0.
    if (!isOpened()) {
        openNow(true);
    }
    return recordShot(report, picture, simulator, time,
                      m_currentShooter ? m_currentShooter->id : 0);
}

// The other overloads end here. The caller names the shooter, so a window's shot can go to that
// window's shooter even when the current one has changed since.
std::optional<std::int64_t> TrainingHistory::recordShot(const training::ShotReport& report,
                                                        TargetPicture picture, int simulator,
                                                        history::Time time, std::int64_t shooter) {
    if (!isOpened()) {
        // A shot before the first paint's opening: it is kept all the same,
        // and what opening found waits, as a write's notice does.
        openNow(true);
    }
    // Stays empty when the report has no estimate, which keeps "none given" apart from an estimate
    // of zero.
    std::optional<std::int32_t> estimate;
    if (report.estimate) {
        estimate = report.estimate->estimate;
    }
    history::ShotRecord shot =
        history::shotRecordOf(report.shot, report.advice, picture, estimate, time, simulator);
    shot.windCall = report.windCall;
    shot.shooter = shooter;
    return write([&](history::History& file) { return file.recordShot(shot); });
}

// ---------------------------------------------------------------------------
// Course runs

std::optional<std::int64_t> TrainingHistory::startCourseRun(const history::CourseRunRecord& run) {
    if (!open()) {
        return std::nullopt;
    }
    return write([&](history::History& file) { return file.startCourseRun(run); });
}

bool TrainingHistory::recordProblem(std::int64_t run, const history::ProblemRecord& problem) {
    if (!open()) {
        return false;
    }
    return write([&](history::History& file) { return file.recordProblem(run, problem); });
}

bool TrainingHistory::endCourseRun(std::int64_t run, history::RunOutcome outcome) {
    return endCourseRun(run, outcome, now());
}

bool TrainingHistory::endCourseRun(std::int64_t run, history::RunOutcome outcome,
                                   history::Time ended) {
    if (!open()) {
        return false;
    }
    return write([&](history::History& file) { return file.endCourseRun(run, outcome, ended); });
}

// ---------------------------------------------------------------------------
// Export and clearing

history::ExportResult TrainingHistory::exportCsv(const QString& path,
                                                 std::optional<std::int64_t> shooter) {
    if (!open()) {
        history::ExportResult result;
        result.error = reason();
        collectNotices(false);
        return result;
    }
    history::ShotQuery query;
    query.shooter = shooter;
    const history::ExportResult result = m_history->exportCsv(path, query);
    collectNotices(false);
    return result;
}

bool TrainingHistory::clear(QString* error, std::optional<std::int64_t> shooter) {
    if (!open()) {
        if (error != nullptr) *error = reason();
        collectNotices(false);
        return false;
    }
    const bool cleared = m_history->clear(shooter);
    // The error of the failed clearing is preferred; when there is none, the history's general
    // reason is given instead.
    if (!cleared && error != nullptr) {
        *error = m_history->lastError().isEmpty() ? m_history->reason() : m_history->lastError();
    }
    collectNotices(false);
    // open() returned true above, so not being ready here means that readiness was lost during the
    // clearing.
    if (!isReady()) {
        emit readinessChanged();
    }
    if (cleared) {
        emit changed();
    }
    return cleared;
}

// Does not open the history, so it gives nullopt until something else has.
std::optional<history::Counts> TrainingHistory::count(std::optional<std::int64_t> shooter) const {
    if (!m_history) {
        return std::nullopt;
    }
    history::ShotQuery query;
    query.shooter = shooter;
    return m_history->count(query);
}

// ---------------------------------------------------------------------------
// Shooters

namespace {

QString nameOf(const history::ShooterRecord& shooter) {
    return QString::fromUtf8(shooter.name.data(), static_cast<qsizetype>(shooter.name.size()));
}

}  // namespace

// Runs at opening. The old choice is dropped first, so a history that is not ready leaves no
// current shooter, and listeners are told in that case too.
void TrainingHistory::findCurrentShooter() {
    m_currentShooter.reset();
    if (!isReady()) {
        emit shootersChanged();
        return;
    }
    const QString chosen = programSettings().value(QLatin1String(kShooterSetting)).toString();
    // On a club's server the shooter chosen last is kept again (its id is
    // its name's, the server keeps the one it has) rather than looked for:
    // opening never waits for the server.
    if (!chosen.isEmpty()) {
        m_currentShooter = m_history->isOnServer() ? m_history->addShooter(chosen)
                                                   : m_history->findShooter(chosen);
    }
    // Reached both when no name was saved and when the saved name led to no shooter; the result
    // can still be empty.
    if (!m_currentShooter) {
        m_currentShooter = m_history->firstShooterRecord();
    }
    if (m_currentShooter) {
        for (const auto& [view, number] : m_numbers) {
            // try_emplace leaves a window that already has a shooter unchanged and fills in only
            // those attached before a shooter was known.
            m_windowShooters.try_emplace(view, *m_currentShooter);
        }
    }
    emit shootersChanged();
}

std::vector<history::ShooterRecord> TrainingHistory::shooters() const {
    return m_history ? m_history->shooters() : std::vector<history::ShooterRecord>{};
}

// Affects windows attached from now on and shots recorded without a named shooter; windows already
// assigned keep theirs. The name is saved rather than the id, because findCurrentShooter() looks
// the shooter up by name at the next opening.
void TrainingHistory::chooseShooter(const history::ShooterRecord& shooter) {
    m_currentShooter = shooter;
    QSettings settings = programSettings();
    settings.setValue(QLatin1String(kShooterSetting), nameOf(shooter));
    emit shootersChanged();
}

// The new shooter does not become the current one; that takes a call to chooseShooter() with the
// returned record.
std::optional<history::ShooterRecord> TrainingHistory::addShooter(const QString& name,
                                                                  QString* error) {
    if (!open()) {
        if (error != nullptr) *error = reason();
        collectNotices(false);
        return std::nullopt;
    }
    const bool wasReady = isReady();
    const auto added = m_history->addShooter(name);
    if (!added && error != nullptr) {
        *error = m_history->lastError();
    }
    collectNotices(false);
    if (wasReady && !isReady()) {
        emit readinessChanged();
    }
    if (added) {
        emit shootersChanged();
    }
    return added;
}

std::vector<std::string> TrainingHistory::courseCodes() const {
    return m_history ? m_history->courseCodes() : std::vector<std::string>{};
}

// Gives nullopt for a window that is not attached, or for which no shooter was known yet.
std::optional<history::ShooterRecord> TrainingHistory::shooterOf(const CShotDialog1& view) const {
    const auto found = m_windowShooters.find(&view);
    return found != m_windowShooters.end() ? std::optional(found->second) : std::nullopt;
}

// ---------------------------------------------------------------------------
// Notices

void TrainingHistory::collectNotices(bool hold) {
    if (!m_history) {
        return;
    }
    const QStringList notices = m_history->takeNotices();
    if (hold) {
        m_held << notices;
        return;
    }
    // Held notices are older than the ones just taken, so they are told first and the order is
    // kept.
    releaseNotices();
    for (const QString& notice : notices) {
        tell(notice);
    }
}

void TrainingHistory::releaseNotices() {
    // The list is emptied before the first notice is told, so a listener that leads back here does
    // not have the same notices told twice.
    const QStringList held = std::exchange(m_held, {});
    for (const QString& notice : held) {
        tell(notice);
    }
}

void TrainingHistory::tell(const QString& notice) {
    // Added before the signal, so that the list already contains the notice when listeners run.
    m_told << notice;
    emit noticed(notice);
}
