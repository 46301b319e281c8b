// The history's reads and writes: each write one transaction through
// write(), the shots and the course runs read back row by row and checked
// (history/rowcheck.h), the Progress figures, the CSV export and clearing.
// Opening the file is history/opening.cpp's.
#include "history/history.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "courses/coursecode.h"
#include "history/checkpoint.h"
#include "history/columns.h"
#include "history/csvexport.h"
#include "history/filereads.h"
#include "history/rowcheck.h"
#include "history/schema.h"
#include "history/server.h"
#include "history/shooters.h"
#include "history/spool.h"
#include "history/sql.h"
#include "history/writing.h"
#include "platform/files/savefile.h"

namespace history {

using namespace sql;

namespace {

// Rows between two calls of loadProgress's progress function.
constexpr std::int64_t kRowsPerTick = 4096;
// How long the window's own reads wait for a server to answer, unless the
// URL says (connect_timeout); and how long one that did not answer is left
// alone.
constexpr int kReadConnectTimeoutSeconds = 3;
constexpr qint64 kServerRetryMs = 5000;

const char* const kShotColumnList = columns::kShots;
const char* const kRunColumnList = columns::kRuns;
const char* const kProblemColumnList = columns::kProblems;

// Which rows of one table a read takes: a time span over `timeColumn`, a
// picture (shots only), a shooter, a course code (runs only).
struct Filter {
    const char* timeColumn = "time";
    std::optional<Time> from;
    std::optional<Time> to;
    std::optional<TargetPicture> picture;
    std::optional<std::int64_t> shooter;
    std::optional<std::string> courseCode;
};

Filter shotFilter(const ShotQuery& query) {
    return {"time", query.from, query.to, query.picture, query.shooter, std::nullopt};
}

Filter runFilter(const ShotQuery& query) {
    return {"started", query.from, query.to, std::nullopt, query.shooter, std::nullopt};
}

// The WHERE clause of `filter`, its values bound in the same order by
// bindWhere: every value is bound, none is ever written into the SQL.
QString whereOf(const Filter& filter) {
    QStringList conditions;
    const QLatin1String time(filter.timeColumn);
    if (filter.from) conditions << QStringLiteral("%1 >= ?").arg(time);
    if (filter.to) conditions << QStringLiteral("%1 < ?").arg(time);
    if (filter.picture) conditions << QStringLiteral("picture = ?");
    if (filter.shooter) conditions << QStringLiteral("shooter = ?");
    if (filter.courseCode) conditions << QStringLiteral("course_code = ?");
    if (conditions.isEmpty()) return {};
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

void bindWhere(QSqlQuery& sql, const Filter& filter) {
    if (filter.from) sql.addBindValue(QVariant::fromValue<qlonglong>(millisecondsOf(*filter.from)));
    if (filter.to) sql.addBindValue(QVariant::fromValue<qlonglong>(millisecondsOf(*filter.to)));
    if (filter.picture) {
        sql.addBindValue(QString::fromUtf8(courses::pictureName(*filter.picture)));
    }
    if (filter.shooter) sql.addBindValue(QVariant::fromValue<qlonglong>(*filter.shooter));
    if (filter.courseCode) sql.addBindValue(QString::fromStdString(*filter.courseCode));
}

// Rows left out of a read because their check failed. All are counted but only the first reason is
// kept, so a badly damaged table does not pile up messages.
struct Refusals {
    std::int32_t count = 0;
    QString first;
    void add(const std::string& fault) {
        if (count++ == 0) first = QString::fromStdString(fault);
    }
};

// Reads the rows of `sql` (its values bound by `bind`) a row of `columns`
// cells at a time, giving each to `take`; `take` returns false to stop.
bool readRows(const QSqlDatabase& db, const QString& sql,
              const std::function<void(QSqlQuery&)>& bind, int columns,
              const std::function<bool(std::span<const Cell>)>& take, QString& error) {
    QSqlQuery query(db);
    // The rows are walked once, from first to last, so Qt need not keep the ones already passed; a
    // long history would otherwise fill memory twice.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        error = describe(query.lastError());
        return false;
    }
    bind(query);
    if (!query.exec()) {
        error = describe(query.lastError());
        return false;
    }
    // One set of cells serves all the rows. The span given to `take` is overwritten by the next
    // row, so `take` has to copy what it wants to keep.
    std::vector<Cell> cells(columns);
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            cells[column] = cellOf(query.value(column));
        // Stopping at the caller's wish is a success: false is returned only when SQLite failed,
        // and only then is `error` set.
        if (!take(cells)) return true;
    }
    // The loop also ends when a read fails part of the way through. The rows already given to
    // `take` are not taken back, so the caller may hold a partial result along with the error.
    if (failed(query.lastError())) {
        error = describe(query.lastError());
        return false;
    }
    return true;
}

// The checked shots of `query` in time order, each given to `take`; rows
// that fail their check are counted in `refusals`. `tick`, when given, is
// called every kRowsPerTick rows with the rows read and returns false to stop.
bool readShots(const QSqlDatabase& db, const ShotQuery& query,
               const std::function<void(const ShotRecord&)>& take, Refusals& refusals,
               QString& error, const std::function<bool(std::int64_t)>& tick = {}) {
    const Filter filter = shotFilter(query);
    const QString sql = QStringLiteral("SELECT %1 FROM shots%2 ORDER BY time, id")
                            .arg(QLatin1String(kShotColumnList), whereOf(filter));
    std::int64_t rows = 0;
    return readRows(
        db, sql, [&](QSqlQuery& sql) { bindWhere(sql, filter); }, kShotColumns,
        [&](std::span<const Cell> cells) {
            Checked<ShotRecord> shot = checkShotRow(cells);
            if (shot) {
                take(*shot.value);
            } else {
                refusals.add(shot.fault);
            }
            ++rows;
            return !tick || rows % kRowsPerTick != 0 || tick(rows);
        },
        error);
}

// The checked runs of `filter` in the order of their start, with their
// problems, into `runs`.
bool readRuns(const QSqlDatabase& db, const Filter& filter, std::vector<CourseRunRecord>& runs,
              Refusals& refusals, QString& error) {
    const QString where = whereOf(filter);
    std::unordered_map<std::int64_t, std::size_t> places;
    const bool read = readRows(
        db,
        QStringLiteral("SELECT %1 FROM course_runs%2 ORDER BY started, id")
            .arg(QLatin1String(kRunColumnList), where),
        [&](QSqlQuery& sql) { bindWhere(sql, filter); }, kRunColumns,
        [&](std::span<const Cell> cells) {
            Checked<CourseRunRecord> run = checkRunRow(cells);
            if (run) {
                places[run.value->id] = runs.size();
                runs.push_back(std::move(*run.value));
            } else {
                refusals.add(run.fault);
            }
            return true;
        },
        error);
    if (!read) return false;
    return readRows(
        db,
        QStringLiteral("SELECT %1 FROM course_problems WHERE run IN (SELECT id FROM course_runs%2) "
                       "ORDER BY run, problem")
            .arg(QLatin1String(kProblemColumnList), where),
        [&](QSqlQuery& sql) { bindWhere(sql, filter); }, kProblemColumns,
        [&](std::span<const Cell> cells) {
            Checked<ProblemRow> row = checkProblemRow(cells);
            if (!row) {
                refusals.add(row.fault);
                return true;
            }
            const auto place = places.find(row.value->run);
            if (place == places.end()) {
                refusals.add("problem row of a run that was left out");
                return true;
            }
            CourseRunRecord& run = runs[place->second];
            if (row.value->problem.index >= run.problems) {
                refusals.add("problem " + std::to_string(row.value->problem.index) +
                             " is past its run's " + std::to_string(run.problems) + " problems");
                return true;
            }
            run.results.push_back(row.value->problem);
            return true;
        },
        error);
}

std::optional<std::int64_t> countRows(const QSqlDatabase& db, const char* table,
                                      const Filter& filter, QString& error) {
    QSqlQuery sql(db);
    sql.setForwardOnly(true);
    if (!sql.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)) +
                     whereOf(filter))) {
        error = describe(sql.lastError());
        return std::nullopt;
    }
    bindWhere(sql, filter);
    if (!sql.exec() || !sql.next()) {
        error = describe(sql.lastError());
        return std::nullopt;
    }
    return sql.value(0).toLongLong();
}

