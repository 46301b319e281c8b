#pragma once
// What the history's tests share: shots made by the coach's own figures,
// files made and looked into as another tool would, and a child process to
// fire shots from (shooter.cpp) and to kill.

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "history/history.h"
#include "history/records.h"
#include "history/rowcheck.h"

namespace quelvartest {

// A time in the history's form.
history::Time timeOf(const QDateTime& moment);
history::Time timeOf(qint64 milliseconds);

// The id a history's first shooter gets in a new file.
inline constexpr std::int64_t kFirstShooter = 1;

// A shot the program could have fired, different for each `n`: settings,
// range and anchor drawn from n, the solution, dial fit and impact the
// coach's for them, and `estimate` as the drill's; the history's first
// shooter fired it.
history::ShotRecord madeShot(int n, history::Time time, std::optional<std::int32_t> estimate = {});

// A class that shot one course code, written into `history` as the program
// writes it: the shooters Ann, Bob and Cy (added now) shoot the five
// problems of kClassCourseCode, each problem's shot written with its run,
// Cy once stopped after three problems and once with a problem out of time;
// Dee shoots another code, and the history's first shooter fires a shot of
// no course. Everything happens from `start` on, within an hour.
inline constexpr char kClassCourseCode[] = "QC1-03NQK8N-005-070-T0060-V";
struct ClassOfThree {
    // The class results of kClassCourseCode as the table's text, header
    // first, worked out by hand from the rows written.
    std::vector<std::vector<std::string>> onTheCode;
    // Those of the hour from `start`: every shooter's shots.
    std::vector<std::vector<std::string>> inThePeriod;
};
ClassOfThree writeClassOfThree(history::History& history, history::Time start);

// A connection of its own to a SQLite file, used as another tool would use
// it. Each call that fails fails the test.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool exec(const QString& sql);
    QVariant value(const QString& sql);  // the first column of the first row
    QSqlDatabase database() const;

private:
    QString m_name;
};

// Whole rows of the shots table written on a connection of the test's own,
// each shot's cells bound in their columns' order, as the history binds
// them: for a file of an earlier schema, rows edited by hand, or many shots
// in one transaction. A file of an earlier schema takes the first `columns`
// cells (each version's columns come after the earlier ones').
class ShotRowWriter {
public:
    explicit ShotRowWriter(const QSqlDatabase& db, int columns = history::kShotColumns);
    // False when SQLite refuses the row.
    bool write(const history::ShotRecord& shot);

private:
    QSqlQuery m_insert;
    int m_columns;
};

// The shots table's columns of versions 1 and 2, and the course problems'
// of version 2; the shots' and the course runs' columns of version 3.
inline constexpr int kVersion2ShotColumns = 23;
inline constexpr int kVersion2ProblemColumns = 14;
inline constexpr int kVersion3ShotColumns = 29;
inline constexpr int kVersion3RunColumns = 9;

// PRAGMA integrity_check of the file, through a connection of its own: "ok"
// when it passes.
QString integrityCheck(const QString& path);

QByteArray fileBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
// The names in a folder, sorted, without . and ..
QStringList folderEntries(const QString& folder);

// The shots' row of the history file as the writer wrote them, by a plain
// SELECT: (simulator, time) pairs, for the tests of other processes' writes.
std::vector<std::pair<std::int32_t, qint64>> shotStamps(const QString& path);

// A child process whose standard output the test reads line by line.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();  // kills it if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // The next line without its newline; none at the end of the output or
    // when `timeout` passes first.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    void kill();  // SIGKILL
    // Waits for the end: the exit status, or -signal for a killed process.
    int wait();

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_buffer;
    bool m_waited = false;
    int m_status = 0;
};

}  // namespace quelvartest
