#pragma once
// TrainingHistory, the program's one owner of the training history (the
// SQLite file of history/, or a club's PostgreSQL server, docs/history.md):
// it opens it, writes every shot of every simulator, and is where anything
// else that writes to it or reads it goes. The application holds one for
// the whole run.
//
// Where. QUELVAR_HISTORY names the history when it is set; else the
// location chosen in Training > History Location... (kept in the
// settings, location()), else the file in the user's data folder. A
// location chosen counts from the next start.
//
// Opening. The history is opened once, after the first simulator window has
// been painted (openAfterFirstPaint), so start-up shows the scope first, and
// before any shot: a shot fired before that opens it on the spot. Whatever
// opening finds (a file moved aside, a history of a newer schema, a place
// that cannot be written) is told at once, through noticed(); the trainer
// goes on in every case, with the history or without it.
//
// Shots. Every simulator window is attached when it is made and numbered
// from 1 in the order they came, as the history's `simulator`. A shot is
// written, in a transaction of its own, when the view reports it
// (CShotDialog1::shotReported), which is before the Shot Report shows it: a
// shot whose report was shown is in the file, whatever happens to the
// program next. shotRecorded() then gives its id.
//
// Notices. Each is told once, through noticed(), which the main window shows
// in the Shot Report panel and the status bar, never in a dialog. One that a
// write brings (the disk became full, another program held the file too
// long) is held until the scope is next drawn anew, so that it never comes
// right after the shot it was written for, while the shooter looks at the
// impact.
//
// Course runs. A course run in an attached simulator window is written as
// it goes, from its CourseRunner's signals, through these calls, in this
// order:
//   startCourseRun(run)             when its first problem comes on: the run's
//                                   simulator (simulatorOf(view)), name, code,
//                                   count of problems and start; gives the
//                                   run's id, none without history;
//   recordProblem(runId, problem)   when each problem ends; `problem.shot` is
//                                   the id shotRecorded() gave for the
//                                   problem's shot (lastShotOf(view) right
//                                   after it), none when the time ran out;
//   endCourseRun(runId, outcome)    when it is finished or stopped.
// Each write is a transaction of its own and fails as a shot's write does:
// false or none, the trainer going on, the notice held as above. A run that
// is never ended (the window closed, the program killed) reads back as
// Unended. The calls are all safe to make without a history: they do
// nothing.
//
// Shooters. Every shot and course run is kept with its shooter. Who is
// shooting now (currentShooter) is the shooter chosen last, as the program's
// settings keep it by name, or else the history's first shooter (on a
// club's server, the station's own); it becomes known once the history is
// opened. Each simulator window shoots for the shooter who was shooting when
// it was attached (or, attached before the history was opened, when it was
// opened): a shooter chosen later is for the windows opened after it.
//
// The history belongs to the GUI thread; the Progress and Class Results
// windows read the history through connections of their own on worker
// threads (history::loadProgress, history::loadClassResults on path()).
// What the station's spool sends off the event loop comes back here as
// news: its notices told as a write's are, changed() for what was sent,
// readinessChanged() when the server was found unusable.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/simulatorstate.h"
#include "history/history.h"
#include "history/records.h"
#include "training/session.h"

class CShotDialog1;
class QWidget;

class TrainingHistory : public QObject {
    Q_OBJECT
public:
    explicit TrainingHistory(QObject* parent = nullptr);
    ~TrainingHistory() override;

    // How the history is to be opened: its path (empty: history::defaultPath,
    // which QUELVAR_HISTORY sets, else the location chosen) and a ceiling on
    // its size, which tests use as a full disk. Counts only before the
    // history is opened.
    void setOpenOptions(const history::OpenOptions& options);

    // The location chosen in the settings for the next start: a file's path
    // or a server's URL; empty for the default file.
    static QString chosenLocation();
    // Keeps `location` (empty: the default) in the settings; false, with
    // the reason, when it could not be written.
    static bool chooseLocation(const QString& location, QString* error);
    // Whether QUELVAR_HISTORY is set, and so wins over the location chosen.
    static bool environmentNamesLocation();
    // The shots this station keeps that have not reached the history yet;
    // none without a spool or a history.
    std::optional<std::int64_t> waitingShots() const;

    // Opens the history once `window` has been painted for the first time
    // (right after that paint has been handled), unless it is open already or
    // waits for another window that is still there.
    void openAfterFirstPaint(QWidget& window);
    // Opens the history now if it is not open yet; whether it can be used.
    bool open();
    // Whether open() has run (with any outcome).
    bool isOpened() const { return m_history != nullptr; }
    // Opened and usable.
    bool isReady() const { return m_history != nullptr && m_history->isReady(); }
    // Opened, and found unusable or disabled since: the trainer goes on
    // without history for the rest of the run.
    bool isDisabled() const { return m_history != nullptr && !m_history->isReady(); }
    // The history's file: once opened the one it opened (a new one, if the
    // one found was moved aside), before that the one it will open.
    QString path() const;
    // Why the history cannot be used; empty while it can (or before opening).
    QString reason() const;
    // Opened on a club's server.
    bool isOnServer() const { return m_history != nullptr && m_history->isOnServer(); }
    // The history itself, null until opened.
    history::History* history() const { return m_history.get(); }

