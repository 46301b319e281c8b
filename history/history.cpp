// The history's reads and writes: each write one transaction through
// write(), the shots and the course runs read back row by row and checked
// (history/rowcheck.h), the Progress figures, the CSV export and clearing.
// Opening the file is history/opening.cpp's.
#include "history/history.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <string>
#include <unordered_map>

#include "history/csvexport.h"
#include "history/rowcheck.h"
#include "history/schema.h"
#include "history/sql.h"
#include "platform/files/savefile.h"

namespace history {

using namespace sql;

namespace {

// Rows between two calls of loadProgress's progress function.
constexpr std::int64_t kRowsPerTick = 4096;

const char kShotColumnList[] =
    "id, time, session, simulator, true_range, wind_speed, wind_direction, picture, zero_range, "
    "elevation, windage, target_x, target_y, impact_dx, impact_dy, hit, dial_range, dial_dy, "
    "estimate, solution_elevation, solution_windage, correction_elevation, correction_windage, "
    "hostage_hit, wind_call_speed, wind_call_clock, wind_call_drift, wind_drift, wind_call_clicks";
const char kRunColumnList[] =
    "id, session, simulator, course_name, course_code, problems, started, ended, outcome";
const char kProblemColumnList[] =
    "run, problem, true_range, wind_speed, wind_direction, picture, time_limit, estimate, hit, "
    "out_of_time, impact_dx, impact_dy, time_taken, shot, hostage_hit, wind_call_speed, "
    "wind_call_clock, wind_call_drift_error, wind_call_value_right";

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
    // that is not there), not the file's.
    if (sqliteCode(error) == kSqliteConstraint) {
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

std::optional<std::int64_t> History::recordShot(const ShotRecord& given) {
    if (!canWrite()) return std::nullopt;
    ShotRecord shot = given;
    shot.session = m_session;
    if (const auto fault = shotRecordFault(shot)) {
        m_lastError =
            QStringLiteral("the shot is out of bounds: %1").arg(QString::fromStdString(*fault));
        return std::nullopt;
    }
    const std::vector<Cell> cells = shotCells(shot);
    std::int64_t id = 0;
    const bool written = write([&](const QSqlDatabase& db, QSqlError& error) {
        // Prepared once: a shot is written many times a session.
        if (!m_insertShot) {
            m_insertShot = std::make_unique<QSqlQuery>(db);
            if (!m_insertShot->prepare(QStringLiteral("INSERT INTO shots (%1) VALUES (%2)")
                                           .arg(QLatin1String(kShotColumnList).mid(4),
                                                QStringLiteral("?, ").repeated(kShotColumns - 2) +
                                                    QStringLiteral("?")))) {
                error = m_insertShot->lastError();
                m_insertShot.reset();
                return false;
            }
        }
        QSqlQuery& insert = *m_insertShot;
        bindCells(insert, std::span(cells).subspan(1));
        if (!insert.exec()) {
            error = insert.lastError();
            return false;
        }
        id = insert.lastInsertId().toLongLong();
        insert.finish();
        return true;
    });
    if (!written) return std::nullopt;
    return id;
}

std::optional<std::int64_t> History::startCourseRun(const CourseRunRecord& given) {
    if (!canWrite()) return std::nullopt;
    CourseRunRecord run = given;
    run.session = m_session;
    run.ended.reset();
    run.outcome = RunOutcome::Unended;
    run.results.clear();
    if (const auto fault = runRecordFault(run)) {
        m_lastError = QStringLiteral("the course run is out of bounds: %1")
                          .arg(QString::fromStdString(*fault));
        return std::nullopt;
    }
    const std::vector<Cell> cells = runCells(run);
    std::int64_t id = 0;
    const bool written = write([&](const QSqlDatabase& db, QSqlError& error) {
        QSqlQuery insert(db);
        insert.prepare(
            QStringLiteral("INSERT INTO course_runs (%1) VALUES (%2)")
                .arg(QLatin1String(kRunColumnList).mid(4),
                     QStringLiteral("?, ").repeated(kRunColumns - 2) + QStringLiteral("?")));
        bindCells(insert, std::span(cells).subspan(1));
        if (!insert.exec()) {
            error = insert.lastError();
            return false;
        }
        id = insert.lastInsertId().toLongLong();
        return true;
    });
    if (!written) return std::nullopt;
    return id;
}

bool History::recordProblem(std::int64_t run, const ProblemRecord& problem) {
    return write([&](const QSqlDatabase& db, QSqlError& error) {
        QSqlQuery find(db);
        find.prepare(QStringLiteral("SELECT problems FROM course_runs WHERE id = ?"));
        find.addBindValue(QVariant::fromValue<qlonglong>(run));
        if (!find.exec()) {
            error = find.lastError();
            return false;
        }
        if (!find.next()) {
            m_lastError = QStringLiteral("there is no course run %1").arg(run);
            return false;
        }
        const auto problems = static_cast<std::int32_t>(find.value(0).toLongLong());
        find.finish();
        if (const auto fault = problemRecordFault(problem, problems)) {
            m_lastError = QStringLiteral("the problem is out of bounds: %1")
                              .arg(QString::fromStdString(*fault));
            return false;
        }
        const std::vector<Cell> cells = problemCells(run, problem);
        QSqlQuery insert(db);
        insert.prepare(
            QStringLiteral("INSERT OR REPLACE INTO course_problems (%1) VALUES (%2)")
                .arg(QLatin1String(kProblemColumnList),
                     QStringLiteral("?, ").repeated(kProblemColumns - 1) + QStringLiteral("?")));
        bindCells(insert, cells);
        if (!insert.exec()) {
            error = insert.lastError();
            return false;
        }
        return true;
    });
}

bool History::endCourseRun(std::int64_t run, RunOutcome outcome, Time ended) {
    if (outcome == RunOutcome::Unended) {
        m_lastError = QStringLiteral("a run ends finished or stopped");
        return false;
    }
    return write([&](const QSqlDatabase& db, QSqlError& error) {
        QSqlQuery update(db);
        update.prepare(
            QStringLiteral("UPDATE course_runs SET ended = ?, outcome = ? "
                           "WHERE id = ? AND ended IS NULL AND started <= ?"));
        update.addBindValue(QVariant::fromValue<qlonglong>(millisecondsOf(ended)));
        update.addBindValue(outcome == RunOutcome::Finished ? QStringLiteral("finished")
                                                            : QStringLiteral("stopped"));
        update.addBindValue(QVariant::fromValue<qlonglong>(run));
        update.addBindValue(QVariant::fromValue<qlonglong>(millisecondsOf(ended)));
        if (!update.exec()) {
            error = update.lastError();
            return false;
        }
        if (update.numRowsAffected() != 1) {
            m_lastError =
                QStringLiteral("there is no course run %1 that started by then and is on").arg(run);
            return false;
        }
        return true;
    });
}

ShotList History::shots(const ShotQuery& query) const {
    ShotList list;
    if (m_connection.isEmpty()) return list;
    Refusals refusals;
    QString error;
    readShots(
        QSqlDatabase::database(m_connection, false), query,
        [&](const ShotRecord& shot) { list.shots.push_back(shot); }, refusals, error);
    list.skipped = refusals.count;
    list.firstFault = refusals.first;
    if (!error.isEmpty()) list.firstFault = error;
    return list;
}

RunList History::courseRuns(const ShotQuery& query) const {
    RunList list;
    if (m_connection.isEmpty()) return list;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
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
    if (!m_connection.isEmpty()) {
        Refusals refusals;
        QString error;
        readShots(
            QSqlDatabase::database(m_connection, false), query,
            [&](const ShotRecord& shot) { tally.add(shot); }, refusals, error);
        tally.addSkipped(refusals.count);
    }
    return tally.figures();
}

ExportResult History::exportCsv(const QString& path, const ShotQuery& query) const {
    ExportResult result;
    if (m_connection.isEmpty()) {
        result.error = QStringLiteral("the history is not in use: %1").arg(m_reason);
        return result;
    }
    const ShotList list = shots(query);
    const RunList runs = courseRuns();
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
    return write([&](const QSqlDatabase& db, QSqlError& error) {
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
    });
}

ProgressLoad loadProgress(const QString& path, const ShotQuery& query,
                          const std::function<bool(std::int64_t, std::int64_t)>& onProgress) {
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
            QString readError;
            bool stopped = false;
            Refusals refusals;
            const auto read = [&](const std::function<bool(std::int64_t)>& tick) {
                readShots(
                    db, query, [&](const ShotRecord& shot) { tally.add(shot); }, refusals,
                    readError, tick);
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
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    load.figures = tally.figures();
    return load;
}

}  // namespace history
