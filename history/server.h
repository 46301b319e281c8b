#pragma once
// A club's history on a PostgreSQL server, through Qt SQL's PostgreSQL
// driver (Debian: libqt6sql6-psql): a connection made from the server's
// URL (history/serverurl.h), the mark that says the database is ours and
// of which version (a table of its own), and the schema made or migrated
// under the server's advisory lock, so that of many trainers that open an
// empty or older database at once one does it and the others wait for it.
// A database that is another program's, or of a newer version, is only
// looked at. The history's own sources include it.

#include <QString>

#include <optional>

#include "history/serverurl.h"

class QSqlDatabase;
class QSqlError;

namespace history::server {

// How long a connection waits for the server to answer before it counts
// as unreachable, unless the URL says (connect_timeout).
inline constexpr int kConnectTimeoutSeconds = 10;

// Opens a connection of the calling thread named `name` to `url`, its
// parameters quoted into the driver's options, waiting `timeoutSeconds`
// for the server unless the URL says (connect_timeout). Empty when it opened, else
// why not (the connection is then removed again).
QString connect(const QString& name, const ServerUrl& url,
                int timeoutSeconds = kConnectTimeoutSeconds);
// Closes and removes the connection `name`.
void disconnect(const QString& name);

// What a database holds: our mark and its version, or how many tables,
// views and sequences of another program it has in its schema.
struct Mark {
    bool marked = false;  // it has our mark table
    qint64 applicationId = 0;
    qint64 version = 0;
    qint64 objects = 0;  // in the connection's current schema
    bool isOurs() const;
    bool isEmpty() const { return !marked && objects == 0; }
};
std::optional<Mark> readMark(const QSqlDatabase& db, QSqlError& error);

enum class Prepared { Ready, NotOurs, Newer, Failed };
struct Preparation {
    Prepared outcome = Prepared::Failed;
    qint64 version = 0;  // the version found
};
// Makes an empty database a history, or migrates an older one, in one
// transaction under the advisory lock; looks only, and changes nothing, at
// a database that is another program's or newer. `error` says why it
// failed (no right to make tables, the connection gone).
// An older database's shots and runs without a shooter become the shooter
// of `firstShooter`'s, as a file's do (sql::findOrMakeFirstShooter).
Preparation prepare(const QSqlDatabase& db, const QString& firstShooter, QSqlError& error);

// Whether the connection's role may delete rows of every table of the
// history (Clear needs it; a station's role has no such right).
std::optional<bool> mayDelete(const QSqlDatabase& db, QSqlError& error);

}  // namespace history::server