    // Numbers `view` as the next simulator and writes each shot it reports.
    void attach(CShotDialog1& view);
    // The number attach gave `view`; 0 for one never attached.
    int simulatorOf(const CShotDialog1& view) const;
    // The id of the last shot of `view` that was written; none before its
    // first, or when that shot could not be written.
    std::optional<std::int64_t> lastShotOf(const CShotDialog1& view) const;

    // Writes one shot as reported, fired now (or at `time`) by simulator
    // `simulator` at `picture`; the drill's estimate comes with the report.
    // Opens the history first if that has not happened yet.
    std::optional<std::int64_t> recordShot(const training::ShotReport& report,
                                           TargetPicture picture, int simulator);
    std::optional<std::int64_t> recordShot(const training::ShotReport& report,
                                           TargetPicture picture, int simulator,
                                           history::Time time);

    // Whether the course run on `view` is being kept: its start was written
    // and the history can still be written.
    bool keepsCourseRun(const CShotDialog1& view) const;

    // The course runs, as described above.
    std::optional<std::int64_t> startCourseRun(const history::CourseRunRecord& run);
    bool recordProblem(std::int64_t run, const history::ProblemRecord& problem);
    bool endCourseRun(std::int64_t run, history::RunOutcome outcome);
    bool endCourseRun(std::int64_t run, history::RunOutcome outcome, history::Time ended);

    // Writes one shot as reported, as above, for `shooter` (0: the history's
    // first shooter).
    std::optional<std::int64_t> recordShot(const training::ShotReport& report,
                                           TargetPicture picture, int simulator, history::Time time,
                                           std::int64_t shooter);

    // Every shot, or those of `shooter`, as CSV into `path`
    // (history::History::exportCsv); without a history, nothing written and
    // the reason in the result.
    history::ExportResult exportCsv(const QString& path,
                                    std::optional<std::int64_t> shooter = std::nullopt);
    // Deletes every shot and course run, or those of `shooter`; false, with
    // the reason in `error`, when it cannot.
    bool clear(QString* error, std::optional<std::int64_t> shooter = std::nullopt);
    // How many shots and runs there are of `shooter`, or of all; none
    // without a history.
    std::optional<history::Counts> count(std::optional<std::int64_t> shooter = std::nullopt) const;

    // ---- Shooters, as described above.
    // Who is shooting now; none before the history is opened and without one.
    std::optional<history::ShooterRecord> currentShooter() const { return m_currentShooter; }
    // The history's shooters, in the order of their names; none without a
    // history.
    std::vector<history::ShooterRecord> shooters() const;
    // Makes `shooter`, one of the history's, who is shooting in the windows
    // opened from now on, and keeps the choice in the settings.
    void chooseShooter(const history::ShooterRecord& shooter);
    // The shooter of `name`: the one of the history it folds to, or a new
    // one. None, with why in `error` (a refused name in the dialogs'
    // words), when the name is refused or cannot be written.
    std::optional<history::ShooterRecord> addShooter(const QString& name, QString* error);
    // The course codes of the runs kept, the last shot first; none without
    // a history.
    std::vector<std::string> courseCodes() const;
    // The shooter `view` shoots for; none before it is known.
    std::optional<history::ShooterRecord> shooterOf(const CShotDialog1& view) const;
    // The settings' key under which the choice is kept: group "Training".
    static constexpr const char* kShooterSetting = "Training/Shooter";

    // Every notice told so far, in the order told.
    const QStringList& notices() const { return m_told; }
    // Tells the notices held back since a write, now.
    void releaseNotices();
    // Takes in what the spool's sender has for us (its notices are held as a
    // write's are).
    void takeNews();

    // The present moment in the history's form.
    static history::Time now();

signals:
    // One thing the user is to be told about the history, once.
    void noticed(const QString& notice);
    // A shot of `view` was written, with its id.
    void shotRecorded(CShotDialog1* view, std::int64_t id);
    // The history's contents changed: a shot or a run written, or cleared.
    void changed();
    // It was opened, or a write failed and it is disabled since: what can be
    // done with it changed.
    void readinessChanged();
    // Who is shooting now, the list of the shooters, or a window's shooter
    // changed.
    void shootersChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the history, telling what it found now or holding it (`hold`).
    void openNow(bool hold);
    // One write through the opened history, as `body` makes it (it returns
    // what the history's call returned): the notices it brought held until
    // the scope is drawn anew, readinessChanged() if it left the history
    // disabled, and changed() when it wrote.
    template <typename Write>
    auto write(Write body);
    // The notices the history has for us: told now (`hold` false) or held
    // until the scope is drawn anew.
    void collectNotices(bool hold);
    void tell(const QString& notice);
    void forget(QObject* view);
    // Once opened: who is shooting now, and every attached window that has
    // no shooter yet shoots for them.
    void findCurrentShooter();

    // The options history::History::open is given: m_options, with the
    // location chosen and the spool's word coming here.
    history::OpenOptions openingOptions();

    history::OpenOptions m_options;
    std::unique_ptr<history::History> m_history;
    QPointer<QWidget> m_waitingOn;
    bool m_openDue = false;
    int m_simulators = 0;
    std::map<const QObject*, int> m_numbers;
    std::map<const QObject*, std::int64_t> m_lastShots;
    // The course run each window has on, by its id in the history.
    std::map<const QObject*, std::int64_t> m_runs;
    std::optional<history::ShooterRecord> m_currentShooter;
    std::map<const QObject*, history::ShooterRecord> m_windowShooters;
    QStringList m_held;
    QStringList m_told;
};