// SQLite's own handle of a file's connection; none on a server's.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver() == nullptr ? QVariant() : db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The Progress figures of `query` on `db` added to `tally`, the rows left
// out counted in; `onProgress`, when given, as loadProgress's, with the rows
// in all counted first. A file's rows are read through SQLite's own handle,
// each checked where the statement holds it; a server's through Qt SQL.
// False when `onProgress` stopped the read.
bool tallyProgress(const QSqlDatabase& db, const ShotQuery& query, ProgressTally& tally,
                   QString& error,
                   const std::function<bool(std::int64_t, std::int64_t)>& onProgress) {
    sqlite3* const handle = sqliteHandle(db);
    std::optional<std::int64_t> total;
    if (onProgress) {
        // The rows in all first, so the window can show how far it has come.
        std::string why;
        total = handle != nullptr ? filereads::countShots(handle, query, why)
                                  : countRows(db, "shots", shotFilter(query), error);
        if (!total) {
            if (handle != nullptr) error = QString::fromStdString(why);
            return true;
        }
        if (!onProgress(0, *total)) return false;
        tally.reserve(*total);
    }
    bool stopped = false;
    std::function<bool(std::int64_t)> tick;
    if (onProgress) {
        tick = [&](std::int64_t rows) {
            stopped = !onProgress(rows, *total);
            return !stopped;
        };
    }
    if (handle != nullptr) {
        std::int32_t skipped = 0;
        std::string why;
        if (!filereads::tallyShots(handle, query, tally, skipped, why, kRowsPerTick, tick)) {
            error = QString::fromStdString(why);
        }
        tally.addSkipped(skipped);
    } else {
        Refusals refusals;
        readShots(
            db, query, [&](const ShotRecord& shot) { tally.add(shot); }, refusals, error, tick);
        tally.addSkipped(refusals.count);
    }
    return !stopped;
}

