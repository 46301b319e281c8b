// A club's history through the real trainer: eight trainers (the program
// as processes of their own, real windows, offscreen) firing at once into
// one database of the test server, half of them one user sharing one spool,
// the others users of their own, lose and double no shot; so too with the
// server stopped for a few seconds while they fire and started again. And
// the history's file held by another program's exclusive transaction: every
// shot's report shows without waiting for it, the Progress window says how
// many wait, and each lands once when the lock goes.
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "tests/app/historyapptest.h"
#include "tests/history/historytest.h"
#include "tests/history/servertest.h"

namespace {

using namespace std::chrono_literals;
using quelvartest::ChildProcess;
using quelvartest::HistoryAppTest;
using quelvartest::RawDatabase;
using quelvartest::RawServer;

constexpr int kTrainers = 8;

class ClubHistoryTest : public HistoryAppTest {
protected:
    struct Trainer {
        std::unique_ptr<ChildProcess> process;
        std::vector<std::int64_t> reported;
        bool done = false;
        QString dataFolder;
    };

    // Eight trainers firing `shots` each, pausing `pause` ms after each,
    // into the history at `url`: the first four one user's (the test's data
    // folder, one spool), the others each a user of its own.
    std::vector<Trainer> startTrainers(const QString& url, int shots, int pause) {
        std::vector<Trainer> trainers(kTrainers);
        const QByteArray savedHistory = qgetenv(history::kPathVariable);
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv(history::kPathVariable, url.toUtf8());
        for (int n = 0; n < kTrainers; ++n) {
            trainers[n].dataFolder = n < kTrainers / 2
                                         ? QString::fromLocal8Bit(savedData)
                                         : scratchFile(QStringLiteral("user%1").arg(n));
            qputenv("XDG_DATA_HOME", trainers[n].dataFolder.toLocal8Bit());
            trainers[n].process = std::make_unique<ChildProcess>(std::vector<std::string>{
                HISTORY_SHOOTER, std::to_string(shots), std::to_string(pause)});
            EXPECT_TRUE(trainers[n].process->started());
        }
        qputenv("XDG_DATA_HOME", savedData);
        qputenv(history::kPathVariable, savedHistory);
        for (Trainer& trainer : trainers) {
            const auto ready = trainer.process->readLine(60s);
            EXPECT_TRUE(ready && ready->rfind("ready ", 0) == 0) << ready.value_or("<nothing>");
        }
        return trainers;
    }
    // Reads each trainer's lines until it has reported `count` shots (or is done).
    static void readUntil(std::vector<Trainer>& trainers, std::size_t count) {
        for (Trainer& trainer : trainers) {
            while (!trainer.done && trainer.reported.size() < count) {
                const auto line = trainer.process->readLine(60s);
                if (!line || *line == "done") {
                    trainer.done = true;
                    break;
                }
                ASSERT_EQ(line->rfind("shot ", 0), 0u) << *line;
                ASSERT_NE(line->rfind("shot unwritten", 0), 0u) << *line;
                trainer.reported.push_back(std::stoll(line->substr(5)));
            }
        }
    }
    static std::set<std::int64_t> finish(std::vector<Trainer>& trainers) {
        readUntil(trainers, SIZE_MAX);
        std::set<std::int64_t> all;
        for (Trainer& trainer : trainers) {
            EXPECT_TRUE(trainer.done);
            EXPECT_EQ(trainer.process->wait(), 0);
            all.insert(trainer.reported.begin(), trainer.reported.end());
        }
        return all;
    }
    // The ids on the server, each as often as it is there.
    static std::multiset<std::int64_t> idsOnServer(const QString& url) {
        std::multiset<std::int64_t> ids;
        RawServer raw(url);
        QSqlQuery query(raw.database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT id FROM shots")));
        while (query.next()) ids.insert(query.value(0).toLongLong());
        return ids;
    }
    // What still waits in each user's spool for `url`.
    static std::int64_t waitingIn(const std::vector<Trainer>& trainers) {
        std::set<QString> spools;
        for (const Trainer& trainer : trainers) {
            spools.insert(trainer.dataFolder + QStringLiteral("/quelvar/quelvar/spool.sqlite"));
        }
        std::int64_t waiting = 0;
        for (const QString& spool : spools) {
            waiting += RawDatabase(spool)
                           .value(QStringLiteral("SELECT count(*) FROM waiting"))
                           .toLongLong();
        }
        return waiting;
    }
};

TEST_F(ClubHistoryTest, EightTrainersFiringAtOnceIntoOneServerLoseAndDoubleNoShot) {
    QUELVAR_NEED_SERVER();
    quelvartest::ScratchDatabase database;
    ASSERT_TRUE(database.made());
    constexpr int kShots = 100;
    std::vector<Trainer> trainers = startTrainers(database.url(), kShots, 0);
    const std::set<std::int64_t> reported = finish(trainers);
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(kTrainers * kShots));
    // Each sent what it kept before it ended.
    EXPECT_EQ(waitingIn(trainers), 0);
    const std::multiset<std::int64_t> onServer = idsOnServer(database.url());
    EXPECT_EQ(onServer.size(), reported.size());
    EXPECT_EQ(std::set<std::int64_t>(onServer.begin(), onServer.end()), reported);
    RawServer raw(database.url());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(DISTINCT session) FROM shots")).toInt(),
              kTrainers);
}

