// The history's tests against a PostgreSQL server (tests/history/servertest.h).
#include "tests/history/servertest.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

#include "history/server.h"

namespace quelvartest {

namespace {

QString scratchName(const char* kind) {
    static std::atomic<int> next{1};
    return QStringLiteral("quelvar_%1_%2_%3_%4")
        .arg(QLatin1String(kind))
        .arg(QCoreApplication::applicationPid())
        .arg(next++)
        .arg(QRandomGenerator::global()->bounded(1000000));
}

QString connectionName() {
    static std::atomic<int> next{1};
    return QStringLiteral("quelvar-test-server-%1").arg(next++);
}

QString urlOf(history::ServerUrl url, const QString& database, const QString& user) {
    url.database = database.toStdString();
    if (!user.isEmpty()) url.user = user.toStdString();
    return QString::fromStdString(history::urlText(url));
}

}  // namespace

std::optional<history::ServerUrl> testServer() {
    const QByteArray named = qgetenv(kServerVariable);
    if (named.isEmpty()) return std::nullopt;
    return history::readServerUrl(named.toStdString()).url;
}

QString noServerReason() {
    static const QString reason = [] {
        const QByteArray named = qgetenv(kServerVariable);
        if (named.isEmpty()) {
            return QStringLiteral("%1 is not set (scripts/test starts a server and sets it)")
                .arg(QLatin1String(kServerVariable));
        }
        const history::ServerUrlReading reading = history::readServerUrl(named.toStdString());
        if (!reading.url) {
            return QStringLiteral("%1 is no server's URL: %2")
                .arg(QLatin1String(kServerVariable), QString::fromStdString(reading.refusal));
        }
        const QString name = connectionName();
        const QString error = history::server::connect(name, *reading.url);
        if (!error.isEmpty()) {
            return QStringLiteral("the server %1 does not answer: %2")
                .arg(QString::fromUtf8(named), error);
        }
        history::server::disconnect(name);
        return QString();
    }();
    return reason;
}

ScratchDatabase::ScratchDatabase(const std::optional<history::ServerUrl>& server) {
    if (!server) {
        ADD_FAILURE() << "no test server";
        return;
    }
    m_server = *server;
    m_name = scratchName("db");
    RawServer admin(QString::fromStdString(history::urlText(m_server)));
    m_made = admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(m_name));
}

ScratchDatabase::~ScratchDatabase() {
    if (!m_made) return;
    RawServer admin(QString::fromStdString(history::urlText(m_server)));
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

QString ScratchDatabase::url(const QString& user, const QString& parameters) const {
    QString url = urlOf(m_server, m_name, user);
    if (!parameters.isEmpty()) url += QLatin1Char('?') + parameters;
    return url;
}

ScratchRole::ScratchRole(const QString& database) : m_database(database) {
    m_name = scratchName("role");
    RawServer admin(database);
    admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_name));
}

ScratchRole::~ScratchRole() {
    RawServer admin(m_database);
    admin.exec(QStringLiteral("DROP OWNED BY %1").arg(m_name));
    admin.exec(QStringLiteral("DROP ROLE %1").arg(m_name));
}

RawServer::RawServer(const QString& url) : m_name(connectionName()) {
    const history::ServerUrlReading reading = history::readServerUrl(url.toStdString());
    if (!reading.url) {
        ADD_FAILURE() << "not a server's URL: " << reading.refusal;
        m_name.clear();
        return;
    }
    if (const QString error = history::server::connect(m_name, *reading.url); !error.isEmpty()) {
        ADD_FAILURE() << "cannot connect to " << url.toStdString() << ": " << error.toStdString();
        m_name.clear();
    }
}

RawServer::~RawServer() {
    if (!m_name.isEmpty()) history::server::disconnect(m_name);
}

bool RawServer::isOpen() const { return !m_name.isEmpty(); }

QSqlDatabase RawServer::database() const { return QSqlDatabase::database(m_name, false); }

QString RawServer::tryExec(const QString& sql) {
    if (m_name.isEmpty()) return QStringLiteral("no connection");
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        const QString error = query.lastError().databaseText();
        return error.isEmpty() ? query.lastError().text() : error;
    }
    return {};
}

bool RawServer::exec(const QString& sql) {
    const QString error = tryExec(sql);
    if (!error.isEmpty()) {
        ADD_FAILURE() << sql.toStdString() << ": " << error.toStdString();
        return false;
    }
    return true;
}

QVariant RawServer::value(const QString& sql) {
    QSqlQuery query(database());
    if (!query.exec(sql) || !query.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    return query.value(0);
}

QStringList RawServer::rows(const QString& sql) {
    QStringList out;
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return out;
    }
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.record().count(); ++i) {
            cells << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList databaseContents(RawServer& raw) {
    QStringList contents = raw.rows(QStringLiteral(
        "SELECT table_name, column_name, data_type, is_nullable FROM information_schema.columns "
        "WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position"));
    contents << raw.rows(QStringLiteral(
        "SELECT c.relname, c.relkind FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
        "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() ORDER BY c.relname"));
    for (const QString& table : raw.rows(
             QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                            "current_schema() ORDER BY table_name"))) {
        contents << QStringLiteral("table ") + table;
        contents << raw.rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    }
    return contents;
}

}  // namespace quelvartest
