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
#include <string>

#include "history/records.h"
#include "history/sql.h"
#include "history/writeitem.h"

class QSqlError;

namespace history::sql {

WriteItem sessionWrite(std::int64_t id, Time started, const QString& program);
WriteItem shotWrite(const ShotRecord& shot);
WriteItem runStartWrite(const CourseRunRecord& run);
WriteItem problemWrite(std::int64_t run, const ProblemRecord& problem);
WriteItem runEndWrite(std::int64_t run, RunOutcome outcome, Time ended);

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
