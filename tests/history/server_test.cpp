// The history on a PostgreSQL server (a database of each test's own on the
// test run's server; without one each test skips, saying why): the same
// tables and columns as the file's, made by the first trainer and migrated
// under the server's lock however many start at once; another program's
// database and a newer history left exactly as they were; a station's role
// that cannot delete; the URL's parameters passed on quoted; a server down
// at the start and gone during the run losing and doubling no shot.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "history/columns.h"
#include "history/history.h"
#include "history/rowcheck.h"
#include "history/schema.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"
#include "tests/history/servertest.h"

using namespace history;

namespace {

using namespace std::chrono_literals;
using quelvartest::madeShot;
using quelvartest::RawServer;
using quelvartest::ScratchDatabase;
using quelvartest::timeOf;

// A made shot of the history's first shooter (on a server, the station's
// own): shooter 0, which the history fills in.
ShotRecord shotOf(int n, Time time, std::optional<std::int32_t> estimate = {}) {
    ShotRecord shot = madeShot(n, time, estimate);
    shot.shooter = 0;
    return shot;
}

// The shots table of version 1 had these first columns of today's.
constexpr int kVersion1ShotColumns = 23;

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUELVAR_NEED_SERVER();
        ASSERT_TRUE(m_folder.isValid());
        m_database = std::make_unique<ScratchDatabase>();
        ASSERT_TRUE(m_database->made());
    }

    // A station: a spool of its own, so that several in one test each send.
    std::unique_ptr<History> station(const QString& url,
                                     const QString& spool = QStringLiteral("s")) {
        OpenOptions options;
        options.path = url;
        options.spoolPath = m_folder.filePath(spool + QStringLiteral(".sqlite"));
        return History::open(options);
    }
    std::unique_ptr<History> station() { return station(m_database->url()); }

    // Waits until the history has told something, or the writes reached it.
    static QStringList noticesWithin(History& history, std::chrono::milliseconds limit) {
        QStringList notices;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (notices.isEmpty() && std::chrono::steady_clock::now() < end) {
            notices = history.takeNotices();
            std::this_thread::sleep_for(10ms);
        }
        return notices;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<ScratchDatabase> m_database;
};

