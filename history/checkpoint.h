#pragma once
// The checkpoints of a history file, off the thread that writes it. A
// commit in WAL mode appends the changed pages to the file's write-ahead
// log; now and then a checkpoint copies them into the file itself and syncs
// both to the disk, which takes milliseconds of waiting on the disk. SQLite
// does that inside the commit that fills the log, so on the event loop, in
// the middle of a shot. The history's own connection makes none
// (PRAGMA wal_autocheckpoint=0) and tells a Checkpointer of each commit;
// every so many it checkpoints on a thread of its own through a connection
// of its own, without waiting for the writer or any reader.
//
// A commit is in the log, and so in the file for every reader and whatever
// becomes of the program, when it returns; the checkpoint only moves it
// within the file, so none of that waits for it. Should the thread fall far
// behind (writes one after the other with no pause, or a reader that keeps
// the log from being restarted), the writer checkpoints itself
// (mustCheckpoint), as SQLite would have, so the log stays bounded. The
// history's own sources include it.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace history {

class Checkpointer {
public:
    // Commits between two checkpoints: about as many pages as SQLite lets
    // the log take before its own checkpoint (1000), at three a shot.
    static constexpr std::int64_t kCommitsPerCheckpoint = 300;
    // Commits behind the last checkpoint done before the writer does one.
    static constexpr std::int64_t kCommitsBehind = 3000;

    // Checkpoints the file at `path` from now on.
    Checkpointer(QString path, int busyTimeoutMs);
    // Stops: a checkpoint under way is finished first.
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // One commit more on the writer's connection.
    void committed();
    // Whether the writer should checkpoint on its own connection now: the
    // thread is that far behind, or could not open the file.
    bool mustCheckpoint() const;
    // The writer checkpointed: the count starts again from here.
    void checkpointedHere();
    // Checkpoints done on the thread (tests).
    std::int64_t checkpoints() const { return m_done.load(); }

private:
    void run();

    QString m_path;
    int m_busyTimeoutMs;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_stop = false;
    bool m_due = false;
    std::atomic<std::int64_t> m_commits{0};
    std::atomic<std::int64_t> m_asked{0};    // commits when the last checkpoint was asked for
    std::atomic<std::int64_t> m_covered{0};  // commits the last checkpoint done covers
    std::atomic<std::int64_t> m_done{0};
    std::atomic<bool> m_failed{false};
    std::thread m_thread;
};

}  // namespace history
