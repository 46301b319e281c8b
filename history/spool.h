#pragma once
// The station's spool: a SQLite file in the user's data folder where each
// write of the history is kept before its report shows, until the history
// it is for has it. One spool serves every trainer of the user on the
// machine, through SQLite's locking; each write is kept with the history it
// is for (its destination) and the session that made it.
//
// The Sender sends what is kept off the event loop, on a thread of its own:
// of the user's trainers that write to one destination one sends at a time
// (it holds a lock file beside the spool; a trainer that ends or is killed
// lets it go to the next), in the order the writes were kept, a batch in one
// transaction of the destination, and takes them out of the spool once that
// transaction is committed. A batch sent again after a failure is harmless:
// every write can be made twice (history/writing.h). A write that cannot be
// sent (it fails its check, or the destination refuses it) is set aside in
// the spool with the reason, never dropped. docs/history.md tells the story.
// The history's own sources include it.

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "history/serverurl.h"
#include "history/sql.h"
#include "history/writeitem.h"

namespace history {

// The spool of the user: spool.sqlite in the program's data location;
// empty when there is none.
QString defaultSpoolPath();

// PRAGMA application_id of the spool: "QVSP" in ASCII.
inline constexpr std::int32_t kSpoolApplicationId = 0x51565350;

class Spool {
public:
    // The spool at `path` (made, with its folder, when there is none) on a
    // connection of the calling thread; none, with `error`, when it cannot be
    // used (it is not ours, or it is there as no regular file).
    static std::unique_ptr<Spool> open(const QString& path, QString& error);
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    const QString& path() const { return m_path; }

    // Keeps `item` for `destination`, made by session `owner`: committed
    // before it returns.
    bool put(const QString& destination, std::int64_t owner, const WriteItem& item, QString& error);

    struct Kept {
        std::int64_t seq = 0;
        std::int64_t owner = 0;
        std::string bytes;  // the write's kept form (history/writeitem.h)
    };
    // The first `most` writes kept for `destination`, in the order kept.
    bool next(const QString& destination, int most, std::vector<Kept>& out, QString& error);
    // Takes writes out once their destination has them.
    bool remove(std::span<const std::int64_t> seqs, QString& error);
    // Sets a write that cannot be sent aside, with the reason.
    bool setAside(std::int64_t seq, const QString& why, QString& error);
    // How many writes are kept for `destination`, of `owner` and of `kind`
    // when given.
    std::optional<std::int64_t> count(const QString& destination, std::optional<std::int64_t> owner,
                                      std::optional<WriteKind> kind, QString& error);
    // How many writes were set aside for `destination`.
    std::optional<std::int64_t> countSetAside(const QString& destination, QString& error);
    // Forgets the writes kept for `destination` but its sessions' and
    // shooters' (the history was cleared): of `shooter` only, when given (its
    // shots, its course runs with their problems and ends).
    bool forgetWrites(const QString& destination, std::optional<std::int64_t> shooter,
                      QString& error);

private:
    Spool() = default;
    QString m_path;
    QString m_connection;
};

// Where the Sender sends to.
struct SendTarget {
    QString spoolPath;
    QString destination;  // the spool's name for it
    sql::Engine engine = sql::Engine::File;
    QString filePath;  // a file's
    ServerUrl url;     // a server's
    int busyTimeoutMs = 2000;
    // Whom an older server's rows without a shooter are given as it is
    // migrated.
    QString firstShooter;
};

// While one is held, no sender of the process is inside SQLite or Qt SQL:
// it waits for the looks under way to end and keeps every sender from
// starting another until it goes. For a process that forks a child which
// itself reads or writes through SQLite (a test's child that saves on a
// failing disk): a lock a sender held at the fork would stay held in the
// child for ever.
class SendersHeld {
public:
    SendersHeld();
    ~SendersHeld();
    SendersHeld(const SendersHeld&) = delete;
    SendersHeld& operator=(const SendersHeld&) = delete;
};

class Sender {
public:
    // Starts sending at once. `onNews` is called on the sender's thread
    // whenever there is something to take (takeNews); it must only pass the
    // word on.
    Sender(SendTarget target, std::function<void()> onNews);
    // Stops: the batch being sent is finished first.
    ~Sender();
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    // Sends now what was just kept, rather than at the next look.
    void wake();

    struct News {
        QStringList notices;  // each once
        QString fatal;        // why the history cannot be used, once found; the sender has stopped
        QString fatalNotice;  // what the user is told of it
        std::int64_t sent = 0;
    };
    News takeNews();
    // Whether the destination could not be reached at the last try.
    bool isDown() const { return m_down.load(); }

private:
    void run();
    bool pause(std::chrono::milliseconds time);
    void tell(const QString& notice);
    void fail(const QString& reason, const QString& notice);

    SendTarget m_target;
    std::function<void()> m_onNews;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_stop = false;
    bool m_woken = false;
    News m_news;
    std::atomic<bool> m_down{false};
    std::thread m_thread;
};

}  // namespace history
