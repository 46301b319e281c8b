// The station's spool and its sender (history/spool.h).
#include "history/spool.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include <mutex>
#include <set>
#include <shared_mutex>

#include "history/rowcheck.h"
#include "history/server.h"
#include "history/writing.h"

namespace history {

using namespace sql;

namespace {

// `seq` gives the order of sending. AUTOINCREMENT never hands a deleted number out again, so a
// write keeps its number when it moves to `set_aside` and no later one can collide with it there.
// `kind` repeats what `item` holds, so that writes can be counted without decoding them.
constexpr const char* kSpoolSchema[] = {
    R"(CREATE TABLE waiting (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    destination TEXT NOT NULL,
    owner INTEGER NOT NULL,
    kind TEXT NOT NULL,
    item BLOB NOT NULL,
    kept INTEGER NOT NULL))",
    "CREATE INDEX waiting_by_destination ON waiting (destination, seq)",
    "CREATE INDEX waiting_by_owner ON waiting (destination, owner)",
    R"(CREATE TABLE set_aside (
    seq INTEGER PRIMARY KEY,
    destination TEXT NOT NULL,
    owner INTEGER NOT NULL,
    kind TEXT NOT NULL,
    item BLOB NOT NULL,
    kept INTEGER NOT NULL,
    reason TEXT NOT NULL))",
};
// There is no migration: `Spool::open` takes a file with this version or an empty one. Raising the
// number alone would have it refuse every spool already on disk.
constexpr int kSpoolVersion = 1;
constexpr int kSpoolBusyMs = 2000;

// How many kept writes go in one transaction of the destination.
constexpr int kBatch = 64;
// How often a sender looks for writes other trainers kept, and for the
// sending lock; and how long it waits at most between two tries of a
// destination it could not reach.
constexpr std::chrono::milliseconds kLook{200};
constexpr std::chrono::milliseconds kLongestPause{2000};

// The length is passed along because a string_view need not end in a zero. `put` and `count` both
// go through here, so the stored word and the one searched for agree.
QString kindText(WriteKind kind) {
    const std::string_view word = kindWord(kind);
    return QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
}

// The sending lock of a destination: one name for it in every trainer of
// the user, beside the spool.
QString lockPath(const QString& spool, const QString& destination) {
    // A destination can hold characters a file name cannot, so its hash stands in for it. A spool
    // at `/x/spool.sqlite` gives `/x/spool.sqlite-send-` and 16 hex digits.
    const QByteArray digest =
        QCryptographicHash::hash(destination.toUtf8(), QCryptographicHash::Sha256).toHex();
    return spool + QStringLiteral("-send-") + QString::fromLatin1(digest.left(16));
}

// Takes the kept writes `seqs` out of the spool, inside the caller's
// transaction.
bool removeKept(const QSqlDatabase& db, std::span<const std::int64_t> seqs, QSqlError& failure) {
    // Prepared once and bound anew for each number. A number that is no longer there deletes
    // nothing and is no error. On a failure the rows already deleted come back only through the
    // caller's rollback.
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM waiting WHERE seq = ?"));
    for (const std::int64_t seq : seqs) {
        remove.bindValue(0, QVariant::fromValue<qlonglong>(seq));
        if (!remove.exec()) {
            failure = remove.lastError();
            return false;
        }
    }
    return true;
}

}  // namespace

// The folder depends on the application's name as Qt knows it, so that must be set before this is
// called. An empty result can be passed on: `Spool::open` refuses it with a reason.
QString defaultSpoolPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) return {};
    return folder + QStringLiteral("/spool.sqlite");
}

// ---------------------------------------------------------------------------
// The spool