TEST_F(ClubHistoryTest, AServerStoppedWhileEightTrainersFireLosesAndDoublesNoShot) {
    QUELVAR_NEED_SERVER();
    const QByteArray script = qgetenv(quelvartest::kServerScriptVariable);
    if (script.isEmpty()) {
        if (qEnvironmentVariableIsSet(quelvartest::kServerRequiredVariable)) {
            FAIL() << "QUELVAR_TEST_SERVER_SCRIPT is not set";
        }
        GTEST_SKIP() << "QUELVAR_TEST_SERVER_SCRIPT is not set (scripts/test sets it)";
    }
    QTemporaryDir cluster(QDir::tempPath() + QStringLiteral("/quelvar-club-XXXXXX"));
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
    const QString url = control("start");
    ASSERT_TRUE(url.startsWith(QLatin1String("postgresql://")));

    // About six seconds of firing: the server goes after the first few
    // shots, for three seconds, and is back while they go on.
    constexpr int kShots = 400;
    std::vector<Trainer> trainers = startTrainers(url, kShots, 15);
    readUntil(trainers, 15);
    control("stop");
    std::this_thread::sleep_for(3s);
    control("start");
    for (const Trainer& trainer : trainers) EXPECT_FALSE(trainer.done);
    const std::set<std::int64_t> reported = finish(trainers);
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(kTrainers * kShots));
    // What a trainer could not send before it ended waits in its user's
    // spool for the next trainer of that user, which sends it.
    {
        history::OpenOptions options;
        options.path = url;
        std::set<QString> spools;
        for (const Trainer& trainer : trainers) {
            spools.insert(trainer.dataFolder + QStringLiteral("/quelvar/quelvar/spool.sqlite"));
        }
        for (const QString& spool : spools) {
            options.spoolPath = spool;
            const auto next = history::History::open(options);
            ASSERT_TRUE(next->isReady());
            EXPECT_TRUE(QTest::qWaitFor([&] { return next->waitingShots() == 0; }, 30000));
        }
    }
    const std::multiset<std::int64_t> onServer = idsOnServer(url);
    EXPECT_EQ(onServer.size(), reported.size());
    EXPECT_EQ(std::set<std::int64_t>(onServer.begin(), onServer.end()), reported);
}

TEST_F(ClubHistoryTest, AHeldFileLockHoldsNoShotsReportAndEachLandsOnceWhenItGoes) {
    startWithHistory();
    ASSERT_TRUE(history().isReady());
    RawDatabase holder(m_historyPath);
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(holder.exec(QStringLiteral("DELETE FROM sessions WHERE 0")));
    std::vector<std::int64_t> ids;
    for (int shot = 0; shot < 5; ++shot) {
        fire();
        // The report is up, with the shot kept, while the lock is still held.
        ASSERT_TRUE(activeView().session().lastShot());
        EXPECT_TRUE(panel().isVisible());
        const auto id = history().lastShotOf(activeView());
        ASSERT_TRUE(id);
        ids.push_back(*id);
        trigger(ID_FIRE_NEWSITUATION);
    }
    EXPECT_TRUE(history().isReady());
    EXPECT_TRUE(history().notices().isEmpty());
    EXPECT_EQ(holder.value(QStringLiteral("SELECT count(*) FROM shots")).toInt(), 0);
    ProgressWindow& window = openProgress();
    EXPECT_TRUE(totalsOf(window).contains(QStringLiteral(
        "5 shots wait to be written while another program holds the history's file.")))
        << totalsOf(window).toStdString();

    ASSERT_TRUE(holder.exec(QStringLiteral("ROLLBACK")));
    EXPECT_EVENTUALLY(
        RawDatabase(m_historyPath).value(QStringLiteral("SELECT count(*) FROM shots")).toInt() ==
        5);
    std::set<std::int64_t> inFile;
    {
        RawDatabase raw(m_historyPath);
        QSqlQuery query(raw.database());
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT id FROM shots")));
        while (query.next()) inFile.insert(query.value(0).toLongLong());
    }
    EXPECT_EQ(inFile, std::set<std::int64_t>(ids.begin(), ids.end()));
    EXPECT_EVENTUALLY(!totalsOf(window).contains(QStringLiteral("wait to be written")));
    EXPECT_EVENTUALLY(window.figures().totals.shots == 5);
    window.close();
    EXPECT_TRUE(history().notices().isEmpty());
}

}  // namespace
