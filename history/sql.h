#pragma once
// What the history's opening and its reads and writes share of Qt SQL's
// SQLite driver: the result codes it tells apart, one statement run, one
// transaction with its retries, the mark at the start of a file, cells to
// and from the driver's values, and the kinds of the names SQLite opens. The history's own sources
// include it; Qt SQL's classes are only named here, so its users see no SQL.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "history/records.h"
#include "history/rowcheck.h"
#include "history/schema.h"

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace history::sql {

// SQLite's primary result codes that the history tells apart.
inline constexpr int kSqliteBusy = 5;
inline constexpr int kSqliteLocked = 6;
inline constexpr int kSqliteCorrupt = 11;
inline constexpr int kSqliteConstraint = 19;
inline constexpr int kSqliteMismatch = 20;
inline constexpr int kSqliteNotADatabase = 26;

// Attempts of one write, each waiting up to the busy timeout for another writer.
inline constexpr int kWriteAttempts = 3;

inline const QString kDriver = QStringLiteral("QSQLITE");
// Qt SQL's PostgreSQL driver (Debian: libqt6sql6-psql), for a club's server.
inline const QString kServerDriver = QStringLiteral("QPSQL");

// The two kinds of database a history lives in: its SQLite file, or a
// PostgreSQL server.
enum class Engine { File, Server };

// A connection name no other connection of the process has.
QString connectionName();

// The primary SQLite result code of an error (the low byte of an extended
// one); -1 when the error carries none.
int sqliteCode(const QSqlError& error);
bool isBusy(const QSqlError& error);
bool failed(const QSqlError& error);
QString describe(const QSqlError& error);

// One statement run to its end, or its error.
bool run(const QSqlDatabase& db, const QString& sql, QSqlError& error);
// The first column of the first row of `sql`.
std::optional<QVariant> value(const QSqlDatabase& db, const QString& sql, QSqlError& error);

QVariant variantOf(const Cell& cell);
Cell cellOf(const QVariant& value);
void bindCells(QSqlQuery& query, std::span<const Cell> cells);

qint64 millisecondsOf(Time time);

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
std::optional<FileMark> readMark(const QSqlDatabase& db, QSqlError& error);

// A server's error: whether it says the connection is gone or none could
// be had (no SQLSTATE, or one of the classes 08 and 57P), whether a
// transaction that met it may simply be tried again (a serialization
// failure, a deadlock, a lock not to be had), and whether it is the
// write's own fault (a constraint or a value the server refuses).
bool isConnectionLost(const QSqlError& error);
bool isServerRetry(const QSqlError& error);
bool isWritesFault(const QSqlError& error, Engine engine);

enum class Transaction { Committed, Abandoned, Failed };

// One transaction: BEGIN IMMEDIATE takes the write lock at once, so a busy
// file is found before anything is done. `body` returns true to commit, or
// false with `error` set to fail, or false with no error to abandon the
// transaction. A transaction that found the file busy is tried again, up to
// kWriteAttempts times in all.
Transaction transact(const QSqlDatabase& db, const std::function<bool(QSqlError&)>& body,
                     QSqlError& error);
// The same on either kind of database, tried `attempts` times in all: on a
// server BEGIN, and a transaction tried again after a serialization
// failure or a deadlock.
Transaction transact(const QSqlDatabase& db, Engine engine, int attempts,
                     const std::function<bool(QSqlError&)>& body, QSqlError& error);

// A path as the user's system writes it, for messages.
QString native(const QString& path);

// Why the history at `path` is not opened: one of the names SQLite opens for
// it (the file itself and its journals beside it) is there and is no
// regular file (a folder, a named pipe, a socket, a device). SQLite would
// wait in the open of a pipe for good and write into a device; neither is
// touched. Empty when each is a regular file or absent.
QString notOurKind(const QString& path);

}  // namespace history::sql