// A shooter's row: id, name. The name must be one the program takes, as
// it keeps it.
std::optional<ShooterRecord> shooterOf(std::span<const Cell> cells) {
    const auto* id = std::get_if<std::int64_t>(&cells[0]);
    const auto* name = std::get_if<std::string>(&cells[1]);
    if (id == nullptr || *id < 1 || name == nullptr) return std::nullopt;
    const QString text = QString::fromStdString(*name);
    const ShooterName read = readShooterName(text);
    if (read.refusal != NameRefusal::None || read.name != text) return std::nullopt;
    return ShooterRecord{*id, *name};
}

// The checked shooters of `sql` (id, name), in the order of their names as
// the user's locale sorts them.
std::vector<ShooterRecord> readShooters(const QSqlDatabase& db, const QString& sql,
                                        const std::function<void(QSqlQuery&)>& bind,
                                        Refusals& refusals, QString& error) {
    std::vector<ShooterRecord> shooters;
    readRows(
        db, sql, bind, 2,
        [&](std::span<const Cell> cells) {
            if (auto shooter = shooterOf(cells)) {
                shooters.push_back(std::move(*shooter));
            } else {
                refusals.add("a shooter's row holds no name the program takes");
            }
            return true;
        },
        error);
    std::stable_sort(shooters.begin(), shooters.end(),
                     [](const ShooterRecord& a, const ShooterRecord& b) {
                         return QString::localeAwareCompare(QString::fromStdString(a.name),
                                                            QString::fromStdString(b.name)) < 0;
                     });
    return shooters;
}

std::vector<ShooterRecord> allShooters(const QSqlDatabase& db, Refusals& refusals, QString& error) {
    return readShooters(
        db, QStringLiteral("SELECT id, name FROM shooters ORDER BY id"), [](QSqlQuery&) {},
        refusals, error);
}

// The class results of `query` on `db`; `tick` as readShots's.
ClassResults readClassResults(const QSqlDatabase& db, const ClassQuery& query, QString& error,
                              const std::function<bool(std::int64_t)>& tick = {}) {
    ClassTally tally;
    Refusals refusals;
    const std::vector<ShooterRecord> shooters = allShooters(db, refusals, error);
    std::vector<CourseRunRecord> runs;
    if (query.courseCode) {
        Filter filter;
        filter.timeColumn = "started";
        filter.courseCode = query.courseCode;
        readRuns(db, filter, runs, refusals, error);
        for (const CourseRunRecord& run : runs) tally.addRun(run, true);
    } else {
        ShotQuery period;
        period.from = query.from;
        period.to = query.to;
        readShots(
            db, period, [&](const ShotRecord& shot) { tally.addShot(shot); }, refusals, error,
            tick);
        readRuns(db, runFilter(period), runs, refusals, error);
        for (const CourseRunRecord& run : runs) tally.addRun(run, false);
    }
    tally.addSkipped(refusals.count);
    return tally.results(shooters);
}

