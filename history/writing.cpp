// The history's writes made, checked and done (history/writing.h).
#include "history/writing.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <map>
#include <span>

#include "history/columns.h"
#include "history/rowcheck.h"
#include "history/shooters.h"
#include "history/sql.h"

namespace history::sql {

namespace {

// Makes the history's writes, checks them and carries them out as SQL. The makers pair a record's
// cells with column names, writeFault() judges a write's columns and values, and Writer::apply()
// turns it into a prepared statement on one connection. All three take their names from the
// per-kind lists here, so a column enters the SQL only if it is in such a list. The statements are
// built so that the same write applied again does not add a second row. Ids come from newId(), or
// for shooters on a server from their key.
const std::vector<std::string>& namesOf(WriteKind kind) {
    static const std::vector<std::string> sessions = columns::names(columns::kSessions);
    static const std::vector<std::string> shots = columns::names(columns::kShots);
    static const std::vector<std::string> runs = columns::names(columns::kRuns);
    static const std::vector<std::string> problems = columns::names(columns::kProblems);
    // A run's end is no table of its own: it fills these columns of a course_runs row that its
    // start has already made.
    static const std::vector<std::string> ends = {"id", "ended", "outcome"};
    static const std::vector<std::string> shooters = columns::names(columns::kShooters);
    switch (kind) {
    case WriteKind::Session: return sessions;
    case WriteKind::Shot: return shots;
    case WriteKind::RunStart: return runs;
    case WriteKind::Problem: return problems;
    case WriteKind::RunEnd: return ends;
    case WriteKind::Shooter: return shooters;
    }
    return ends;
}

const char* tableOf(WriteKind kind) {
    switch (kind) {
    case WriteKind::Session: return "sessions";
    case WriteKind::Shot: return "shots";
    case WriteKind::RunStart:
    case WriteKind::RunEnd: return "course_runs";
    case WriteKind::Problem: return "course_problems";
    case WriteKind::Shooter: return "shooters";
    }
    return "";
}

// Cells and names are paired purely by position, stopping at the shorter list. A maker's cells
// must therefore follow the order of the kind's column list, and a column added in the middle of
// one has to be added in the same place in the other.
WriteItem named(WriteKind kind, const std::vector<Cell>& cells) {
    WriteItem item;
    item.kind = kind;
    const std::vector<std::string>& names = namesOf(kind);
    for (std::size_t i = 0; i < cells.size() && i < names.size(); ++i) {
        item.cells.emplace_back(names[i], cells[i]);
    }
    return item;
}

// The write's cells in its table's order; a column it leaves out is NULL.
std::vector<Cell> ordered(const WriteItem& item) {
    std::vector<Cell> cells;
    for (const std::string& name : namesOf(item.kind)) {
        const Cell* cell = item.find(name);
        // The row checks get their cells by position, so a missing column must still fill its
        // place, or all the later ones would shift.
        cells.push_back(cell != nullptr ? *cell : Cell{});
    }
    return cells;
}

const std::int64_t* integer(const WriteItem& item, std::string_view column) {
    const Cell* cell = item.find(column);
    return cell != nullptr ? std::get_if<std::int64_t>(cell) : nullptr;
}

}  // namespace

WriteItem sessionWrite(std::int64_t id, Time started, const QString& program) {
    return named(WriteKind::Session,
                 {id, std::int64_t{millisecondsOf(started)}, program.toStdString()});
}

WriteItem shotWrite(const ShotRecord& shot) { return named(WriteKind::Shot, shotCells(shot)); }

WriteItem runStartWrite(const CourseRunRecord& run) {
    return named(WriteKind::RunStart, runCells(run));
}

WriteItem problemWrite(std::int64_t run, const ProblemRecord& problem) {
    return named(WriteKind::Problem, problemCells(run, problem));
}

WriteItem shooterWrite(std::int64_t id, const QString& name, const QString& key, Time added) {
    return named(WriteKind::Shooter,
                 {id, name.toStdString(), key.toStdString(), std::int64_t{millisecondsOf(added)}});
}

// The id depends on the key alone, so stations that add the same shooter without knowing of each
// other arrive at the same id. Changing the hash, the byte order or the mask would give known
// shooters new ids.
std::int64_t shooterIdOf(const QString& key) {
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    std::uint64_t value = 0;
    // The first eight bytes of the digest, the first one highest.
    for (int i = 0; i < 8; ++i) value = (value << 8) | static_cast<unsigned char>(digest[i]);
    // 62 bits: positive, and clear of the ids before stations made them.
    const auto id = static_cast<std::int64_t>(value & 0x3FFFFFFFFFFFFFFFULL);
    // Small results are moved up past the low range: 5 becomes 1000005.
    return id < 1000000 ? id + 1000000 : id;
}

// Nothing comes back both for an empty table and for a failure. Only a failure sets `error`, so
// the caller must clear it beforehand to tell the two apart.
std::optional<std::int64_t> firstShooterOf(const QSqlDatabase& db, QSqlError& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id FROM shooters ORDER BY added, id LIMIT 1"))) {
        error = query.lastError();
        return std::nullopt;
    }
    if (!query.next()) return std::nullopt;
    return query.value(0).toLongLong();
}

