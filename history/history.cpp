// The history's reads and writes: each write one transaction through
// write(), the shots and the course runs read back row by row and checked
// (history/rowcheck.h), the Progress figures, the CSV export and clearing.
// Opening the file is history/opening.cpp's.
#include "history/history.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <string>
#include <unordered_map>

#include "history/columns.h"
#include "history/csvexport.h"
#include "history/rowcheck.h"
#include "history/schema.h"
#include "history/server.h"
#include "history/spool.h"
#include "history/sql.h"
#include "history/writing.h"
#include "platform/files/savefile.h"

namespace history {

using namespace sql;

namespace {

// Rows between two calls of loadProgress's progress function.
constexpr std::int64_t kRowsPerTick = 4096;

const char* const kShotColumnList = columns::kShots;
const char* const kRunColumnList = columns::kRuns;
const char* const kProblemColumnList = columns::kProblems;

// The WHERE clause of `query` over the column `timeColumn`, its values bound
// in order by bindWhere.
QString whereOf(const ShotQuery& query, const char* timeColumn, bool withPicture) {
    QStringList conditions;
    if (query.from) conditions << QStringLiteral("%1 >= ?").arg(QLatin1String(timeColumn));
    if (query.to) conditions << QStringLiteral("%1 < ?").arg(QLatin1String(timeColumn));
    if (withPicture && query.picture) conditions << QStringLiteral("picture = ?");
    if (conditions.isEmpty()) return {};
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

void bindWhere(QSqlQuery& sql, const ShotQuery& query, bool withPicture) {
    if (query.from) sql.addBindValue(QVariant::fromValue<qlonglong>(millisecondsOf(*query.from)));
    if (query.to) sql.addBindValue(QVariant::fromValue<qlonglong>(millisecondsOf(*query.to)));
    if (withPicture && query.picture) {
        sql.addBindValue(QString::fromUtf8(courses::pictureName(*query.picture)));
    }
}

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
    std::vector<Cell> cells(columns);
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            cells[column] = cellOf(query.value(column));
        if (!take(cells)) return true;
    }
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
    const QString sql = QStringLiteral("SELECT %1 FROM shots%2 ORDER BY time, id")
                            .arg(QLatin1String(kShotColumnList), whereOf(query, "time", true));
    std::int64_t rows = 0;
    return readRows(
        db, sql, [&](QSqlQuery& sql) { bindWhere(sql, query, true); }, kShotColumns,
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

std::optional<std::int64_t> countShots(const QSqlDatabase& db, const ShotQuery& query,
                                       QString& error) {
    QSqlQuery sql(db);
    sql.setForwardOnly(true);
    if (!sql.prepare(QStringLiteral("SELECT count(*) FROM shots") + whereOf(query, "time", true))) {
        error = describe(sql.lastError());
        return std::nullopt;
    }
    bindWhere(sql, query, true);
    if (!sql.exec() || !sql.next()) {
        error = describe(sql.lastError());
        return std::nullopt;
    }
    return sql.value(0).toLongLong();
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
    case Transaction::Committed: return true;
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
    if (outcome == Transaction::Committed) return true;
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
    const QString name = connectionName();
    if (!server::connect(name, m_server).isEmpty()) return {};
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
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    Refusals refusals;
    QString error;
    const QString where = whereOf(query, "started", false);
    std::unordered_map<std::int64_t, std::size_t> places;
    readRows(
        db,
        QStringLiteral("SELECT %1 FROM course_runs%2 ORDER BY started, id")
            .arg(QLatin1String(kRunColumnList), where),
        [&](QSqlQuery& sql) { bindWhere(sql, query, false); }, kRunColumns,
        [&](std::span<const Cell> cells) {
            Checked<CourseRunRecord> run = checkRunRow(cells);
            if (run) {
                places[run.value->id] = list.runs.size();
                list.runs.push_back(std::move(*run.value));
            } else {
                refusals.add(run.fault);
            }
            return true;
        },
        error);
    readRows(
        db,
        QStringLiteral("SELECT %1 FROM course_problems WHERE run IN (SELECT id FROM course_runs%2) "
                       "ORDER BY run, problem")
            .arg(QLatin1String(kProblemColumnList), where),
        [&](QSqlQuery& sql) { bindWhere(sql, query, false); }, kProblemColumns,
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
            CourseRunRecord& run = list.runs[place->second];
            if (row.value->problem.index >= run.problems) {
                refusals.add("problem " + std::to_string(row.value->problem.index) +
                             " is past its run's " + std::to_string(run.problems) + " problems");
                return true;
            }
            run.results.push_back(row.value->problem);
            return true;
        },
        error);
    list.skipped = refusals.count;
    list.firstFault = error.isEmpty() ? refusals.first : error;
    return list;
}

ProgressFigures History::progress(const ShotQuery& query) const {
    ProgressTally tally;
    if (const QString connection = readConnection(); !connection.isEmpty()) {
        Refusals refusals;
        QString error;
        readShots(
            QSqlDatabase::database(connection, false), query,
            [&](const ShotRecord& shot) { tally.add(shot); }, refusals, error);
        tally.addSkipped(refusals.count);
    }
    return tally.figures();
}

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
    const std::string csv = shotsCsv(list.shots, runs.runs);
    if (!platform::saveFile(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())),
                            &result.error)) {
        return result;
    }
    result.written = true;
    result.shots = static_cast<std::int32_t>(list.shots.size());
    result.skipped = list.skipped;
    return result;
}