// Opens a read-only connection of the calling thread's own to the history
// at `path` and gives it to `read`; why it could not, when it could not.
// The same on a server: a connection of the calling thread's own, made
// for the read, to a database whose mark says it is a history of this
// schema (an empty one holds nothing yet; an older one is read once a
// station has migrated it).
QString readOnlyServer(const QString& location,
                       const std::function<void(const QSqlDatabase&)>& read) {
    const ServerUrlReading reading = readServerUrl(location.toStdString());
    if (!reading.url) return QString::fromStdString(reading.refusal);
    const QString where = QString::fromStdString(urlText(*reading.url));
    const QString name = connectionName();
    if (const QString error = server::connect(name, *reading.url); !error.isEmpty()) {
        return QStringLiteral("the server %1 cannot be reached: %2").arg(where, error);
    }
    QString failure;
    {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlError error;
        const std::optional<server::Mark> mark = server::readMark(db, error);
        if (!mark) {
            failure = describe(error);
        } else if (mark->isEmpty()) {
            // No station has sent anything yet: nothing to read.
        } else if (!mark->isOurs() || mark->version != schema::kVersion) {
            failure = QStringLiteral("%1 is not a history this program reads").arg(where);
        } else {
            read(db);
        }
    }
    server::disconnect(name);
    return failure;
}

QString readOnly(const QString& path, const std::function<void(const QSqlDatabase&)>& read) {
    if (isServerLocation(path)) return readOnlyServer(path, read);
    if (const QString reason = notOurKind(path); !reason.isEmpty()) return reason;
    if (!QFileInfo(path).isFile()) {
        return QStringLiteral("there is no history at %1").arg(native(path));
    }
    const QString name = connectionName();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        QSqlError error;
        std::optional<FileMark> mark;
        if (!db.open()) {
            failure = describe(db.lastError());
        } else if (!(mark = readMark(db, error))) {
            failure = describe(error);
        } else if (!mark->isOurs() || mark->version != schema::kVersion) {
            // An older one is read once this program has migrated it.
            failure = QStringLiteral("%1 is not a history this program reads").arg(native(path));
        } else {
            read(db);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

}  // namespace

bool History::canWrite() {
    absorb();
    if (m_state == State::Ready) return true;
    m_lastError = QStringLiteral("the history is not in use: %1").arg(m_reason);
    return false;
}

bool History::write(const std::function<bool(const QSqlDatabase&, QSqlError&)>& body) {
    if (!canWrite()) return false;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlError error;
    const Transaction outcome = transact(
        db,
        [&](QSqlError& bodyError) {
            m_lastError.clear();
            return body(db, bodyError);
        },
        error);
    switch (outcome) {
    case Transaction::Committed: committed(); return true;
    case Transaction::Abandoned: return false;  // the body's refusal is in m_lastError
    case Transaction::Failed: break;
    }
    // A constraint is the caller's values at fault (a problem naming a shot
    // that is not there), not the file's; and while shots go to the spool, a
    // file that another program holds is no reason to stop.
    if (sqliteCode(error) == kSqliteConstraint || (m_spool && isBusy(error))) {
        m_lastError = describe(error);
        return false;
    }
    failWrite(describe(error));
    return false;
}

void History::committed() {
    if (!m_checkpointer) return;
    m_checkpointer->committed();
    if (m_checkpointer->mustCheckpoint()) {
        QSqlError error;
        if (run(QSqlDatabase::database(m_connection, false),
                QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), error)) {
            m_checkpointer->checkpointedHere();
        }
    }
}

// Only writing stops here: the connection stays open, so shots, courseRuns, progress and exportCsv
// still read what was stored before. Later writes are turned away by canWrite.
void History::failWrite(const QString& error) {
    m_lastError = error;
    disable(QStringLiteral("%1 cannot be written: %2").arg(native(m_path), error),
            QStringLiteral("The history could not be written (%1); the trainer goes on without "
                           "history.")
                .arg(error));
}

bool History::keep(const WriteItem& item) {
    QString error;
    if (!m_spool || !m_spool->put(m_destination, m_session, item, error)) {
        failWrite(error.isEmpty() ? QStringLiteral("there is no spool") : error);
        return false;
    }
    ++m_kept;
    if (m_sender) m_sender->wake();
    return true;
}

bool History::mineWaiting() {
    if (m_kept == 0 || !m_spool) return false;
    QString error;
    const std::optional<std::int64_t> waiting =
        m_spool->count(m_destination, m_session, std::nullopt, error);
    if (waiting && *waiting == 0) {
        m_kept = 0;
        return false;
    }
    return true;
}