// Takes the earliest shooter there is, or makes one and gives it the rows that have none. The
// insert and the two updates are separate statements with no transaction here, so if an update
// fails, only a transaction the caller has open can take the insert back.
std::optional<std::int64_t> findOrMakeFirstShooter(const QSqlDatabase& db, Engine engine,
                                                   const QString& name, QSqlError& error) {
    error = QSqlError();
    if (const auto first = firstShooterOf(db, error)) return first;
    if (failed(error)) return std::nullopt;
    const ShooterName read = readShooterName(name);
    // A name that is refused gives way to the system's user name, read by the same rules.
    const ShooterName made =
        read.refusal == NameRefusal::None ? read : readShooterName(systemUserName());
    const bool onServer = engine == Engine::Server;
    QSqlQuery insert(db);
    insert.prepare(
        onServer
            ? QStringLiteral("INSERT INTO shooters (id, name, folded, added) VALUES (?, ?, ?, ?)")
            : QStringLiteral("INSERT INTO shooters (name, folded, added) VALUES (?, ?, ?)"));
    // The server's statement has one placeholder more, at the front, so the id must be bound
    // before the rest. In the file SQLite picks the id, and lastInsertId() tells it below.
    if (onServer) insert.addBindValue(QVariant::fromValue<qlonglong>(shooterIdOf(made.key)));
    insert.addBindValue(made.name);
    insert.addBindValue(made.key);
    insert.addBindValue(QVariant::fromValue<qlonglong>(QDateTime::currentMSecsSinceEpoch()));
    if (!insert.exec()) {
        error = insert.lastError();
        return std::nullopt;
    }
    const std::int64_t id = onServer ? shooterIdOf(made.key) : insert.lastInsertId().toLongLong();
    for (const char* table : {"shots", "course_runs"}) {
        QSqlQuery adopt(db);
        // A table name cannot be bound as a value, so it is put into the text; it comes from the
        // two literals above. Since this point is reached only when there were no shooters, the
        // rows without one can all go to the new one.
        adopt.prepare(QStringLiteral("UPDATE %1 SET shooter = ? WHERE shooter IS NULL")
                          .arg(QLatin1String(table)));
        adopt.addBindValue(QVariant::fromValue<qlonglong>(id));
        if (!adopt.exec()) {
            error = adopt.lastError();
            return std::nullopt;
        }
    }
    return id;
}

WriteItem runEndWrite(std::int64_t run, RunOutcome outcome, Time ended) {
    // These two words are the only ones writeFault() accepts for an outcome.
    return named(WriteKind::RunEnd,
                 {run, std::int64_t{millisecondsOf(ended)},
                  std::string(outcome == RunOutcome::Finished ? "finished" : "stopped")});
}