bool History::clear() {
    if (!canWrite()) return false;
    const auto deleteAll = [&](const QSqlDatabase& db, QSqlError& error) {
        for (const char* table : {"course_problems", "course_runs", "shots"}) {
            if (!run(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)), error)) {
                return false;
            }
        }
        QSqlQuery sessions(db);
        sessions.prepare(QStringLiteral("DELETE FROM sessions WHERE id <> ?"));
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
            m_spool->forgetWrites(m_destination, error);
        }
        m_runs.clear();
        m_shotIds.clear();
    }
    return cleared;
}

namespace {

// The figures read on an open connection whose history was found fit to read.
void loadFigures(const QSqlDatabase& db, const ShotQuery& query,
                 const std::function<bool(std::int64_t, std::int64_t)>& onProgress,
                 ProgressTally& tally, ProgressLoad& load) {
    QString readError;
    bool stopped = false;
    Refusals refusals;
    const auto read = [&](const std::function<bool(std::int64_t)>& tick) {
        readShots(
            db, query, [&](const ShotRecord& shot) { tally.add(shot); }, refusals, readError, tick);
    };
    if (!onProgress) {
        read({});
    } else if (const auto total = countShots(db, query, readError)) {
        // The rows in all first, so the window can show how far it has come.
        stopped = !onProgress(0, *total);
        if (!stopped) {
            read([&](std::int64_t rows) {
                stopped = !onProgress(rows, *total);
                return !stopped;
            });
        }
    }
    tally.addSkipped(refusals.count);
    load.error = readError;
    load.complete = readError.isEmpty() && !stopped;
}

ProgressLoad loadServerProgress(const QString& location, const ShotQuery& query,
                                const std::function<bool(std::int64_t, std::int64_t)>& onProgress) {
    ProgressLoad load;
    const ServerUrlReading reading = readServerUrl(location.toStdString());
    if (!reading.url) {
        load.error = QString::fromStdString(reading.refusal);
        return load;
    }
    const QString where = QString::fromStdString(urlText(*reading.url));
    const QString name = connectionName();
    if (const QString error = server::connect(name, *reading.url); !error.isEmpty()) {
        load.error = QStringLiteral("the server %1 cannot be reached: %2").arg(where, error);
        return load;
    }
    ProgressTally tally;
    {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlError error;
        const std::optional<server::Mark> mark = server::readMark(db, error);
        if (!mark) {
            load.error = describe(error);
        } else if (mark->isEmpty()) {
            load.complete = true;  // no trainer has sent a shot yet
        } else if (!mark->isOurs() || mark->version > schema::kVersion) {
            load.error = QStringLiteral("%1 is not a history this program reads").arg(where);
        } else {
            loadFigures(db, query, onProgress, tally, load);
        }
    }
    server::disconnect(name);
    load.figures = tally.figures();
    return load;
}

}  // namespace

ProgressLoad loadProgress(const QString& path, const ShotQuery& query,
                          const std::function<bool(std::int64_t, std::int64_t)>& onProgress) {
    if (isServerLocation(path)) return loadServerProgress(path, query, onProgress);
    ProgressLoad load;
    if (const QString reason = notOurKind(path); !reason.isEmpty()) {
        load.error = reason;
        return load;
    }
    if (!QFileInfo(path).isFile()) {
        load.error = QStringLiteral("there is no history at %1").arg(native(path));
        return load;
    }
    const QString name = connectionName();
    ProgressTally tally;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        QSqlError error;
        std::optional<FileMark> mark;
        if (!db.open()) {
            load.error = describe(db.lastError());
        } else if (!(mark = readMark(db, error))) {
            load.error = describe(error);
        } else if (!mark->isOurs() || mark->version > schema::kVersion) {
            load.error = QStringLiteral("%1 is not a history this program reads").arg(native(path));
        } else {
            loadFigures(db, query, onProgress, tally, load);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    load.figures = tally.figures();
    return load;
}

}  // namespace history