bool History::submit(const WriteItem& item, int* rows) {
    if (m_engine == Engine::Server) return keep(item);
    // What this session wrote before and still waits in the spool comes
    // first: the writes reach the file in the order they were made.
    if (mineWaiting()) return keep(item);
    if (!m_writer) m_writer = std::make_unique<sql::Writer>(m_connection);
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlError error;
    const Transaction outcome = transact(
        db, sql::Engine::File, m_spool ? 1 : kWriteAttempts,
        [&](QSqlError& bodyError) { return m_writer->apply(item, bodyError, rows); }, error);
    if (outcome == Transaction::Committed) {
        committed();
        return true;
    }
    if (m_spool && isBusy(error)) {
        // Another program holds the file longer than a frame: the write
        // waits in the spool and the sender writes it once the file is free.
        if (rows != nullptr) *rows = -1;
        return keep(item);
    }
    if (isWritesFault(error, sql::Engine::File)) {
        m_lastError = describe(error);
        return false;
    }
    failWrite(describe(error));
    return false;
}

std::optional<std::int64_t> History::waitingShots() {
    if (!m_spool) return std::nullopt;
    QString error;
    return m_spool->count(m_destination, std::nullopt, WriteKind::Shot, error);
}

bool History::waitSent(std::chrono::milliseconds limit) {
    QElapsedTimer waited;
    waited.start();
    // One word to the sender to look now; after that it keeps its own pace,
    // so that a server that does not answer is not asked over and over.
    if (m_sender) m_sender->wake();
    for (;;) {
        absorb();
        if (!mineWaiting()) return true;
        if (!m_sender || waited.elapsed() >= limit.count()) return false;
        QThread::msleep(5);
    }
}

std::optional<std::int64_t> History::recordShot(const ShotRecord& given) {
    if (!canWrite()) return std::nullopt;
    ShotRecord shot = given;
    shot.session = m_session;
    shot.id = sql::newId();
    if (shot.shooter == 0) shot.shooter = m_firstShooter;
    if (const auto fault = shotRecordFault(shot)) {
        m_lastError =
            QStringLiteral("the shot is out of bounds: %1").arg(QString::fromStdString(*fault));
        return std::nullopt;
    }
    m_lastError.clear();
    if (!submit(sql::shotWrite(shot))) return std::nullopt;
    m_shotIds.insert(shot.id);
    return shot.id;
}

std::optional<std::int64_t> History::startCourseRun(const CourseRunRecord& given) {
    if (!canWrite()) return std::nullopt;
    CourseRunRecord run = given;
    run.id = sql::newId();
    run.session = m_session;
    if (run.shooter == 0) run.shooter = m_firstShooter;
    run.ended.reset();
    run.outcome = RunOutcome::Unended;
    run.results.clear();
    if (const auto fault = runRecordFault(run)) {
        m_lastError = QStringLiteral("the course run is out of bounds: %1")
                          .arg(QString::fromStdString(*fault));
        return std::nullopt;
    }
    m_lastError.clear();
    if (!submit(sql::runStartWrite(run))) return std::nullopt;
    m_runs[run.id] = RunOn{run.problems, run.started, false};
    return run.id;
}

bool History::recordProblem(std::int64_t run, const ProblemRecord& problem) {
    if (!canWrite()) return false;
    m_lastError.clear();
    std::optional<std::int32_t> problems;
    if (const auto known = m_runs.find(run); known != m_runs.end()) {
        problems = known->second.problems;
    } else if (m_engine == Engine::File) {
        // A run of an earlier session: the file says how many problems it has.
        QSqlQuery find(QSqlDatabase::database(m_connection, false));
        find.prepare(QStringLiteral("SELECT problems FROM course_runs WHERE id = ?"));
        find.addBindValue(QVariant::fromValue<qlonglong>(run));
        if (find.exec() && find.next()) {
            problems = static_cast<std::int32_t>(find.value(0).toLongLong());
        }
    }
    if (!problems) {
        m_lastError = QStringLiteral("there is no course run %1").arg(run);
        return false;
    }
    if (const auto fault = problemRecordFault(problem, *problems)) {
        m_lastError =
            QStringLiteral("the problem is out of bounds: %1").arg(QString::fromStdString(*fault));
        return false;
    }
    if (problem.shot && !m_shotIds.contains(*problem.shot)) {
        bool found = false;
        if (m_engine == Engine::File) {
            QSqlQuery find(QSqlDatabase::database(m_connection, false));
            find.prepare(QStringLiteral("SELECT 1 FROM shots WHERE id = ?"));
            find.addBindValue(QVariant::fromValue<qlonglong>(*problem.shot));
            found = find.exec() && find.next();
        }
        if (!found) {
            m_lastError = QStringLiteral("there is no shot %1").arg(*problem.shot);
            return false;
        }
    }
    return submit(sql::problemWrite(run, problem));
}