// Every table of the file is on the server with the same columns in the
// same order, each of a type of the same range, and the same keys.
TEST_F(ServerTest, TheServersTablesAndColumnsAreTheFiles) {
    const QString file = m_folder.filePath(QStringLiteral("history.sqlite"));
    {
        const auto onFile = History::open(file);
        ASSERT_TRUE(onFile->isReady());
        const auto onServer = station();
        ASSERT_TRUE(onServer->waitSent(20s));
    }
    const std::map<QString, QString> types = {
        {QStringLiteral("INTEGER"), QStringLiteral("bigint")},
        {QStringLiteral("REAL"), QStringLiteral("double precision")},
        {QStringLiteral("TEXT"), QStringLiteral("text")}};
    quelvartest::RawDatabase raw(file);
    RawServer server(m_database->url());
    QSqlQuery tables(raw.database());
    ASSERT_TRUE(tables.exec(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
    int count = 0;
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        SCOPED_TRACE(table.toStdString());
        ++count;
        QStringList fileColumns;
        QSqlQuery columns(raw.database());
        ASSERT_TRUE(columns.exec(
            QStringLiteral(
                "SELECT name, type, \"notnull\", pk FROM pragma_table_info('%1') ORDER BY cid")
                .arg(table)));
        while (columns.next()) {
            fileColumns << QStringLiteral("%1|%2|%3|%4")
                               .arg(columns.value(0).toString(),
                                    types.at(columns.value(1).toString()),
                                    columns.value(2).toInt() != 0 || columns.value(3).toInt() != 0
                                        ? QStringLiteral("NO")
                                        : QStringLiteral("YES"),
                                    columns.value(3).toInt() != 0 ? QStringLiteral("key")
                                                                  : QStringLiteral("-"));
        }
        const QStringList serverColumns = server.rows(
            QStringLiteral(
                "SELECT c.column_name, c.data_type, c.is_nullable, CASE WHEN EXISTS ("
                "SELECT 1 FROM information_schema.key_column_usage k JOIN "
                "information_schema.table_constraints t ON t.constraint_name = k.constraint_name "
                "WHERE t.constraint_type = 'PRIMARY KEY' AND k.table_name = c.table_name AND "
                "k.column_name = c.column_name) THEN 'key' ELSE '-' END FROM "
                "information_schema.columns c WHERE c.table_schema = current_schema() AND "
                "c.table_name = '%1' ORDER BY c.ordinal_position")
                .arg(table));
        EXPECT_EQ(serverColumns, fileColumns);
        EXPECT_FALSE(fileColumns.isEmpty());
    }
    EXPECT_GE(count, 4);
    // The server's own table beyond them is its mark, of this version.
    EXPECT_EQ(server.value(QStringLiteral("SELECT version FROM quelvar_history")).toInt(),
              schema::kVersion);
    EXPECT_EQ(
        server.value(QStringLiteral("SELECT application_id FROM quelvar_history")).toLongLong(),
        schema::kApplicationId);
}

// Looked at, never touched: a database of another program, and a history of
// a newer version; each told once, and the trainer goes on without history.
TEST_F(ServerTest, AnotherProgramsDatabaseAndANewerHistoryAreLeftExactlyAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void(const QString& url, RawServer&)> make;
        const char* told;
    };
    const Case cases[] = {
        {"another program's",
         [](const QString&, RawServer& raw) {
             raw.exec(QStringLiteral("CREATE TABLE shots (id INTEGER PRIMARY KEY, score TEXT)"));
             raw.exec(QStringLiteral("INSERT INTO shots VALUES (1, 'ten'), (2, 'nine')"));
             raw.exec(QStringLiteral("CREATE SEQUENCE tickets"));
         },
         "is not a quelvar history; it was left as it is"},
        {"a view of another program's alone",
         [](const QString&, RawServer& raw) {
             raw.exec(QStringLiteral("CREATE VIEW now_and_then AS SELECT 1 AS one"));
         },
         "is not a quelvar history"},
        {"a mark of another program's",
         [](const QString&, RawServer& raw) {
             raw.exec(QString::fromUtf8(schema::kServerMark));
             raw.exec(QStringLiteral("INSERT INTO quelvar_history VALUES (42, 1)"));
         },
         "is not a quelvar history"},
        {"a newer history",
         [this](const QString& url, RawServer& raw) {
             {
                 const auto made = station(url, QStringLiteral("maker"));
                 ASSERT_TRUE(made->recordShot(shotOf(1, timeOf(1700000000001))));
                 ASSERT_TRUE(made->waitSent(20s));
             }
             raw.exec(QStringLiteral("UPDATE quelvar_history SET version = %1")
                          .arg(schema::kVersion + 1));
         },
         "was made by a newer quelvar (schema version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDatabase database;
        ASSERT_TRUE(database.made());
        RawServer raw(database.url());
        c.make(database.url(), raw);
        const QStringList before = quelvartest::databaseContents(raw);
        ASSERT_FALSE(before.isEmpty());
        {
            const auto history = station(database.url(), QStringLiteral("looker"));
            ASSERT_TRUE(history->isReady());  // nothing is known before the server answers
            history->recordShot(shotOf(2, timeOf(1700000000002)));
            const QStringList notices = noticesWithin(*history, 20s);
            ASSERT_EQ(notices.size(), 1) << notices.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(notices[0].contains(QLatin1String(c.told))) << notices[0].toStdString();
            EXPECT_FALSE(history->isReady());
            EXPECT_EQ(history->recordShot(shotOf(3, timeOf(1700000000003))), std::nullopt);
            EXPECT_TRUE(history->takeNotices().isEmpty());
        }
        EXPECT_EQ(quelvartest::databaseContents(raw), before);
    }
}

// The database as version 1 made it, with a shot in it, opened by six
// stations at once: one migrates it under the lock, the others wait for it,
// and every shot of each is there once, the old one too.
TEST_F(ServerTest, AnOlderHistoryIsMigratedOnceHoweverManyStationsStartAtOnce) {
    {
        RawServer raw(m_database->url());
        for (const char* statement : schema::version1()) {
            ASSERT_TRUE(raw.exec(QString::fromStdString(schema::onServer(statement))));
        }
        raw.exec(QString::fromUtf8(schema::kServerMark));
        raw.exec(QStringLiteral("INSERT INTO quelvar_history VALUES (%1, 1)")
                     .arg(schema::kApplicationId));
        raw.exec(QStringLiteral("INSERT INTO sessions VALUES (1, 1600000000000, 'old')"));
        ShotRecord old = shotOf(5, timeOf(1600000000005));
        old.id = 7;
        old.session = 1;
        // Version 1's columns, the first of the shot's cells.
        const std::vector<std::string> names = columns::names(columns::kShots);
        const std::vector<Cell> cells = shotCells(old);
        QStringList named;
        QStringList marks;
        for (int column = 0; column < kVersion1ShotColumns; ++column) {
            named << QString::fromStdString(names[column]);
            marks << QStringLiteral("?");
        }
        QSqlQuery insert(raw.database());
        ASSERT_TRUE(insert.prepare(
            QStringLiteral("INSERT INTO shots (%1) VALUES (%2)")
                .arg(named.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))));
        for (int column = 0; column < kVersion1ShotColumns; ++column) {
            const Cell& cell = cells[column];
            if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
                insert.addBindValue(QVariant::fromValue<qlonglong>(*whole));
            } else if (const auto* number = std::get_if<double>(&cell)) {
                insert.addBindValue(*number);
            } else if (const auto* text = std::get_if<std::string>(&cell)) {
                insert.addBindValue(QString::fromStdString(*text));
            } else {
                insert.addBindValue(QVariant());
            }
        }
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }
    std::vector<std::unique_ptr<History>> stations;
    for (int n = 0; n < 6; ++n) {
        stations.push_back(station(m_database->url(), QStringLiteral("station%1").arg(n)));
        ASSERT_TRUE(stations.back()->isReady());
    }
    for (int shot = 1; shot <= 5; ++shot) {
        for (std::size_t n = 0; n < stations.size(); ++n) {
            ASSERT_TRUE(stations[n]->recordShot(
                shotOf(shot, timeOf(1700000000000 + 10 * shot + static_cast<int>(n)))));
        }
    }
    for (const auto& history : stations) {
        EXPECT_TRUE(history->waitSent(30s));
        EXPECT_TRUE(history->takeNotices().isEmpty());
    }
    RawServer raw(m_database->url());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT version FROM quelvar_history")).toInt(),
              schema::kVersion);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM quelvar_history")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM shots")).toInt(), 31);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(DISTINCT id) FROM shots")).toInt(), 31);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 7);
    const ShotList list = stations[0]->shots();
    EXPECT_EQ(list.skipped, 0) << list.firstFault.toStdString();
    ASSERT_EQ(list.shots.size(), 31u);
    EXPECT_EQ(list.shots[0].id, 7);
}

