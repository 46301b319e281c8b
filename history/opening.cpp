// The history's file opened: looked at read-only first, moved aside when it
// is not a history of ours, made or migrated to this schema, and this run's
// session written (docs/history.md tells the story); and disabled, with one
// notice, when it cannot be used.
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

#include "history/schema.h"
#include "history/shooters.h"
#include "history/sql.h"

namespace history {

using namespace sql;

namespace {

// How long opening pauses before it asks again for a file another program has.
constexpr unsigned long kBusyPauseMs = 10;

// Whether $QUELVAR_HISTORY is set in bytes that do not come back from the
// name Qt makes of them (they are not UTF-8): the name would be another
// file's.
bool namedWithLoss() {
    const QByteArray named = qgetenv(kPathVariable);
    return !named.isEmpty() && QFile::encodeName(QFile::decodeName(named)) != named;
}

// The history's first shooter, the one with the lowest id; when it has
// none yet (a new history, or an older one that has just been given its
// shooters), `name` is made it, and every shot and course run without a
// shooter becomes its. Inside the transaction that makes or migrates the
// file.
std::optional<std::int64_t> findOrMakeFirstShooter(const QSqlDatabase& db, const QString& name,
                                                   QSqlError& error) {
    const auto first = value(db, QStringLiteral("SELECT min(id) FROM shooters"), error);
    if (!first) return std::nullopt;
    if (!first->isNull()) return first->toLongLong();
    const ShooterName read = readShooterName(name);
    const ShooterName made =
        read.refusal == NameRefusal::None ? read : readShooterName(systemUserName());
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO shooters (name, folded, added) VALUES (?, ?, ?)"));
    insert.addBindValue(made.name);
    insert.addBindValue(made.key);
    insert.addBindValue(QVariant::fromValue<qlonglong>(QDateTime::currentMSecsSinceEpoch()));
    if (!insert.exec()) {
        error = insert.lastError();
        return std::nullopt;
    }
    const std::int64_t id = insert.lastInsertId().toLongLong();
    for (const char* table : {"shots", "course_runs"}) {
        QSqlQuery adopt(db);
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
            const auto first = findOrMakeFirstShooter(
                db, options.firstShooter.isEmpty() ? systemUserName() : options.firstShooter,
                error);
            if (!first) return false;
            m_firstShooter = *first;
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
    if (outcome != Transaction::Committed) m_firstShooter = 0;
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

}  // namespace history
