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
#include "history/server.h"
#include "history/shooters.h"
#include "history/spool.h"
#include "history/sql.h"
#include "history/writing.h"

namespace history {

using namespace sql;

namespace {

// How long opening pauses before it asks again for a file another program has.
constexpr unsigned long kBusyPauseMs = 10;
// How long a history that closes waits for its writes to reach the history;
// and while the server did not answer at the last try, for one more try.
constexpr std::chrono::milliseconds kClosingWait{3000};
constexpr std::chrono::milliseconds kClosingWaitWhileDown{1000};

// Whether $QUELVAR_HISTORY is set in bytes that do not come back from the
// name Qt makes of them (they are not UTF-8): the name would be another
// file's.
bool namedWithLoss() {
    const QByteArray named = qgetenv(kPathVariable);
    return !named.isEmpty() && QFile::encodeName(QFile::decodeName(named)) != named;
}

// The text of a location the program shows: a server's URL that carried a
// password (and was refused for it) is shown without it.
QString shownLocation(const QString& location) {
    if (!isServerLocation(location)) return location;
    QString shown = location;
    const qsizetype start = shown.indexOf(QLatin1String("//")) + 2;
    const qsizetype at = shown.indexOf(QLatin1Char('@'), start);
    const qsizetype colon = shown.indexOf(QLatin1Char(':'), start);
    if (at > 0 && colon > 0 && colon < at && shown.indexOf(QLatin1Char('/'), start) > at) {
        shown.remove(colon, at - colon);
    }
    const qsizetype question = shown.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        QStringList kept;
        for (const QString& pair : shown.mid(question + 1).split(QLatin1Char('&'))) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            if (name != QLatin1String("password") && name != QLatin1String("sslpassword")) {
                kept << pair;
            }
        }
        shown = shown.left(question) +
                (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')));
    }
    return shown;
}

QString withoutHistory(const QString& reason) {
    return QStringLiteral("The history cannot be used (%1); the trainer goes on without history.")
        .arg(reason);
}

// The name of a new history's first shooter, and of a station's own
// shooter on a server.
QString firstShooterName(const OpenOptions& options) {
    return options.firstShooter.isEmpty() ? systemUserName() : options.firstShooter;
}

// The program's version, kept with each session.
QString programOf(const OpenOptions& options) {
    return !options.program.isEmpty() ? options.program
           : !QCoreApplication::applicationVersion().isEmpty()
               ? QCoreApplication::applicationVersion()
               : QStringLiteral("unknown");
}

}  // namespace

bool isServerLocation(const QString& location) {
    return namesServer(location.left(16).toStdString());
}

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
    history->m_options = options;
    if (isServerLocation(history->m_path)) {
        history->openServer(options);
    } else {
        history->openFile(options);
    }
    return history;
}

std::unique_ptr<History> History::open(const QString& path) {
    OpenOptions options;
    options.path = path;
    return open(options);
}

History::~History() {
    // What this session wrote is given a moment to reach the history (less
    // when it could not be reached at the last try); then the sender ends: what it is sending is
    // finished, and what still waits stays in the spool for the next trainer
    // of the user.
    if (m_sender && m_state == State::Ready) {
        waitSent(m_sender->isDown() ? kClosingWaitWhileDown : kClosingWait);
    }
    m_sender.reset();
    m_spool.reset();
    closeConnection();
}

QStringList History::takeNotices() {
    absorb();
    return std::exchange(m_notices, {});
}

void History::openServer(const OpenOptions& options) {
    m_engine = Engine::Server;
    const ServerUrlReading reading = readServerUrl(m_path.toStdString());
    if (!reading.url) {
        m_path = shownLocation(m_path);
        disable(QStringLiteral("%1 cannot be used: %2")
                    .arg(m_path, QString::fromStdString(reading.refusal)),
                {});
        return;
    }
    m_server = *reading.url;
    m_path = QString::fromStdString(urlText(m_server));
    m_destination = m_path;
    if (!QSqlDatabase::isDriverAvailable(kServerDriver)) {
        disable(QStringLiteral("Qt's PostgreSQL driver is not installed (Debian: libqt6sql6-psql)"),
                {});
        return;
    }
    // Nothing here waits for the server: the session is kept in the spool
    // like every write, and the sender makes the database ready and sends.
    QString error;
    if (!startSpool(options, error)) {
        disable(QStringLiteral("the station's spool cannot be used: %1")
                    .arg(error.isEmpty() ? QStringLiteral("it is turned off") : error),
                {});
        return;
    }
    m_session = sql::newId();
    m_state = State::Ready;
    m_reason.clear();
    // The station's own shooter, whose shots are those written without one:
    // the same id at every station, so it is one shooter on the server.
    const ShooterName own = readShooterName(firstShooterName(options));
    const ShooterName shooter =
        own.refusal == NameRefusal::None ? own : readShooterName(systemUserName());
    m_firstShooter = sql::shooterIdOf(shooter.key);
    m_firstShooterName = shooter.name.toStdString();
    const Time started{std::chrono::milliseconds{QDateTime::currentMSecsSinceEpoch()}};
    if (!keep(sql::shooterWrite(m_firstShooter, shooter.name, shooter.key, started)) ||
        !keep(sql::sessionWrite(m_session, started, programOf(options)))) {
        m_session = 0;
        m_firstShooter = 0;
    }
}

