// The history's file: opening and checking it, its transactions, and the
// reads, all through Qt SQL's SQLite driver.
#include "history/history.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <string>
#include <unordered_map>

#include "history/csvexport.h"
#include "history/rowcheck.h"
#include "history/schema.h"
#include "platform/files/savefile.h"

namespace history {

namespace {

// SQLite's primary result codes that the history tells apart.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteConstraint = 19;
constexpr int kSqliteNotADatabase = 26;

// Attempts of one write, each waiting up to the busy timeout for another writer.
constexpr int kWriteAttempts = 3;
// How long opening pauses before it asks again for a file another program has.
constexpr unsigned long kBusyPauseMs = 10;

// Rows between two calls of loadProgress's progress function.
constexpr std::int64_t kRowsPerTick = 4096;

const QString kDriver = QStringLiteral("QSQLITE");

const char kShotColumnList[] =
    "id, time, session, simulator, true_range, wind_speed, wind_direction, picture, zero_range, "
    "elevation, windage, target_x, target_y, impact_dx, impact_dy, hit, dial_range, dial_dy, "
    "estimate, solution_elevation, solution_windage, correction_elevation, correction_windage";
const char kRunColumnList[] =
    "id, session, simulator, course_name, course_code, problems, started, ended, outcome";
const char kProblemColumnList[] =
    "run, problem, true_range, wind_speed, wind_direction, picture, time_limit, estimate, hit, "
    "out_of_time, impact_dx, impact_dy, time_taken, shot";

QString connectionName() {
    static std::atomic<std::uint64_t> next{1};
    return QStringLiteral("quelvar-history-%1").arg(next.fetch_add(1));
}

// The primary SQLite result code of an error (the low byte of an extended
// one); -1 when the error carries none.
int sqliteCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

bool isBusy(const QSqlError& error) {
    const int code = sqliteCode(error);
    return code == kSqliteBusy || code == kSqliteLocked;
}

bool failed(const QSqlError& error) { return error.type() != QSqlError::NoError; }

QString describe(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

// One statement run to its end, or its error.
bool run(const QSqlDatabase& db, const QString& sql, QSqlError& error) {
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        error = query.lastError();
        return false;
    }
    return true;
}

// The first column of the first row of `sql`.
std::optional<QVariant> value(const QSqlDatabase& db, const QString& sql, QSqlError& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        error = query.lastError();
        return std::nullopt;
    }
    if (!query.next()) {
        error = query.lastError();
        if (!failed(error)) error = QSqlError(QStringLiteral("no row"), sql);
        return std::nullopt;
    }
    return query.value(0);
}

QVariant variantOf(const Cell& cell) {
    struct Variant {
        QVariant operator()(std::monostate) const { return QVariant(); }
        QVariant operator()(std::int64_t value) const {
            return QVariant::fromValue<qlonglong>(value);
        }
        QVariant operator()(double value) const { return QVariant(value); }
        QVariant operator()(const std::string& text) const { return QString::fromStdString(text); }
        QVariant operator()(const Blob& blob) const {
            return QByteArray::fromStdString(blob.bytes);
        }
    };
    return std::visit(Variant{}, cell);
}

Cell cellOf(const QVariant& value) {
    if (value.isNull()) return std::monostate{};
    switch (value.typeId()) {
    // The driver's own two types read straight from the variant: the
    // Progress window reads every cell of every shot.
    case QMetaType::LongLong:
        return std::int64_t{*static_cast<const qlonglong*>(value.constData())};
    case QMetaType::Double: return *static_cast<const double*>(value.constData());
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt: return std::int64_t{value.toLongLong()};
    case QMetaType::QByteArray: return Blob{value.toByteArray().toStdString()};
    default: return value.toString().toStdString();
    }
}

void bindCells(QSqlQuery& query, std::span<const Cell> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        query.bindValue(static_cast<int>(i), variantOf(cells[i]));
    }
}

qint64 millisecondsOf(Time time) { return time.time_since_epoch().count(); }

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
        sql.addBindValue(QString::fromUtf8(training::pictureName(*query.picture)));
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

// What a connection finds at the start of a file.
struct FileMark {
    qint64 applicationId = 0;
    qint64 version = 0;
    qint64 objects = 0;  // tables, indexes, views and triggers
    bool isOurs() const { return applicationId == schema::kApplicationId && version >= 1; }
    bool isEmpty() const { return applicationId == 0 && version == 0 && objects == 0; }
};