bool History::endCourseRun(std::int64_t run, RunOutcome outcome, Time ended) {
    if (outcome == RunOutcome::Unended) {
        m_lastError = QStringLiteral("a run ends finished or stopped");
        return false;
    }
    if (!canWrite()) return false;
    m_lastError.clear();
    const QString notOn =
        QStringLiteral("there is no course run %1 that started by then and is on").arg(run);
    const auto known = m_runs.find(run);
    if (known != m_runs.end()) {
        if (known->second.ended || ended < known->second.started) {
            m_lastError = notOn;
            return false;
        }
    } else if (m_engine == Engine::Server) {
        m_lastError = notOn;
        return false;
    }
    int rows = -1;
    if (!submit(sql::runEndWrite(run, outcome, ended), &rows)) return false;
    if (known == m_runs.end() && rows == 0) {
        m_lastError = notOn;
        return false;
    }
    if (known != m_runs.end()) known->second.ended = true;
    return true;
}

QString History::readConnection() const {
    if (m_engine == Engine::File) return m_connection;
    if (m_state != State::Ready) return {};
    if (!m_serverConnection.isEmpty()) {
        if (QSqlDatabase::database(m_serverConnection, false).isOpen()) return m_serverConnection;
        server::disconnect(m_serverConnection);
        m_serverConnection.clear();
    }
    // A server that did not answer a moment ago is not asked again at once:
    // a window that reads several things waits once, not for each.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_serverFailedAt != 0 && now - m_serverFailedAt < kServerRetryMs) return {};
    const QString name = connectionName();
    if (!server::connect(name, m_server, kReadConnectTimeoutSeconds).isEmpty()) {
        m_serverFailedAt = now;
        return {};
    }
    m_serverFailedAt = 0;
    m_serverConnection = name;
    return name;
}

ShotList History::shots(const ShotQuery& query) const {
    ShotList list;
    const QString connection = readConnection();
    if (connection.isEmpty()) return list;
    Refusals refusals;
    QString error;
    readShots(
        QSqlDatabase::database(connection, false), query,
        [&](const ShotRecord& shot) { list.shots.push_back(shot); }, refusals, error);
    list.skipped = refusals.count;
    list.firstFault = refusals.first;
    if (!error.isEmpty()) list.firstFault = error;
    return list;
}

RunList History::courseRuns(const ShotQuery& query) const {
    RunList list;
    const QString connection = readConnection();
    if (connection.isEmpty()) return list;
    Refusals refusals;
    QString error;
    readRuns(QSqlDatabase::database(connection, false), runFilter(query), list.runs, refusals,
             error);
    list.skipped = refusals.count;
    list.firstFault = error.isEmpty() ? refusals.first : error;
    return list;
}

ProgressFigures History::progress(const ShotQuery& query) const {
    ProgressTally tally;
    if (const QString connection = readConnection(); !connection.isEmpty()) {
        QString error;
        tallyProgress(QSqlDatabase::database(connection, false), query, tally, error, {});
    }
    return tally.takeFigures();
}

std::optional<Counts> History::count(const ShotQuery& query) const {
    const QString connection = readConnection();
    if (connection.isEmpty()) return std::nullopt;
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    QString error;
    const auto shots = countRows(db, "shots", shotFilter(query), error);
    const auto runs = countRows(db, "course_runs", runFilter(query), error);
    if (!shots || !runs) return std::nullopt;
    return Counts{*shots, *runs};
}

// ---------------------------------------------------------------------------
// Shooters

std::vector<ShooterRecord> History::shooters() const {
    const QString connection = readConnection();
    if (connection.isEmpty()) return {};
    Refusals refusals;
    QString error;
    return allShooters(QSqlDatabase::database(connection, false), refusals, error);
}