// The answer is the first fault found, or an empty string for none. It sees only the write itself:
// whether a run exists or began before its end is left to the UPDATE in Writer::apply().
std::string writeFault(const WriteItem& item) {
    const std::vector<std::string>& names = namesOf(item.kind);
    for (const auto& [name, value] : item.cells) {
        // Unknown names must be caught before ordered() is called, which looks up known columns
        // only and would drop the others silently.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            return "a " + std::string(kindWord(item.kind)) + " has no column " + name;
        }
    }
    const std::vector<Cell> cells = ordered(item);
    switch (item.kind) {
    case WriteKind::Shot: return checkShotRow(cells).fault;
    case WriteKind::RunStart: return checkRunRow(cells).fault;
    case WriteKind::Problem: return checkProblemRow(cells).fault;
    case WriteKind::Session: {
        const std::int64_t* id = integer(item, "id");
        const std::int64_t* started = integer(item, "started");
        const Cell* program = item.find("program");
        // The pointer is tested first, so a missing id, a NULL and a non-integer all end here
        // before the value is read.
        if (id == nullptr || *id < 1) return "a session's id is not a number from 1";
        if (started == nullptr || *started < bounds::kMinTime || *started > bounds::kMaxTime) {
            return "a session's start is not a time";
        }
        if (program == nullptr || !std::holds_alternative<std::string>(*program)) {
            return "a session's program is not text";
        }
        return {};
    }
    case WriteKind::Shooter: {
        const std::int64_t* id = integer(item, "id");
        const std::int64_t* added = integer(item, "added");
        const Cell* name = item.find("name");
        const Cell* key = item.find("folded");
        const std::string* nameText = name != nullptr ? std::get_if<std::string>(name) : nullptr;
        const std::string* keyText = key != nullptr ? std::get_if<std::string>(key) : nullptr;
        if (id == nullptr || *id < 1) return "a shooter's id is not a number from 1";
        if (added == nullptr || *added < bounds::kMinTime || *added > bounds::kMaxTime) {
            return "a shooter's time of adding is not a time";
        }
        if (nameText == nullptr || keyText == nullptr) return "a shooter's name is not text";
        // The name as the program takes it, and the key it folds to.
        const ShooterName read = readShooterName(QString::fromStdString(*nameText));
        // The name is read again and must come back unchanged, and the kept key must be the one it
        // folds to. A key out of step with its name would let one shooter be stored twice under
        // different keys.
        if (read.refusal != NameRefusal::None || read.name.toStdString() != *nameText ||
            read.key.toStdString() != *keyText) {
            return "a shooter's name is not one the program keeps";
        }
        return {};
    }
    case WriteKind::RunEnd: {
        const std::int64_t* id = integer(item, "id");
        const std::int64_t* ended = integer(item, "ended");
        const Cell* outcome = item.find("outcome");
        const std::string* word = outcome != nullptr ? std::get_if<std::string>(outcome) : nullptr;
        if (id == nullptr || *id < 1) return "a run's end names no run";
        if (ended == nullptr || *ended < bounds::kMinTime || *ended > bounds::kMaxTime) {
            return "a run's end is not a time";
        }
        if (word == nullptr || (*word != "finished" && *word != "stopped")) {
            return "a run ends finished or stopped";
        }
        return {};
    }
    }
    return "a write of no kind";
}

// The statements of one connection, by the write's kind and columns.
struct Writer::Prepared {
    // The key is the kind's word and the columns in the write's own order, and a statement is
    // prepared once for each such key.
    std::map<std::string, std::unique_ptr<QSqlQuery>> statements;
};

// Only the connection's name is kept. The database is looked up when a statement is first
// prepared, so it must be open by then.
Writer::Writer(const QString& connection)
    : m_connection(connection), m_prepared(std::make_unique<Prepared>()) {}

// Defined here because deleting m_prepared needs the full type of Prepared. The cached queries use
// the connection, so a Writer has to go before its connection is removed.
Writer::~Writer() = default;