// The three read in one statement, so in one read transaction: read one by
// one, they could straddle another program's commit of a new history (no
// mark yet, then its tables) and take it for a file that is not ours.
std::optional<FileMark> readMark(const QSqlDatabase& db, QSqlError& error) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id), "
                                   "(SELECT user_version FROM pragma_user_version), "
                                   "(SELECT count(*) FROM sqlite_master)")) ||
        !query.next()) {
        error = query.lastError();
        return std::nullopt;
    }
    FileMark mark;
    mark.applicationId = query.value(0).toLongLong();
    mark.version = query.value(1).toLongLong();
    mark.objects = query.value(2).toLongLong();
    return mark;
}

enum class Transaction { Committed, Abandoned, Failed };

// One transaction: BEGIN IMMEDIATE takes the write lock at once, so a busy
// file is found before anything is done. `body` returns true to commit, or
// false with `error` set to fail, or false with no error to abandon the
// transaction. A transaction that found the file busy is tried again, up to
// kWriteAttempts times in all.
Transaction transact(const QSqlDatabase& db, const std::function<bool(QSqlError&)>& body,
                     QSqlError& error) {
    for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
        error = QSqlError();
        if (!run(db, QStringLiteral("BEGIN IMMEDIATE"), error)) {
            if (isBusy(error)) continue;
            return Transaction::Failed;
        }
        QSqlError ignored;
        if (!body(error)) {
            run(db, QStringLiteral("ROLLBACK"), ignored);
            if (!failed(error)) return Transaction::Abandoned;
            if (isBusy(error)) continue;
            return Transaction::Failed;
        }
        if (!run(db, QStringLiteral("COMMIT"), error)) {
            run(db, QStringLiteral("ROLLBACK"), ignored);
            if (isBusy(error)) continue;
            return Transaction::Failed;
        }
        return Transaction::Committed;
    }
    return Transaction::Failed;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Whether $QUELVAR_HISTORY is set in bytes that do not come back from the
// name Qt makes of them (they are not UTF-8): the name would be another
// file's.
bool namedWithLoss() {
    const QByteArray named = qgetenv(kPathVariable);
    return !named.isEmpty() && QFile::encodeName(QFile::decodeName(named)) != named;
}

// The names SQLite opens for the history at `path`: the file itself and
// its journals beside it.
constexpr const char* kFileAndJournals[] = {"", "-wal", "-shm", "-journal"};

// Why the history at `path` is not opened: one of its names is there and is
// no regular file (a folder, a named pipe, a socket, a device). SQLite would
// wait in the open of a pipe for good and write into a device; neither is
// touched. Empty when each is a regular file or absent.
QString notOurKind(const QString& path) {
    for (const char* suffix : kFileAndJournals) {
        const QString name = path + QLatin1String(suffix);
        const platform::FileKind kind = platform::fileKind(name);
        if (kind != platform::FileKind::Missing && kind != platform::FileKind::Regular) {
            return QStringLiteral("%1 is %2").arg(native(name), platform::kindWords(kind));
        }
    }
    return {};
}

QString withoutHistory(const QString& reason) {
    return QStringLiteral("The history cannot be used (%1); the trainer goes on without history.")
        .arg(reason);
}

}  // namespace

QString defaultPath() {
    if (namedWithLoss()) return {};
    const QString named = qEnvironmentVariable(kPathVariable);
    if (!named.isEmpty()) return named;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) return {};
    return folder + QStringLiteral("/history.sqlite");
}

std::unique_ptr<History> History::open(const OpenOptions& options) {
    std::unique_ptr<History> history(new History);
    history->m_path = options.path.isEmpty() ? defaultPath() : options.path;
    history->openFile(options);
    return history;
}

std::unique_ptr<History> History::open(const QString& path) {
    OpenOptions options;
    options.path = path;
    return open(options);
}

History::~History() { closeConnection(); }

QStringList History::takeNotices() { return std::exchange(m_notices, {}); }

