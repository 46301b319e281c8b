// The history file's checkpoints on a thread of their own (history/checkpoint.h).
#include "history/checkpoint.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <shared_mutex>
#include <utility>

#include "history/spool.h"
#include "history/sql.h"

namespace history {

Checkpointer::Checkpointer(QString path, int busyTimeoutMs)
    : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs), m_thread([this] { run(); }) {}

Checkpointer::~Checkpointer() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wakeUp.notify_one();
    m_thread.join();
}

void Checkpointer::committed() {
    const std::int64_t commits = ++m_commits;
    if (commits - m_asked.load() < kCommitsPerCheckpoint) return;
    m_asked = commits;
    {
        const std::lock_guard lock(m_mutex);
        m_due = true;
    }
    m_wakeUp.notify_one();
}

bool Checkpointer::mustCheckpoint() const {
    return m_failed.load() ? m_commits.load() - m_covered.load() >= kCommitsPerCheckpoint
                           : m_commits.load() - m_covered.load() >= kCommitsBehind;
}

void Checkpointer::checkpointedHere() {
    m_covered = m_commits.load();
    m_asked = m_commits.load();
}

void Checkpointer::run() {
    // Inside SQLite only while holding the gate the senders hold: a process
    // that forks a child which uses SQLite holds it alone meanwhile.
    const QString name = sql::connectionName();
    {
        std::shared_lock atWork(sendersAtWork());
        QSqlDatabase db = QSqlDatabase::addDatabase(sql::kDriver, name);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        if (!db.open()) {
            // The writer checkpoints as SQLite would have.
            m_failed = true;
        }
    }
    while (!m_failed.load()) {
        std::unique_lock lock(m_mutex);
        m_wakeUp.wait(lock, [this] { return m_stop || m_due; });
        if (m_stop) break;
        m_due = false;
        lock.unlock();
        const std::int64_t covered = m_commits.load();
        std::shared_lock atWork(sendersAtWork());
        // Passive: it copies what it can and waits for no one; what a
        // reader still holds is copied by the next.
        QSqlQuery checkpoint(QSqlDatabase::database(name, false));
        if (checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) &&
            checkpoint.next() && checkpoint.value(0).toInt() == 0) {
            m_covered = covered;
            ++m_done;
        }
    }
    std::shared_lock atWork(sendersAtWork());
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace history