std::unique_ptr<Spool> Spool::open(const QString& path, QString& error) {
    // The path is checked before anything is made, so a refused one leaves no new folder or file
    // behind.
    if (path.isEmpty()) {
        error = QStringLiteral("there is no folder for the program's data");
        return nullptr;
    }
    if (const QString reason = notOurKind(path); !reason.isEmpty()) {
        error = reason;
        return nullptr;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("the folder %1 cannot be made").arg(native(folder));
        return nullptr;
    }
    // Declared before `db`, so that on an early return the handle goes first and the destructor
    // can then remove the connection with no handle left on it.
    std::unique_ptr<Spool> spool(new Spool);
    spool->m_path = path;
    spool->m_connection = connectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, spool->m_connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSpoolBusyMs));
    if (!db.open()) {
        error = QStringLiteral("%1: %2").arg(native(path), describe(db.lastError()));
        return nullptr;
    }
    QSqlError failure;
    for (const QString& pragma :
         {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL")}) {
        QElapsedTimer waited;
        waited.start();
        while (!run(db, pragma, failure)) {
            if (!isBusy(failure) || waited.elapsed() >= kSpoolBusyMs) {
                error = QStringLiteral("%1: %2").arg(native(path), describe(failure));
                return nullptr;
            }
            QThread::msleep(10);
        }
    }
    bool foreign = false;
    // The mark is read, the tables are made and the mark is written in one transaction, so a
    // failure midway leaves an empty file, which the next open can fill, and not a spool with half
    // its tables.
    const Transaction made = transact(
        db,
        [&](QSqlError& failure) {
            const std::optional<FileMark> mark = readMark(db, failure);
            if (!mark) return false;
            if (mark->applicationId == kSpoolApplicationId && mark->version == kSpoolVersion) {
                return true;
            }
            if (!mark->isEmpty()) {
                foreign = true;
                return false;
            }
            for (const char* statement : kSpoolSchema) {
                if (!run(db, QString::fromUtf8(statement), failure)) return false;
            }
            return run(db, QStringLiteral("PRAGMA application_id=%1").arg(kSpoolApplicationId),
                       failure) &&
                   run(db, QStringLiteral("PRAGMA user_version=%1").arg(kSpoolVersion), failure);
        },
        failure);
    // Asked before the outcome: a foreign file also ends the transaction without a commit, but
    // with no SQL error to describe.
    if (foreign) {
        error = QStringLiteral("%1 is not a spool of this program's").arg(native(path));
        return nullptr;
    }
    if (made != Transaction::Committed) {
        error = QStringLiteral("%1: %2").arg(native(path), describe(failure));
        return nullptr;
    }
    return spool;
}

