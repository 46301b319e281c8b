#pragma once
// The history's tests against a PostgreSQL server: the test run's server,
// which scripts/test starts and names in QUELVAR_TEST_SERVER (its
// superuser's URL, on a Unix socket of the run's own), a database of each
// test's own on it, and connections used as another tool would use them.
// Without a server a test skips, saying why; scripts/test also sets
// QUELVAR_TEST_SERVER_REQUIRED, and then a missing server fails the test.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

#include "history/serverurl.h"

namespace quelvartest {

inline constexpr char kServerVariable[] = "QUELVAR_TEST_SERVER";
inline constexpr char kServerRequiredVariable[] = "QUELVAR_TEST_SERVER_REQUIRED";
// scripts/test-server, to start and stop servers of a test's own.
inline constexpr char kServerScriptVariable[] = "QUELVAR_TEST_SERVER_SCRIPT";

// Why there is no server to test against; empty when there is one.
QString noServerReason();
// The server's superuser URL, read.
std::optional<history::ServerUrl> testServer();

// Skips the test (fails it, when a server is required) without a server.
#define QUELVAR_NEED_SERVER()                                                        \
    do {                                                                             \
        const QString quelvarNoServer = ::quelvartest::noServerReason();             \
        if (!quelvarNoServer.isEmpty()) {                                            \
            if (qEnvironmentVariableIsSet(::quelvartest::kServerRequiredVariable)) { \
                FAIL() << "no test server: " << quelvarNoServer.toStdString();       \
            }                                                                        \
            GTEST_SKIP() << "no test server: " << quelvarNoServer.toStdString();     \
        }                                                                            \
    } while (false)

// A database of the test's own on the test server: made empty, dropped at
// the end with whatever still holds it.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const std::optional<history::ServerUrl>& server = testServer());
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    bool made() const { return m_made; }
    const QString& name() const { return m_name; }
    // Its URL for `user` (the superuser when empty), with `parameters`
    // ("sslmode=disable&..."), as a station would write it.
    QString url(const QString& user = {}, const QString& parameters = {}) const;

private:
    history::ServerUrl m_server;
    QString m_name;
    bool m_made = false;
};

// A login role of the test's own, dropped at the end with its grants.
class ScratchRole {
public:
    explicit ScratchRole(const QString& database);
    ~ScratchRole();
    const QString& name() const { return m_name; }

private:
    QString m_name;
    QString m_database;
};

// A connection of its own to a server's database, as psql would use it.
// Each call that fails fails the test, unless it is asked to (tryExec).
class RawServer {
public:
    explicit RawServer(const QString& url);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    bool isOpen() const;
    bool exec(const QString& sql);
    // The statement's error; empty when it ran.
    QString tryExec(const QString& sql);
    QVariant value(const QString& sql);  // the first column of the first row
    // Every row of `sql`, its cells joined by |.
    QStringList rows(const QString& sql);
    QSqlDatabase database() const;

private:
    QString m_name;
};

// What a database holds, table by table: every column with its type and
// every row, for a comparison before and after.
QStringList databaseContents(RawServer& raw);

}  // namespace quelvartest