void History::openFile(const OpenOptions& options) {
    if (m_path.isEmpty()) {
        disable(options.path.isEmpty() && namedWithLoss()
                    ? QStringLiteral("%1 names the file in bytes that are not UTF-8")
                          .arg(QLatin1String(kPathVariable))
                    : QStringLiteral("there is no folder for the program's data"),
                {});
        return;
    }
    if (!QSqlDatabase::isDriverAvailable(kDriver)) {
        disable(QStringLiteral("Qt's SQLite driver is not installed (Debian: libqt6sql6-sqlite)"),
                {});
        return;
    }
    const QFileInfo file(m_path);
    if (!QDir().mkpath(file.absolutePath())) {
        disable(QStringLiteral("the folder %1 cannot be made").arg(native(file.absolutePath())),
                {});
        return;
    }
    if (const QString reason = notOurKind(m_path); !reason.isEmpty()) {
        disable(reason, {});
        return;
    }
    // Once more after a file was moved aside, on the new file; a second file
    // to move aside would be another program at work, and is left alone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Verdict verdict = openConnection(options);
        if (verdict == Verdict::Ready || verdict == Verdict::Disabled) return;
        if (attempt == 1 || !moveAside(verdict)) {
            if (m_state != State::Disabled || m_reason.isEmpty()) {
                disable(QStringLiteral("%1 cannot be used").arg(native(m_path)), {});
            }
            return;
        }
    }
}

History::Verdict History::openConnection(const OpenOptions& options) {
    if (const Verdict verdict = inspect(options); verdict != Verdict::Ready) return verdict;
    m_connection = connectionName();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, m_connection);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs));
        if (!db.open()) error = describe(db.lastError());
    }
    if (!error.isEmpty()) {
        closeConnection();
        disable(QStringLiteral("%1: %2").arg(native(m_path), error), {});
        return Verdict::Disabled;
    }
    const Verdict verdict = prepare(options);
    if (verdict != Verdict::Ready) closeConnection();
    return verdict;
}

History::Verdict History::verdictOf(const QSqlError& error) {
    // SQLite's word that the file is no database or a damaged one, or a fault
    // of the place, which disables the history and leaves the file alone.
    switch (sqliteCode(error)) {
    case kSqliteNotADatabase: return Verdict::NotADatabase;
    case kSqliteCorrupt: return Verdict::Corrupt;
    default:
        disable(QStringLiteral("%1: %2").arg(native(m_path), describe(error)), {});
        return Verdict::Disabled;
    }
}

