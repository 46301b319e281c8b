#pragma once
// The history's writes as plain values (history/writeitem.h) made from its
// records, the check a kept write passes before it is sent, and the writer
// that puts a write into a database of either kind: the SQLite file or a
// PostgreSQL server, each statement prepared once per connection and every
// value bound. Every write can be made twice without harm: a session, shot
// or course run already there is left as it is (its id was made at the
// station, once), a problem's result replaces the one of its index, and a
// run's end ends a run that is on. The history's own sources include it.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "history/records.h"
#include "history/sql.h"
#include "history/writeitem.h"

class QSqlDatabase;
class QSqlError;

namespace history::sql {

WriteItem sessionWrite(std::int64_t id, Time started, const QString& program);
WriteItem shotWrite(const ShotRecord& shot);
WriteItem runStartWrite(const CourseRunRecord& run);
WriteItem problemWrite(std::int64_t run, const ProblemRecord& problem);
WriteItem runEndWrite(std::int64_t run, RunOutcome outcome, Time ended);
// A shooter: its name as typed (trimmed) and the key it folds to
// (history/shooters.h).
WriteItem shooterWrite(std::int64_t id, const QString& name, const QString& key, Time added);

// A shooter's id, made from the key its name folds to: the same at every
// station, so that stations that add one shooter at once add one.
std::int64_t shooterIdOf(const QString& key);

// The history's first shooter, the one added first; when it has none yet
// (a new history, or an older one that has just been given its shooters),
// the shooter of `name` (the system's user's, when `name` is one the
// program refuses) is made it, and every shot and course run without a
// shooter becomes its: in a file numbered by the file (a new file's first
// shooter is 1), on a server by its name's key (shooterIdOf). On an open
// connection of either kind, inside the caller's transaction.
std::optional<std::int64_t> findOrMakeFirstShooter(const QSqlDatabase& db, Engine engine,
                                                   const QString& name, QSqlError& error);
// The first shooter as above, only looked for; none when there is none.
std::optional<std::int64_t> firstShooterOf(const QSqlDatabase& db, QSqlError& error);

// Why a write is not one this program makes: a column it does not know, or
// a row that fails its check (history/rowcheck.h). Empty when it is one.
std::string writeFault(const WriteItem& item);

// Writes on one open connection of the calling thread, in the caller's
// transaction.
class Writer {
public:
    explicit Writer(const QString& connection);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The write done; false with `error` set when the database refused it.
    // `rows` is how many rows it changed (0 for a write that was there).
    bool apply(const WriteItem& item, QSqlError& error, int* rows = nullptr);

private:
    struct Prepared;
    QString m_connection;
    std::unique_ptr<Prepared> m_prepared;
};

// Station-made ids: unique to each session, shot and course run wherever
// it is kept, increasing with time, none twice in one process.
std::int64_t newId();

}  // namespace history::sql