// Two stations that add the same shooter at once, one of them with its
// server away, add one shooter: its id is made from its name.
TEST_F(ServerTest, TwoStationsAddingOneShooterAddOne) {
    const auto first = station(m_database->url(), QStringLiteral("first"));
    const auto second = station(m_database->url(), QStringLiteral("second"));
    const auto one = first->addShooter(QStringLiteral("Cy Young"));
    const auto other = second->addShooter(QStringLiteral("cy young"));
    ASSERT_TRUE(one && other);
    EXPECT_EQ(one->id, other->id);
    ShotRecord shot = shotOf(1, timeOf(1700000000001));
    shot.shooter = one->id;
    ASSERT_TRUE(first->recordShot(shot));
    shot = shotOf(2, timeOf(1700000000002));
    shot.shooter = other->id;
    ASSERT_TRUE(second->recordShot(shot));
    ASSERT_TRUE(first->waitSent(20s));
    ASSERT_TRUE(second->waitSent(20s));
    RawServer raw(m_database->url());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM shooters WHERE folded = 'cy young'"))
                  .toInt(),
              1);
    ShotQuery hers;
    hers.shooter = one->id;
    EXPECT_EQ(first->shots(hers).shots.size(), 2u);
}

// A station's role may insert and read but not delete: its shots reach the
// server, Clear is refused and changes nothing, a DELETE of its own is
// denied; the instructor's role, which may delete, clears.
TEST_F(ServerTest, TheStationsRoleCannotDeleteAndClearIsTheInstructors) {
    {
        const auto owner = station();
        ASSERT_TRUE(owner->waitSent(20s));  // the schema, made by the owner
    }
    quelvartest::ScratchRole stationRole(m_database->url());
    quelvartest::ScratchRole instructorRole(m_database->url());
    {
        RawServer raw(m_database->url());
        for (const QString& role : {stationRole.name(), instructorRole.name()}) {
            raw.exec(QStringLiteral("GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO %1")
                         .arg(role));
            raw.exec(
                QStringLiteral("GRANT UPDATE ON course_runs, course_problems TO %1").arg(role));
        }
        raw.exec(QStringLiteral("GRANT DELETE ON ALL TABLES IN SCHEMA public TO %1")
                     .arg(instructorRole.name()));
    }
    const auto history = station(m_database->url(stationRole.name()), QStringLiteral("station"));
    ASSERT_TRUE(history->isReady());
    CourseRunRecord run;
    run.courseName = "Granted";
    run.problems = 1;
    run.started = timeOf(1714567400000);
    const auto runId = history->startCourseRun(run);
    const auto shotId = history->recordShot(shotOf(1, timeOf(1714567401000)));
    ASSERT_TRUE(runId && shotId);
    ProblemRecord problem;
    problem.result.impact = Point{1, 1};
    problem.shot = *shotId;
    ASSERT_TRUE(history->recordProblem(*runId, problem));
    ASSERT_TRUE(history->endCourseRun(*runId, RunOutcome::Finished, timeOf(1714567402000)));
    ASSERT_TRUE(history->waitSent(20s));
    EXPECT_TRUE(history->takeNotices().isEmpty());

    EXPECT_FALSE(history->clear());
    EXPECT_TRUE(history->lastError().contains(QStringLiteral("may not delete")))
        << history->lastError().toStdString();
    EXPECT_TRUE(history->isReady());
    RawServer asStation(m_database->url(stationRole.name()));
    EXPECT_TRUE(asStation.tryExec(QStringLiteral("DELETE FROM shots"))
                    .contains(QStringLiteral("permission denied")));
    EXPECT_EQ(history->shots().shots.size(), 1u);
    EXPECT_EQ(history->courseRuns().runs.size(), 1u);

    const auto instructor =
        station(m_database->url(instructorRole.name()), QStringLiteral("instructor"));
    ASSERT_TRUE(instructor->waitSent(20s));
    EXPECT_TRUE(instructor->clear()) << instructor->lastError().toStdString();
    EXPECT_TRUE(history->shots().shots.empty());
}