History::Verdict History::inspect(const OpenOptions& options) {
    if (!QFileInfo::exists(m_path)) return Verdict::Ready;
    // A read-only connection: whatever the file turns out to be, looking at
    // it changes nothing in it, not even by playing its journal into it
    // when the connection closes. It waits as a writer does for another
    // program that is making the file or writing to it.
    const QString name = connectionName();
    std::optional<Verdict> verdict;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                                 .arg(options.busyTimeoutMs));
        QSqlError error;
        std::optional<FileMark> mark;
        if (!db.open()) {
            error = db.lastError();
        } else {
            mark = readMark(db, error);
        }
        if (!mark) {
            verdict = verdictOf(error);
        } else if (!mark->isOurs() && !mark->isEmpty()) {
            verdict = Verdict::NotOurs;
        } else if (mark->isOurs() && mark->version > schema::kVersion) {
            const QString reason =
                QStringLiteral("made by a newer quelvar (schema version %1)").arg(mark->version);
            disable(reason,
                    QStringLiteral("The history at %1 was %2; the trainer runs without history.")
                        .arg(native(m_path), reason));
            verdict = Verdict::Disabled;
        } else if (mark->isOurs()) {
            const auto check = value(db, QStringLiteral("PRAGMA quick_check"), error);
            if (!check) {
                verdict = verdictOf(error);
            } else if (check->toString() != QStringLiteral("ok")) {
                verdict = Verdict::Corrupt;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return verdict.value_or(Verdict::Ready);
}

History::Verdict History::prepare(const OpenOptions& options) {
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlError error;
    // The journal first, outside any transaction: WAL lets readers go on
    // while a shot is written, and with synchronous=NORMAL a commit is in the
    // file once the call returns, whatever becomes of the program.
    // Turning a new file's journal into WAL takes it for a moment, and SQLite
    // answers another program that does the same at once (two trainers
    // started together on no history) busy without waiting: that one waits
    // here and tries again, as long as a write would wait.
    for (const QString& pragma :
         {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL"),
          QStringLiteral("PRAGMA foreign_keys=ON")}) {
        QElapsedTimer waited;
        waited.start();
        while (!run(db, pragma, error)) {
            if (!isBusy(error) || waited.elapsed() >= options.busyTimeoutMs) {
                return verdictOf(error);
            }
            QThread::msleep(kBusyPauseMs);
        }
    }
    if (options.maxPageCount) {
        if (!run(db, QStringLiteral("PRAGMA max_page_count=%1").arg(*options.maxPageCount),
                 error)) {
            return verdictOf(error);
        }
    }

    // The schema made or migrated and this run's session written in one
    // transaction, after looking again: another instance may have made or
    // migrated the file since.
    const QString program = !options.program.isEmpty() ? options.program
                            : !QCoreApplication::applicationVersion().isEmpty()
                                ? QCoreApplication::applicationVersion()
                                : QStringLiteral("unknown");
    const Transaction outcome = transact(
        db,
        [&](QSqlError& error) {
            const std::optional<FileMark> now = readMark(db, error);
            if (!now) return false;
            if ((!now->isOurs() && !now->isEmpty()) || now->version > schema::kVersion) {
                return false;  // abandoned
            }
            qint64 version = now->version;
            if (now->isEmpty()) {
                for (const char* statement : schema::version1()) {
                    if (!run(db, QString::fromUtf8(statement), error)) return false;
                }
                if (!run(db, QStringLiteral("PRAGMA application_id=%1").arg(schema::kApplicationId),
                         error)) {
                    return false;
                }
                version = 1;
            }
            for (; version < schema::kVersion; ++version) {
                for (const char* statement : schema::migrationFrom(static_cast<int>(version))) {
                    if (!run(db, QString::fromUtf8(statement), error)) return false;
                }
            }
            if (version != now->version &&
                !run(db, QStringLiteral("PRAGMA user_version=%1").arg(version), error)) {
                return false;
            }
            QSqlQuery session(db);
            session.prepare(
                QStringLiteral("INSERT INTO sessions (started, program) VALUES (?, ?)"));
            session.addBindValue(
                QVariant::fromValue<qlonglong>(QDateTime::currentMSecsSinceEpoch()));
            session.addBindValue(program);
            if (!session.exec()) {
                error = session.lastError();
                return false;
            }
            m_session = session.lastInsertId().toLongLong();
            return true;
        },
        error);
    switch (outcome) {
    case Transaction::Committed:
        m_state = State::Ready;
        m_reason.clear();
        return Verdict::Ready;
    case Transaction::Abandoned:
        // Another program's file now, or a newer schema: look at it afresh
        // next time; this run leaves it alone.
        m_session = 0;
        disable(QStringLiteral("%1 changed while it was opened").arg(native(m_path)), {});
        return Verdict::Disabled;
    case Transaction::Failed: break;
    }
    m_session = 0;
    const int code = sqliteCode(error);
    if (code == kSqliteCorrupt || code == kSqliteNotADatabase) return verdictOf(error);
    disable(QStringLiteral("%1 cannot be written: %2").arg(native(m_path), describe(error)), {});
    return Verdict::Disabled;
}

bool History::moveAside(Verdict verdict) {
    closeConnection();
    const char* word = verdict == Verdict::Corrupt        ? "corrupt"
                       : verdict == Verdict::NotADatabase ? "not-a-database"
                                                          : "not-quelvar";
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.%2-%3").arg(m_path, QLatin1String(word), stamp);
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal"));
         ++n) {
        aside = QStringLiteral("%1.%2-%3-%4").arg(m_path, QLatin1String(word), stamp).arg(n);
    }
    if (!QFile::rename(m_path, aside)) {
        disable(QStringLiteral("%1 cannot be used and cannot be moved aside").arg(native(m_path)),
                {});
        return false;
    }
    // A journal beside the file belongs to it and goes with it: left here it
    // would be played into the new history. The shared memory index is
    // rebuilt from the journal.
    for (const QString& journal : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        if (QFileInfo::exists(m_path + journal)) QFile::rename(m_path + journal, aside + journal);
    }
    QFile::remove(m_path + QStringLiteral("-shm"));
    m_movedAside = aside;
    const QString what = verdict == Verdict::Corrupt ? QStringLiteral("was damaged")
                         : verdict == Verdict::NotADatabase
                             ? QStringLiteral("was not a database")
                             : QStringLiteral("was not a quelvar history");
    m_notices << QStringLiteral(
                     "The history file %1 %2. It was kept as %3 and a new history was "
                     "started.")
                     .arg(native(m_path), what, native(aside));
    return true;
}

void History::closeConnection() {
    m_insertShot.reset();
    if (m_connection.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

void History::disable(const QString& reason, const QString& notice) {
    if (m_state == State::Disabled && !m_reason.isEmpty()) return;  // told already
    m_state = State::Disabled;
    m_reason = reason;
    m_lastError = reason;
    m_notices << (notice.isEmpty() ? withoutHistory(reason) : notice);
}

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