std::optional<ShooterRecord> History::findShooter(const QString& name) const {
    const ShooterName read = readShooterName(name);
    if (read.refusal != NameRefusal::None) return std::nullopt;
    const QString connection = readConnection();
    if (connection.isEmpty()) return std::nullopt;
    Refusals refusals;
    QString error;
    const std::vector<ShooterRecord> found = readShooters(
        QSqlDatabase::database(connection, false),
        QStringLiteral("SELECT id, name FROM shooters WHERE folded = ?"),
        [&](QSqlQuery& sql) { sql.addBindValue(read.key); }, refusals, error);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::optional<ShooterRecord> History::firstShooterRecord() const {
    if (m_firstShooter == 0) return std::nullopt;
    if (m_engine == Engine::Server) return ShooterRecord{m_firstShooter, m_firstShooterName};
    for (const ShooterRecord& shooter : shooters()) {
        if (shooter.id == m_firstShooter) return shooter;
    }
    return std::nullopt;
}

std::optional<ShooterRecord> History::addShooter(const QString& name) {
    if (!canWrite()) return std::nullopt;
    const ShooterName read = readShooterName(name);
    if (read.refusal != NameRefusal::None) {
        m_lastError = nameRefusalMessage(read.refusal);
        return std::nullopt;
    }
    if (m_engine == Engine::File) {
        if (const auto found = findShooter(name)) return found;
    }
    // A new shooter's id is made from its key: two programs that add the
    // same shooter at once (or two stations, one of them while its server
    // is away) add one, and the unique key holds it too.
    const ShooterRecord made{sql::shooterIdOf(read.key), read.name.toStdString()};
    const Time added{std::chrono::milliseconds{QDateTime::currentMSecsSinceEpoch()}};
    int rows = -1;
    m_lastError.clear();
    if (!submit(sql::shooterWrite(made.id, read.name, read.key, added), &rows)) {
        return std::nullopt;
    }
    if (rows == 0) {
        // Made a moment ago by another program, under an id of its own.
        if (const auto found = findShooter(name)) return found;
    }
    return made;
}

// ---------------------------------------------------------------------------
// Class results

ClassResults History::classResults(const ClassQuery& query) const {
    const QString connection = readConnection();
    if (connection.isEmpty()) return {};
    QString error;
    return readClassResults(QSqlDatabase::database(connection, false), query, error);
}

std::vector<std::string> History::courseCodes() const {
    std::vector<std::string> codes;
    const QString connection = readConnection();
    if (connection.isEmpty()) return codes;
    QString error;
    readRows(
        QSqlDatabase::database(connection, false),
        QStringLiteral("SELECT course_code, max(started) FROM course_runs "
                       "WHERE course_code IS NOT NULL GROUP BY course_code ORDER BY 2 DESC"),
        [](QSqlQuery&) {}, 2,
        [&](std::span<const Cell> cells) {
            const auto* code = std::get_if<std::string>(&cells[0]);
            if (code != nullptr && !code->empty() && code->size() <= courses::kCourseCodeMaxInput) {
                codes.push_back(*code);
            }
            return true;
        },
        error);
    return codes;
}

// ---------------------------------------------------------------------------
// Export and clearing

ExportResult History::exportCsv(const QString& path, const ShotQuery& query) const {
    ExportResult result;
    if (m_state != State::Ready && m_connection.isEmpty()) {
        result.error = QStringLiteral("the history is not in use: %1").arg(m_reason);
        return result;
    }
    if (readConnection().isEmpty()) {
        result.error = QStringLiteral("the server %1 cannot be reached").arg(m_path);
        return result;
    }
    const ShotList list = shots(query);
    const RunList runs = courseRuns();
    if (!list.firstFault.isEmpty() && list.shots.empty() && list.skipped == 0) {
        result.error = list.firstFault;
        return result;
    }
    const std::string csv = shotsCsv(list.shots, runs.runs, shooters());
    if (!platform::saveFile(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())),
                            &result.error)) {
        return result;
    }
    result.written = true;
    result.shots = static_cast<std::int32_t>(list.shots.size());
    result.skipped = list.skipped;
    return result;
}