// The URL's parameters reach the server as given, quotes and backslashes
// in them as data; a URL the program refuses touches nothing.
TEST_F(ServerTest, TheUrlsParametersArePassedOnQuotedAndARefusedOneTouchesNothing) {
    const QString url = m_database->url(
        {}, QStringLiteral("application_name=it%27s%20a%20%5Cstation%27%20sslmode%3D%27x"
                           "&sslmode=disable&connect_timeout=7"));
    const auto history = station(url);
    ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
    ASSERT_TRUE(history->recordShot(shotOf(1, timeOf(1700000000001))));
    ASSERT_TRUE(history->waitSent(20s));
    EXPECT_EQ(history->shots().shots.size(), 1u);  // a connection of its own, as given
    RawServer raw(m_database->url());
    const QStringList names = raw.rows(
        QStringLiteral("SELECT DISTINCT application_name FROM pg_stat_activity WHERE datname = "
                       "'%1' AND application_name <> ''")
            .arg(m_database->name()));
    EXPECT_EQ(names, QStringList{QStringLiteral("it's a \\station' sslmode='x")});

    for (const QString& refused :
         {m_database->url({}, QStringLiteral("colour=blue")),
          QStringLiteral("postgresql://postgres:secret@") + url.section(QLatin1Char('@'), 1)}) {
        SCOPED_TRACE(refused.toStdString());
        ScratchDatabase untouched;
        const QString target = refused.contains(QLatin1String("colour"))
                                   ? untouched.url({}, QStringLiteral("colour=blue"))
                                   : QStringLiteral("postgresql://postgres:secret@") +
                                         untouched.url().section(QLatin1Char('@'), 1);
        const auto denied = station(target, QStringLiteral("denied"));
        EXPECT_FALSE(denied->isReady());
        EXPECT_FALSE(denied->reason().contains(QStringLiteral("secret")))
            << denied->reason().toStdString();
        EXPECT_FALSE(denied->path().contains(QStringLiteral("secret")));
        const QStringList notices = denied->takeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_FALSE(notices[0].contains(QStringLiteral("secret"))) << notices[0].toStdString();
        RawServer look(untouched.url());
        EXPECT_TRUE(quelvartest::databaseContents(look).isEmpty());
    }
}

