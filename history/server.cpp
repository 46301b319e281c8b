// A club's history on a PostgreSQL server (history/server.h).
#include "history/server.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "history/schema.h"
#include "history/sql.h"
#include "history/writing.h"

namespace history::server {

namespace {

using sql::run;

// Reads the bytes as UTF-8. Parts that readServerUrl decoded have already been checked to be
// UTF-8, so none of their characters is lost here.
QString fromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The mark table alone is not enough: readMark sets applicationId to 0 when the table does not
// hold exactly one row, and a version below 1 has no migration to start from. Such a database is
// neither ours nor empty, so prepare answers NotOurs.
bool Mark::isOurs() const {
    return marked && applicationId == schema::kApplicationId && version >= 1;
}

// An empty string means success, so each failure has to leave some text in `error`. The caller's
// URL stays as it was; the default timeout goes into a copy.
QString connect(const QString& name, const ServerUrl& url, int timeoutSeconds) {
    ServerUrl options = url;
    const bool timed = std::any_of(options.parameters.begin(), options.parameters.end(),
                                   [](const auto& p) { return p.first == "connect_timeout"; });
    // The URL's own connect_timeout wins. Adding a second one would name the parameter twice in
    // the option string.
    if (!timed) {
        options.parameters.emplace_back("connect_timeout", std::to_string(timeoutSeconds));
    }
    QString error;
    {
        // The inner block ends this handle's life before removeDatabase below, because Qt wants no
        // QSqlDatabase object to refer to a connection that is being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(sql::kServerDriver, name);
        // The driver quotes the user, the host and the database itself; the
        // parameters come quoted from connectOptions. No password is set:
        // the client library finds it in ~/.pgpass or PGPASSWORD.
        db.setUserName(fromStd(url.user));
        db.setHostName(fromStd(url.host));
        // Without a port in the URL nothing is set, which leaves the choice to the client library.
        if (url.port) db.setPort(*url.port);
        db.setDatabaseName(fromStd(url.database));
        db.setConnectOptions(fromStd(connectOptions(options)));
        if (!db.open()) {
            // The client library's words come in lines: one line here.
            error = sql::describe(db.lastError()).simplified();
            // An empty description would read as a successful connection to the caller, so a
            // failure without words gets some.
            if (error.isEmpty()) error = QStringLiteral("the server did not answer");
        }
    }
    if (!error.isEmpty()) QSqlDatabase::removeDatabase(name);
    return error;
}

// The handle lives in its own block for the same reason as in connect: it must be gone before the
// name is removed.
void disconnect(const QString& name) {
    {
        // The false keeps Qt from opening a closed connection just to close it again.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Nullopt means that a query failed and `error` says why; a database without a mark is a normal
// answer with `marked` false. The mark table is itself counted in `objects`, which isEmpty allows
// for by testing `marked` first.
std::optional<Mark> readMark(const QSqlDatabase& db, QSqlError& error) {
    Mark mark;
    QSqlQuery look(db);
    look.setForwardOnly(true);
    // Our mark, and what else the schema holds, in one statement.
    if (!look.exec(QStringLiteral(
            "SELECT to_regclass('quelvar_history') IS NOT NULL, "
            "(SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
            "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
            "AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S'))")) ||
        !look.next()) {
        error = look.lastError();
        return std::nullopt;
    }
    mark.marked = look.value(0).toBool();
    mark.objects = look.value(1).toLongLong();
    look.finish();
    // Selecting from a missing table would be an error, and in PostgreSQL an error spoils the
    // transaction that prepare is running. So the mark's row is read only once the table is known
    // to exist.
    if (!mark.marked) return mark;
    QSqlQuery versions(db);
    versions.setForwardOnly(true);
    if (!versions.exec(QStringLiteral("SELECT application_id, version FROM quelvar_history"))) {
        error = versions.lastError();
        return std::nullopt;
    }
    int rows = 0;
    // Each row overwrites the one before; the count below decides whether the values may stand.
    while (versions.next()) {
        ++rows;
        mark.applicationId = versions.value(0).toLongLong();
        mark.version = versions.value(1).toLongLong();
    }
    if (rows != 1) mark.applicationId = 0;  // a mark of ours has one row
    return mark;
}

// The work happens in `body`, run as one transaction: lock, read the mark, refuse or create,
// migrate, then write the new version. PostgreSQL rolls back CREATE and ALTER like other
// statements, so a failure midway leaves no half-made schema.
Preparation prepare(const QSqlDatabase& db, const QString& firstShooter, QSqlError& error) {
    Preparation preparation;
    const auto body = [&](QSqlError& error) {
        // One trainer at a time looks, makes and migrates: the others wait
        // here until its transaction ends, then find its work done.
        QSqlQuery lock(db);
        // This lock belongs to the transaction and the server frees it at commit or rollback, so
        // no path out of the body has to unlock. The key is the application id, the same for each
        // trainer.
        lock.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        lock.addBindValue(QVariant::fromValue<qlonglong>(schema::kApplicationId));
        if (!lock.exec()) {
            error = lock.lastError();
            return false;
        }
        lock.finish();
        const std::optional<Mark> mark = readMark(db, error);
        if (!mark) return false;
        // Set before the refusals below, so that NotOurs and Newer also report the version that
        // was found.
        preparation.version = mark->version;
        if (!mark->isEmpty() && !mark->isOurs()) {
            preparation.outcome = Prepared::NotOurs;
            return false;  // abandoned: nothing of it is touched
        }
        if (mark->isOurs() && mark->version > schema::kVersion) {
            preparation.outcome = Prepared::Newer;
            return false;
        }
        // Starts at 0 for an empty database, which is then made as version 1 and runs through the
        // migrations like an old one.
        qint64 version = mark->version;
        if (mark->isEmpty()) {
            for (const char* statement : schema::version1()) {
                if (!run(db, QString::fromStdString(schema::onServer(statement)), error)) {
                    return false;
                }
            }
            if (!run(db, QString::fromUtf8(schema::kServerMark), error)) return false;
            QSqlQuery marking(db);
            marking.prepare(QStringLiteral(
                "INSERT INTO quelvar_history (application_id, version) VALUES (?, 1)"));
            marking.addBindValue(QVariant::fromValue<qlonglong>(schema::kApplicationId));
            if (!marking.exec()) {
                error = marking.lastError();
                return false;
            }
            version = 1;
        }
        // A history of version 2 runs migrationFrom(2) and migrationFrom(3) and stops at 4. The
        // checks above keep the value between 1 and kVersion, so the cast to int loses nothing.
        for (; version < schema::kVersion; ++version) {
            for (const char* statement : schema::migrationFrom(static_cast<int>(version))) {
                if (!run(db, QString::fromStdString(schema::onServer(statement)), error)) {
                    return false;
                }
            }
        }
        // A history that was already current skips this and has nothing written to it. The first
        // shooter comes after the migrations, when the schema is the current one.
        if (version != mark->version) {
            if (!sql::findOrMakeFirstShooter(db, sql::Engine::Server, firstShooter, error))
                return false;
            QSqlQuery numbering(db);
            // No WHERE is needed: the mark has exactly one row, either inserted above or checked
            // by readMark.
            numbering.prepare(QStringLiteral("UPDATE quelvar_history SET version = ?"));
            numbering.addBindValue(QVariant::fromValue<qlonglong>(version));
            if (!numbering.exec()) {
                error = numbering.lastError();
                return false;
            }
        }
        preparation.version = version;
        preparation.outcome = Prepared::Ready;
        return true;
    };
    const sql::Transaction outcome = sql::transact(db, sql::Engine::Server, 3, body, error);
    // The body may have set Ready before the transaction as a whole fails, so Failed replaces
    // whatever it left.
    if (outcome == sql::Transaction::Failed) preparation.outcome = Prepared::Failed;
    return preparation;
}

// False means that the role lacks the right on at least one of the four tables; nullopt means that
// the question itself failed. PostgreSQL raises an error for a table that does not exist, so the
// schema must have been made first.
std::optional<bool> mayDelete(const QSqlDatabase& db, QSqlError& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT has_table_privilege('sessions', 'DELETE') AND "
                                   "has_table_privilege('shots', 'DELETE') AND "
                                   "has_table_privilege('course_runs', 'DELETE') AND "
                                   "has_table_privilege('course_problems', 'DELETE')")) ||
        !query.next()) {
        error = query.lastError();
        return std::nullopt;
    }
    return query.value(0).toBool();
}

}  // namespace history::server