bool History::startSpool(const OpenOptions& options, QString& error) {
    if (!options.useSpool) return false;
    const QString path = options.spoolPath.isEmpty() ? defaultSpoolPath() : options.spoolPath;
    m_spool = Spool::open(path, error);
    if (!m_spool) return false;
    SendTarget target;
    target.spoolPath = path;
    target.destination = m_destination;
    target.engine = m_engine == Engine::Server ? sql::Engine::Server : sql::Engine::File;
    target.filePath = m_path;
    target.url = m_server;
    target.busyTimeoutMs = options.busyTimeoutMs;
    target.firstShooter = firstShooterName(options);
    m_sender = std::make_unique<Sender>(std::move(target), options.onNews);
    return true;
}

void History::absorb() {
    if (!m_sender) return;
    Sender::News news = m_sender->takeNews();
    m_notices << news.notices;
    if (!news.fatal.isEmpty()) {
        m_sender.reset();  // it has stopped
        disable(news.fatal, news.fatalNotice);
    }
}

QString History::spoolPath() const { return m_spool ? m_spool->path() : QString(); }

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
    m_foundVersion = 0;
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
            } else {
                m_foundVersion = mark->version;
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

    const QString program = programOf(options);
    const Time started{std::chrono::milliseconds{QDateTime::currentMSecsSinceEpoch()}};
    m_session = sql::newId();
    m_destination = QStringLiteral("file:") + QFileInfo(m_path).absoluteFilePath();

    // A history of this schema needs nothing but this run's session, which
    // is written as a shot is: kept in the spool when another program holds
    // the file, so opening never waits for it.
    QString spoolError;
    std::optional<std::int64_t> first;
    if (m_foundVersion == schema::kVersion) first = sql::firstShooterOf(db, error);
    if (first && startSpool(options, spoolError)) {
        m_firstShooter = *first;
        m_state = State::Ready;
        m_reason.clear();
        if (!run(db, QStringLiteral("PRAGMA busy_timeout=%1").arg(options.frameMs), error) ||
            !submit(sql::sessionWrite(m_session, started, program))) {
            m_sender.reset();
            m_spool.reset();
            m_session = 0;
            m_firstShooter = 0;
            if (m_state == State::Ready) {
                disable(
                    QStringLiteral("%1 cannot be written: %2")
                        .arg(native(m_path), m_lastError.isEmpty() ? describe(error) : m_lastError),
                    {});
            }
            return Verdict::Disabled;
        }
        return Verdict::Ready;
    }

    // The schema made or migrated and this run's session written in one
    // transaction, after looking again: another instance may have made or
    // migrated the file since.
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
            const auto first = sql::findOrMakeFirstShooter(db, sql::Engine::File,
                                                           firstShooterName(options), error);
            if (!first) return false;
            m_firstShooter = *first;
            sql::Writer writer(m_connection);
            return writer.apply(sql::sessionWrite(m_session, started, program), error);
        },
        error);
    if (outcome != Transaction::Committed) m_firstShooter = 0;
    switch (outcome) {
    case Transaction::Committed:
        m_state = State::Ready;
        m_reason.clear();
        // Writes from here on wait a frame for the file, then go to the
        // spool; without one they wait as this transaction did.
        if (startSpool(options, spoolError)) {
            run(db, QStringLiteral("PRAGMA busy_timeout=%1").arg(options.frameMs), error);
        }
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
    m_writer.reset();
    if (!m_serverConnection.isEmpty()) {
        server::disconnect(m_serverConnection);
        m_serverConnection.clear();
    }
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