// A server of the test's own: down when the station starts, started, then
// stopped for a while during the run and started again. Every shot the
// station kept reaches it once; the station tells it lost the server once,
// and once that it answers again.
TEST_F(ServerTest, AServerDownAtTheStartAndGoneDuringTheRunLosesAndDoublesNoShot) {
    const QByteArray script = qgetenv(quelvartest::kServerScriptVariable);
    if (script.isEmpty()) {
        if (qEnvironmentVariableIsSet(quelvartest::kServerRequiredVariable)) {
            FAIL() << "QUELVAR_TEST_SERVER_SCRIPT is not set";
        }
        GTEST_SKIP() << "QUELVAR_TEST_SERVER_SCRIPT is not set (scripts/test sets it)";
    }
    QTemporaryDir cluster(QDir::tempPath() + QStringLiteral("/quelvar-outage-XXXXXX"));
    ASSERT_TRUE(cluster.isValid());
    const auto control = [&](const char* command) {
        QProcess process;
        process.start(QString::fromLocal8Bit(script), {QLatin1String(command), cluster.path()});
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    struct Stop {
        std::function<void()> stop;
        ~Stop() { stop(); }
    } stopAtEnd{[&] { control("stop"); }};
    const QString admin = control("start");
    ASSERT_TRUE(admin.startsWith(QLatin1String("postgresql://")));
    control("stop");
    const QString url =
        admin.left(admin.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/postgres");

    const auto history = station(url);
    ASSERT_TRUE(history->isReady());
    std::vector<std::int64_t> kept;
    const auto fire = [&](int from, int to) {
        for (int n = from; n <= to; ++n) {
            const auto id = history->recordShot(shotOf(n, timeOf(1700000000000 + n)));
            ASSERT_TRUE(id) << history->lastError().toStdString();
            kept.push_back(*id);
        }
    };
    fire(1, 5);
    QStringList notices = noticesWithin(*history, 20s);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("cannot be reached")))
        << notices[0].toStdString();
    EXPECT_FALSE(history->waitSent(1s));
    EXPECT_EQ(history->waitingShots(), 5);

    control("start");
    EXPECT_TRUE(history->waitSent(30s));
    notices = history->takeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("answers again"))) << notices[0].toStdString();
    fire(6, 10);
    EXPECT_TRUE(history->waitSent(30s));
    control("stop");
    fire(11, 20);
    std::this_thread::sleep_for(1500ms);
    fire(21, 25);
    control("start");
    EXPECT_TRUE(history->waitSent(30s));
    EXPECT_TRUE(history->takeNotices().isEmpty());  // each told once
    EXPECT_EQ(history->waitingShots(), 0);

    std::vector<std::int64_t> read;
    for (const ShotRecord& shot : history->shots().shots) read.push_back(shot.id);
    EXPECT_EQ(read, kept);
    RawServer raw(url);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM shots")).toInt(), 25);
}

}  // namespace