// Checks column names but not values, so writeFault() has to come first for those. True means that
// the statement ran, not that it changed something: `rows` is 0 for a shot already there or a run
// already ended. On failure `rows` is not touched.
bool Writer::apply(const WriteItem& item, QSqlError& error, int* rows) {
    // Only columns of the program's own lists reach the SQL, whatever a kept
    // write names.
    const std::vector<std::string>& known = namesOf(item.kind);
    QStringList columns;
    for (const auto& [name, value] : item.cells) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            error = QSqlError(QStringLiteral("unknown column"),
                              QStringLiteral("a %1 has no column %2")
                                  .arg(QString::fromUtf8(kindWord(item.kind).data()),
                                       QString::fromStdString(name)),
                              QSqlError::StatementError);
            return false;
        }
        columns << QString::fromStdString(name);
    }
    std::string key(kindWord(item.kind));
    // A run's end made by runEndWrite() has the key "end:id,ended,outcome". The order belongs in
    // the key because values are bound by position: the same columns in another order need another
    // statement.
    key += ':' + columns.join(QLatin1Char(',')).toStdString();
    // Looking the key up creates an empty entry, and `query` refers to it inside the map.
    std::unique_ptr<QSqlQuery>& query = m_prepared->statements[key];
    if (!query) {
        QString statement;
        const QString table = QLatin1String(tableOf(item.kind));
        if (item.kind == WriteKind::RunEnd) {
            statement = QStringLiteral(
                "UPDATE course_runs SET ended = ?, outcome = ? "
                "WHERE id = ? AND ended IS NULL AND started <= ?");
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
            statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
            // A problem's result may come again with new values, so it replaces the earlier row.
            // The two columns that identify the row are left out of the update.
            if (item.kind == WriteKind::Problem) {
                QStringList updates;
                for (const QString& column : columns) {
                    if (column != QLatin1String("run") && column != QLatin1String("problem")) {
                        updates << QStringLiteral("%1 = excluded.%1").arg(column);
                    }
                }
                statement += QStringLiteral(" ON CONFLICT (run, problem) DO UPDATE SET ") +
                             updates.join(QStringLiteral(", "));
            } else if (item.kind == WriteKind::Shooter) {
                // Its id or its key there already: the shooter is there.
                statement += QStringLiteral(" ON CONFLICT DO NOTHING");
            } else {
                // Only a repeated id is passed over; a breach of another constraint still comes
                // back as an error.
                statement += QStringLiteral(" ON CONFLICT (id) DO NOTHING");
            }
        }
        auto prepared = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
        if (!prepared->prepare(statement)) {
            error = prepared->lastError();
            // Without this the empty entry would stay behind. It also ends the life of what
            // `query` refers to, so the function must return at once.
            m_prepared->statements.erase(key);
            return false;
        }
        query = std::move(prepared);
    }
    if (item.kind == WriteKind::RunEnd) {
        const Cell* id = item.find("id");
        const Cell* ended = item.find("ended");
        const Cell* outcome = item.find("outcome");
        // The UPDATE has fixed placeholders whatever the write names, so all three cells must be
        // there before they are bound.
        if (id == nullptr || ended == nullptr || outcome == nullptr) {
            error = QSqlError(QStringLiteral("incomplete end"),
                              QStringLiteral("a run's end names its run, its time and its outcome"),
                              QSqlError::StatementError);
            return false;
        }
        // The order is that of the placeholders in the UPDATE, not of the cells, and the end time
        // is bound twice: once to store and once to compare with the start.
        query->bindValue(0, variantOf(*ended));
        query->bindValue(1, variantOf(*outcome));
        query->bindValue(2, variantOf(*id));
        query->bindValue(3, variantOf(*ended));
    } else {
        for (std::size_t i = 0; i < item.cells.size(); ++i) {
            // The column list was built from these same cells in this order, so cell i belongs to
            // placeholder i.
            query->bindValue(static_cast<int>(i), variantOf(item.cells[i].second));
        }
    }
    if (!query->exec()) {
        error = query->lastError();
        query->finish();
        return false;
    }
    if (rows != nullptr) *rows = query->numRowsAffected();
    // Releases the statement while keeping it prepared for the next write, so that a cached query
    // does not hold on to the database. The row count is read before this.
    query->finish();
    return true;
}

std::int64_t newId() {
    // The time in milliseconds above 21 bits drawn at random: increasing with
    // time, unique between stations that write in the same millisecond, and
    // good until the year 2109.
    static std::atomic<std::int64_t> last{0};
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // A time of 1000 with 5 drawn gives 1000 * 2097152 + 5 = 2097152005.
    const std::int64_t drawn =
        (now << 21) | static_cast<std::int64_t>(QRandomGenerator::system()->bounded(1u << 21));
    std::int64_t previous = last.load();
    std::int64_t id = 0;
    do {
        // If the clock steps back, or the same millisecond draws a lower number, the id is the
        // last one plus 1: after 2097152005 a draw of 2097152003 gives 2097152006. When another
        // thread gets in first, the exchange fails and reloads `previous`, and the id is worked
        // out afresh, so no two calls in the process share one.
        id = std::max(drawn, previous + 1);
    } while (!last.compare_exchange_weak(previous, id));
    return id;
}

}  // namespace history::sql