bool History::clear(std::optional<std::int64_t> shooter) {
    if (!canWrite()) return false;
    const auto deleteAll = [&](const QSqlDatabase& db, QSqlError& error) {
        const auto runStatement = [&](const QString& statement, bool bindShooter) {
            QSqlQuery sql(db);
            sql.prepare(statement);
            if (bindShooter) sql.addBindValue(QVariant::fromValue<qlonglong>(*shooter));
            if (!sql.exec()) {
                error = sql.lastError();
                return false;
            }
            return true;
        };
        const QString of = shooter ? QStringLiteral(" WHERE shooter = ?") : QString();
        const bool deleted =
            runStatement(QStringLiteral("DELETE FROM course_problems") +
                             (shooter ? QStringLiteral(" WHERE run IN (SELECT id FROM "
                                                       "course_runs WHERE shooter = ?)")
                                      : QString()),
                         shooter.has_value()) &&
            runStatement(QStringLiteral("DELETE FROM course_runs") + of, shooter.has_value()) &&
            runStatement(QStringLiteral("DELETE FROM shots") + of, shooter.has_value());
        if (!deleted) return false;
        // The sessions nothing belongs to any more, this run's kept.
        QSqlQuery sessions(db);
        sessions.prepare(
            QStringLiteral("DELETE FROM sessions WHERE id <> ? AND id NOT IN (SELECT session FROM "
                           "shots) AND id NOT IN (SELECT session FROM course_runs)"));
        sessions.addBindValue(QVariant::fromValue<qlonglong>(m_session));
        if (!sessions.exec()) {
            error = sessions.lastError();
            return false;
        }
        return true;
    };
    bool cleared = false;
    if (m_engine == Engine::Server) {
        const QString connection = readConnection();
        if (connection.isEmpty()) {
            m_lastError = QStringLiteral("the server %1 cannot be reached").arg(m_path);
            return false;
        }
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        QSqlError error;
        const std::optional<bool> may = server::mayDelete(db, error);
        if (!may) {
            m_lastError = describe(error);
            return false;
        }
        if (!*may) {
            m_lastError = QStringLiteral("the role %1 may not delete from the history on %2")
                              .arg(QString::fromStdString(m_server.user), m_path);
            return false;
        }
        const Transaction outcome = transact(
            db, sql::Engine::Server, 3, [&](QSqlError& error) { return deleteAll(db, error); },
            error);
        if (outcome != Transaction::Committed) {
            m_lastError = describe(error);
            return false;
        }
        cleared = true;
    } else {
        // The file's lock is waited for as long as a write without a spool
        // waits: a clearing is asked for, and seen to.
        QSqlError ignored;
        const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (m_spool) {
            run(db, QStringLiteral("PRAGMA busy_timeout=%1").arg(m_options.busyTimeoutMs), ignored);
        }
        cleared = write(deleteAll);
        if (m_spool) {
            run(db, QStringLiteral("PRAGMA busy_timeout=%1").arg(m_options.frameMs), ignored);
        }
    }
    if (cleared) {
        // What this station still keeps for the history goes too, but the
        // sessions, which the writes to come belong to.
        if (m_spool) {
            QString error;
            m_spool->forgetWrites(m_destination, shooter, error);
        }
        if (!shooter) {
            m_runs.clear();
            m_shotIds.clear();
        }
    }
    return cleared;
}

ProgressLoad loadProgress(const QString& path, const ShotQuery& query,
                          const std::function<bool(std::int64_t, std::int64_t)>& onProgress) {
    ProgressLoad load;
    ProgressTally tally;
    QString readError;
    bool stopped = false;
    load.error = readOnly(path, [&](const QSqlDatabase& db) {
        stopped = !tallyProgress(db, query, tally, readError, onProgress);
    });
    if (load.error.isEmpty()) {
        load.error = readError;
        load.complete = readError.isEmpty() && !stopped;
    }
    load.figures = tally.takeFigures();
    return load;
}

ClassLoad loadClassResults(const QString& path, const ClassQuery& query,
                           const std::function<bool(std::int64_t, std::int64_t)>& onProgress) {
    ClassLoad load;
    QString readError;
    bool stopped = false;
    load.error = readOnly(path, [&](const QSqlDatabase& db) {
        std::function<bool(std::int64_t)> tick;
        std::optional<std::int64_t> total;
        if (onProgress && !query.courseCode) {
            ShotQuery period;
            period.from = query.from;
            period.to = query.to;
            total = countRows(db, "shots", shotFilter(period), readError);
            if (!total) return;
            stopped = !onProgress(0, *total);
            if (stopped) return;
            tick = [&](std::int64_t rows) {
                stopped = !onProgress(rows, *total);
                return !stopped;
            };
        }
        load.results = readClassResults(db, query, readError, tick);
    });
    if (load.error.isEmpty()) {
        load.error = readError;
        load.complete = readError.isEmpty() && !stopped;
    }
    return load;
}

}  // namespace history