Spool::~Spool() {
    // A connection belongs to the thread that opened it, so a spool must be destroyed on the
    // thread that called `open`. The inner block ends the handle's life before `removeDatabase`,
    // which wants none in use.
    if (m_connection.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool Spool::put(const QString& destination, std::int64_t owner, const WriteItem& item,
                QString& error) {
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Encoded before the transaction starts, so that the file is not held locked meanwhile.
    const std::string bytes = encodeWrite(item);
    QSqlError failure;
    const Transaction kept = transact(
        db,
        [&](QSqlError& failure) {
            QSqlQuery insert(db);
            insert.prepare(
                QStringLiteral("INSERT INTO waiting (destination, owner, kind, item, kept) VALUES "
                               "(?, ?, ?, ?, ?)"));
            insert.addBindValue(destination);
            insert.addBindValue(QVariant::fromValue<qlonglong>(owner));
            insert.addBindValue(kindText(item.kind));
            insert.addBindValue(QByteArray::fromStdString(bytes));
            insert.addBindValue(
                QVariant::fromValue<qlonglong>(QDateTime::currentMSecsSinceEpoch()));
            if (!insert.exec()) {
                failure = insert.lastError();
                return false;
            }
            return true;
        },
        failure);
    if (kept == Transaction::Committed) return true;
    error = QStringLiteral("%1: %2").arg(native(m_path), describe(failure));
    return false;
}

// Reads without taking anything out: the same writes come again until `remove` or `setAside` is
// called for them. `out` is to be used only when this returns true, since an error midway leaves
// the rows read so far in it.
bool Spool::next(const QString& destination, int most, std::vector<Kept>& out, QString& error) {
    out.clear();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT seq, owner, item FROM waiting WHERE destination = ? ORDER BY seq LIMIT ?"));
    query.addBindValue(destination);
    query.addBindValue(most);
    if (!query.exec()) {
        error = describe(query.lastError());
        return false;
    }
    while (query.next()) {
        Kept kept;
        kept.seq = query.value(0).toLongLong();
        kept.owner = query.value(1).toLongLong();
        kept.bytes = query.value(2).toByteArray().toStdString();
        out.push_back(std::move(kept));
    }
    // `next()` returns false at the end of the rows and on an error alike; only the query's last
    // error tells them apart.
    if (failed(query.lastError())) {
        error = describe(query.lastError());
        return false;
    }
    return true;
}

bool Spool::remove(std::span<const std::int64_t> seqs, QString& error) {
    // A batch whose writes were all refused leaves nothing to remove, and then no transaction is
    // opened.
    if (seqs.empty()) return true;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlError failure;
    const Transaction removed = transact(
        db, [&](QSqlError& failure) { return removeKept(db, seqs, failure); }, failure);
    if (removed == Transaction::Committed) return true;
    error = describe(failure);
    return false;
}

// Copy and delete share one transaction, so the write is in one table or the other, never in both
// or neither. The copy must come first, as it reads the row that the delete takes away. A `seq`
// that is not waiting moves nothing and still returns true.
bool Spool::setAside(std::int64_t seq, const QString& why, QString& error) {
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlError failure;
    const Transaction moved = transact(
        db,
        [&](QSqlError& failure) {
            QSqlQuery copy(db);
            copy.prepare(QStringLiteral(
                "INSERT OR REPLACE INTO set_aside (seq, destination, owner, kind, item, kept, "
                "reason) SELECT seq, destination, owner, kind, item, kept, ? FROM waiting "
                "WHERE seq = ?"));
            copy.addBindValue(why);
            copy.addBindValue(QVariant::fromValue<qlonglong>(seq));
            QSqlQuery remove(db);
            remove.prepare(QStringLiteral("DELETE FROM waiting WHERE seq = ?"));
            remove.addBindValue(QVariant::fromValue<qlonglong>(seq));
            if (!copy.exec()) {
                failure = copy.lastError();
                return false;
            }
            if (!remove.exec()) {
                failure = remove.lastError();
                return false;
            }
            return true;
        },
        failure);
    if (moved == Transaction::Committed) return true;
    error = describe(failure);
    return false;
}

std::optional<std::int64_t> Spool::count(const QString& destination,
                                         std::optional<std::int64_t> owner,
                                         std::optional<WriteKind> kind, QString& error) {
    // The conditions are appended in the same order as the values are bound below. With only
    // `kind` given the text ends in `destination = ? AND kind = ?` and two values are bound.
    QString sql = QStringLiteral("SELECT count(*) FROM waiting WHERE destination = ?");
    if (owner) sql += QStringLiteral(" AND owner = ?");
    if (kind) sql += QStringLiteral(" AND kind = ?");
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(destination);
    if (owner) query.addBindValue(QVariant::fromValue<qlonglong>(*owner));
    if (kind) query.addBindValue(kindText(*kind));
    // `count(*)` gives a row even when nothing matches, so having no row here means an error and
    // not zero.
    if (!query.exec() || !query.next()) {
        error = describe(query.lastError());
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

std::optional<std::int64_t> Spool::countSetAside(const QString& destination, QString& error) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT count(*) FROM set_aside WHERE destination = ?"));
    query.addBindValue(destination);
    if (!query.exec() || !query.next()) {
        error = describe(query.lastError());
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

// The shooter and the run are inside the encoded item, out of SQL's reach, so each write is
// decoded here and the numbers to delete are collected. For shooter 3, a start of run 7 by that
// shooter puts 7 into `runs`; a later problem with run 7 and the end with id 7 are then forgotten
// too, while a shot of shooter 4 stays.
bool Spool::forgetWrites(const QString& destination, std::optional<std::int64_t> shooter,
                         QString& error) {
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlError failure;
    const Transaction forgotten = transact(
        db,
        [&](QSqlError& failure) {
            QSqlQuery look(db);
            look.setForwardOnly(true);
            look.prepare(
                QStringLiteral("SELECT seq, item FROM waiting WHERE destination = ? ORDER BY seq"));
            look.addBindValue(destination);
            if (!look.exec()) {
                failure = look.lastError();
                return false;
            }
            // In the order kept: a run's start comes before its problems.
            std::vector<std::int64_t> seqs;
            std::set<std::int64_t> runs;
            while (look.next()) {
                const std::optional<WriteItem> item =
                    decodeWrite(look.value(1).toByteArray().toStdString());
                // A write that cannot be decoded is left as well; the sender sets it aside when
                // its turn comes.
                if (!item || item->kind == WriteKind::Session || item->kind == WriteKind::Shooter) {
                    continue;
                }
                // The column as a whole number, or nothing when it is absent or of another type.
                // Nothing never equals a given shooter, so such a write is kept unless all are to
                // be forgotten.
                const auto cell = [&](const char* column) {
                    const Cell* found = item->find(column);
                    const auto* whole =
                        found != nullptr ? std::get_if<std::int64_t>(found) : nullptr;
                    return whole != nullptr ? std::optional(*whole) : std::nullopt;
                };
                bool forget = !shooter;
                if (item->kind == WriteKind::Shot) {
                    forget = forget || cell("shooter") == shooter;
                } else if (item->kind == WriteKind::RunStart) {
                    if (cell("shooter") == shooter && cell("id")) runs.insert(*cell("id"));
                    forget = forget || cell("shooter") == shooter;
                } else if (item->kind == WriteKind::Problem) {
                    forget = forget || (cell("run") && runs.contains(*cell("run")));
                } else if (item->kind == WriteKind::RunEnd) {
                    forget = forget || (cell("id") && runs.contains(*cell("id")));
                }
                if (forget) seqs.push_back(look.value(0).toLongLong());
            }
            // The reading ends before the deletes begin, as both work on the same table.
            look.finish();
            return removeKept(db, seqs, failure);
        },
        failure);
    if (forgotten == Transaction::Committed) return true;
    error = describe(failure);
    return false;
}

// ---------------------------------------------------------------------------
// The sender

// Every sender holds it shared while it looks and sends, and the file's
// checkpointer while it checkpoints (history/checkpoint.h); SendersHeld
// holds it alone.
std::shared_mutex& sendersAtWork() {
    // One gate for the whole process, made at the first call, which the language keeps safe
    // between threads.
    static std::shared_mutex gate;
    return gate;
}

// Blocks until each sender has finished its current pass, which may include connecting to a
// server. It must be unlocked on the same thread, and that thread must not destroy a `Sender`
// meanwhile: the destructor would join a thread that is itself waiting at the gate.
SendersHeld::SendersHeld() { sendersAtWork().lock(); }

SendersHeld::~SendersHeld() { sendersAtWork().unlock(); }

Sender::Sender(SendTarget target, std::function<void()> onNews)
    : m_target(std::move(target)), m_onNews(std::move(onNews)) {
    // Started in the body, when all members are built, because `run` uses them from its first
    // line.
    m_thread = std::thread([this] { run(); });
}

Sender::~Sender() {
    {
        // Set under the mutex, so that the change cannot fall between the sender's test of the
        // flag and its going to sleep, where the notification would be missed.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wakeUp.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void Sender::wake() {
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wakeUp.notify_all();
}

Sender::News Sender::takeNews() {
    std::lock_guard lock(m_mutex);
    // Leaves an empty `News` behind, so each notice is handed out once and `sent` counts from zero
    // again.
    return std::exchange(m_news, {});
}

// Waits up to `time`, less when woken; false means stop. A `wake` that comes while the sender is
// busy is not lost: the flag stays set, and the next pause returns at once.
bool Sender::pause(std::chrono::milliseconds time) {
    std::unique_lock lock(m_mutex);
    m_wakeUp.wait_for(lock, time, [this] { return m_stop || m_woken; });
    m_woken = false;
    return !m_stop;
}

void Sender::tell(const QString& notice) {
    {
        std::lock_guard lock(m_mutex);
        m_news.notices << notice;
    }
    // Called with the mutex released, so the callback may itself call `takeNews` without locking
    // up.
    if (m_onNews) m_onNews();
}

// Only records the end and passes the word on; the caller has to leave the loop itself.
void Sender::fail(const QString& reason, const QString& notice) {
    {
        std::lock_guard lock(m_mutex);
        m_news.fatal = reason;
        m_news.fatalNotice = notice;
    }
    if (m_onNews) m_onNews();
}

// The sender's thread. Each pass takes the sending lock if it has not got it, reads a batch from
// the spool, connects if need be, applies the batch in one transaction and then clears it from the
// spool. Every `continue` leads back to `pause`, with `wait` saying how long, unless `stopped` is
// set.
void Sender::run() {
    QString error;
    std::unique_ptr<Spool> spool;
    {
        // The spool is opened on this thread because its connection can be used on no other.
        std::shared_lock atWork(sendersAtWork());
        spool = Spool::open(m_target.spoolPath, error);
    }
    if (!spool) {
        fail(QStringLiteral("the station's spool cannot be used: %1").arg(error),
             QStringLiteral("The history cannot be used (the station's spool cannot be used: "
                            "%1); the trainer goes on without history.")
                 .arg(error));
        return;
    }
    const bool onServer = m_target.engine == Engine::Server;
    const QString where = onServer ? m_target.destination : native(m_target.filePath);
    QLockFile role(lockPath(m_target.spoolPath, m_target.destination));
    // Only a trainer that is gone lets the lock go, however long it sends.
    role.setStaleLockTime(0);
    // Once taken, the lock is kept until the thread ends.
    bool sending = false;
    QString connection;  // the destination's; empty while there is none
    std::unique_ptr<Writer> writer;
    // The writer works on the connection, so it goes first. Harmless when nothing is open, so it
    // can be called on any way out.
    const auto closeDestination = [&] {
        writer.reset();
        if (connection.isEmpty()) return;
        if (onServer) {
            server::disconnect(connection);
        } else {
            {
                QSqlDatabase db = QSqlDatabase::database(connection, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
        }
        connection.clear();
    };
    bool toldDown = false;
    bool toldBack = false;
    std::chrono::milliseconds wait{0};
    std::chrono::milliseconds backOff = kLook;
    int batch = kBatch;
    std::vector<Spool::Kept> kept;
    bool stopped = false;

    // Only for servers. The notices of going down and coming back are each given once in the
    // sender's life, however often the connection drops; `m_down` follows every change.
    const auto down = [&](const QString& why) {
        closeDestination();
        if (!m_down.exchange(true) && !toldDown) {
            toldDown = true;
            tell(QStringLiteral("The history server %1 cannot be reached (%2); the shots are kept "
                                "on this station and sent when it answers.")
                     .arg(where, why.simplified()));
        }
        wait = backOff;
        // The pauses grow 200, 400, 800, 1600 and then stay at 2000 ms; a connection that succeeds
        // starts them over. `wake` cuts any of them short.
        backOff = std::min(backOff * 2, kLongestPause);
    };

    while (!stopped && pause(wait)) {
        // Taken anew in each pass and let go before `pause`, so that a `SendersHeld` can get in
        // between two passes.
        std::shared_lock atWork(sendersAtWork());
        wait = kLook;
        if (!sending) {
            sending = role.tryLock(0);
            if (!sending) continue;  // another trainer of this user sends
        }
        if (!spool->next(m_target.destination, batch, kept, error)) continue;
        // The destination is opened only when there is something to send.
        if (kept.empty()) continue;

        if (connection.isEmpty()) {
            const QString name = connectionName();
            if (onServer) {
                if (const QString why = server::connect(name, m_target.url); !why.isEmpty()) {
                    down(why);
                    continue;
                }
                QSqlError failure;
                const server::Preparation prepared = server::prepare(
                    QSqlDatabase::database(name, false), m_target.firstShooter, failure);
                if (prepared.outcome != server::Prepared::Ready) {
                    // A lost connection is worth another try, while any other outcome is final.
                    // `isOpen` has to be asked before `disconnect` takes the connection away.
                    const bool lost = prepared.outcome == server::Prepared::Failed &&
                                      (isConnectionLost(failure) ||
                                       !QSqlDatabase::database(name, false).isOpen());
                    server::disconnect(name);
                    if (lost) {
                        down(describe(failure));
                        continue;
                    }
                    if (prepared.outcome == server::Prepared::NotOurs) {
                        fail(QStringLiteral("%1 is another program's database").arg(where),
                             QStringLiteral("The database %1 is not a quelvar history; it was "
                                            "left as it is, and the trainer runs without history.")
                                 .arg(where));
                    } else if (prepared.outcome == server::Prepared::Newer) {
                        const QString reason =
                            QStringLiteral("made by a newer quelvar (schema version %1)")
                                .arg(prepared.version);
                        fail(reason, QStringLiteral("The history at %1 was %2; the trainer runs "
                                                    "without history.")
                                         .arg(where, reason));
                    } else {
                        const QString reason = QStringLiteral("%1 cannot be made ready: %2")
                                                   .arg(where, describe(failure));
                        fail(reason, QStringLiteral("The history cannot be used (%1); the trainer "
                                                    "goes on without history.")
                                         .arg(reason));
                    }
                    stopped = true;
                    continue;
                }
            } else {
                QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name);
                db.setDatabaseName(m_target.filePath);
                db.setConnectOptions(
                    QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_target.busyTimeoutMs));
                QSqlError failure;
                // SQLite leaves foreign keys off on a new connection, so they are turned on each
                // time one is made.
                if (!db.open() ||
                    !sql::run(db, QStringLiteral("PRAGMA foreign_keys=ON"), failure)) {
                    // The file that was opened a moment ago cannot be now (a
                    // lock held through the open): tried again later.
                    db.close();
                    // Lets go of this handle, as `removeDatabase` wants none left.
                    db = QSqlDatabase();
                    QSqlDatabase::removeDatabase(name);
                    wait = kLongestPause;
                    continue;
                }
            }
            // Set only when the destination is ready, so a name here means a usable connection;
            // the failures above remove theirs themselves.
            connection = name;
            writer = std::make_unique<Writer>(connection);
            backOff = kLook;
            if (m_down.exchange(false) && toldDown && !toldBack) {
                toldBack = true;
                tell(QStringLiteral("The history server %1 answers again; the shots kept on this "
                                    "station are sent.")
                         .arg(where));
            }
        }

        // The batch in one transaction of the destination: each write
        // decoded and checked first, those that fail set aside.
        std::vector<std::int64_t> sent;
        std::vector<std::pair<std::int64_t, QString>> refused;
        QSqlError failure;
        std::size_t failing = 0;
        const Transaction outcome = transact(
            QSqlDatabase::database(connection, false), m_target.engine, 1,
            [&](QSqlError& failure) {
                // Emptied at the start, so that the lists hold only what this run of the body did.
                sent.clear();
                refused.clear();
                for (std::size_t i = 0; i < kept.size(); ++i) {
                    const std::optional<WriteItem> item = decodeWrite(kept[i].bytes);
                    const std::string fault =
                        item ? writeFault(*item) : std::string("it is not a write of this program");
                    if (!fault.empty()) {
                        refused.emplace_back(kept[i].seq, QString::fromStdString(fault));
                        continue;
                    }
                    // Remembers which write was being applied, for setting it aside if the
                    // destination refuses it.
                    failing = i;
                    if (!writer->apply(*item, failure)) return false;
                    sent.push_back(kept[i].seq);
                }
                return true;
            },
            failure);
        if (outcome == Transaction::Committed) {
            batch = kBatch;
            wait = std::chrono::milliseconds{0};
            QString spoolError;
            // Only after the destination's commit: ending in between means the writes are sent
            // twice, which does no harm, whereas the other order could lose them.
            spool->remove(sent, spoolError);
            for (const auto& [seq, why] : refused) spool->setAside(seq, why, spoolError);
            {
                std::lock_guard lock(m_mutex);
                // Counts refused writes too: 60 applied and 4 refused add 64.
                m_news.sent += static_cast<std::int64_t>(sent.size() + refused.size());
            }
            if (m_onNews) m_onNews();
            continue;
        }
        if (isWritesFault(failure, m_target.engine)) {
            // One write the destination will not take: alone, it is set aside
            // with the destination's reason; in a batch, the batch is sent
            // again a write at a time to find it.
            if (kept.size() == 1 || batch == 1) {
                QString spoolError;
                spool->setAside(kept[failing].seq, describe(failure), spoolError);
                batch = kBatch;
            } else {
                // The size goes back to 64 after each write that commits. With the third of 64
                // refused, the passes are: 64 fail, one sent, the rest fail, one sent, the rest
                // fail, one set aside, and then the others together.
                batch = 1;
            }
            wait = std::chrono::milliseconds{0};
            continue;
        }
        if (onServer) {
            // The server denies the right to write. Trying again would not change that, so the
            // sender ends here and does not go through `down`.
            if (failure.nativeErrorCode() == QLatin1String("42501")) {
                closeDestination();
                const QString reason =
                    QStringLiteral("%1 may not be written: %2").arg(where, describe(failure));
                fail(reason, QStringLiteral("The history cannot be used (%1); the trainer goes "
                                            "on without history.")
                                 .arg(reason));
                stopped = true;
                continue;
            }
            // Any other failure of a server is taken for the connection's:
            // made anew, the batch is sent again.
            down(describe(failure));
            continue;
        }
        if (isBusy(failure)) {
            continue;  // another program holds the file: the next look tries again
        }
        // What remains for a file is neither the write's fault nor a passing lock, so the sender
        // gives up. The batch was not taken out of the spool and stays there.
        closeDestination();
        const QString why = describe(failure);
        fail(QStringLiteral("%1 cannot be written: %2").arg(where, why),
             QStringLiteral("The history could not be written (%1); the trainer goes on without "
                            "history.")
                 .arg(why));
        stopped = true;
    }
    // Closing also goes into SQLite, so it is done under the gate. The spool is reset by hand
    // because `atWork`, declared last, would otherwise be released before the spool's destructor
    // ran. The lock file is let go after that, on return.
    std::shared_lock atWork(sendersAtWork());
    closeDestination();
    spool.reset();
}

}  // namespace history
