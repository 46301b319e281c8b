// The station's spool in front of the history's file: while another
// program holds the file's lock, every write returns at once, kept in the
// spool, and lands once, in order, when the lock goes; the writes a killed
// trainer kept are written by the next trainer of the user; a write edited
// in the spool is set aside, never sent, and the others go on.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include <signal.h>

#include <chrono>
#include <thread>

#include "history/history.h"
#include "history/spool.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"
#include "tests/history/shooter.h"

using namespace history;

namespace {

using namespace std::chrono_literals;
using quelvartest::madeShot;
using quelvartest::RawDatabase;
using quelvartest::timeOf;

class SpoolTest : public ::testing::Test {
protected:
    QString historyPath() const { return m_folder.filePath(QStringLiteral("history.sqlite")); }
    QString spoolPath() const { return m_folder.filePath(QStringLiteral("spool.sqlite")); }
    std::unique_ptr<History> open() {
        OpenOptions options;
        options.path = historyPath();
        options.spoolPath = spoolPath();
        auto history = History::open(options);
        EXPECT_TRUE(history->isReady()) << history->reason().toStdString();
        return history;
    }
    // Polls until nothing waits in the spool for the history.
    static bool drained(History& history, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (history.waitingShots() == 0) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    std::int64_t shotsInFile() {
        return RawDatabase(historyPath())
            .value(QStringLiteral("SELECT count(*) FROM shots"))
            .toLongLong();
    }

    QTemporaryDir m_folder;
};

// Another connection holds an exclusive transaction on the file all the
// while the trainer writes shots and a course run: none waits for it, the
// history stays on, and once the lock goes every write is in the file once,
// in the order made.
TEST_F(SpoolTest, AHeldLockHoldsNoWriteAndEveryWriteLandsOnceAfterIt) {
    { open(); }  // a history of this schema, made
    const auto history = open();
    RawDatabase holder(historyPath());
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(holder.exec(QStringLiteral("DELETE FROM sessions WHERE 0")));

    std::vector<std::int64_t> ids;
    CourseRunRecord run;
    run.courseName = "Held";
    run.problems = 2;
    run.started = timeOf(1714567400000);
    const auto runId = history->startCourseRun(run);
    ASSERT_TRUE(runId) << history->lastError().toStdString();
    for (int n = 1; n <= 20; ++n) {
        const auto id = history->recordShot(madeShot(n, timeOf(1714567400000 + n)));
        ASSERT_TRUE(id) << history->lastError().toStdString();
        ids.push_back(*id);
    }
    ProblemRecord problem;
    problem.result.impact = Point{2, 3};
    problem.shot = ids[3];
    ASSERT_TRUE(history->recordProblem(*runId, problem));
    ASSERT_TRUE(history->endCourseRun(*runId, RunOutcome::Stopped, timeOf(1714567500000)));
    EXPECT_TRUE(history->isReady());
    EXPECT_TRUE(history->takeNotices().isEmpty());
    EXPECT_EQ(history->waitingShots(), 20);
    // Still held: the file has none of them.
    EXPECT_EQ(holder.value(QStringLiteral("SELECT count(*) FROM shots")).toInt(), 0);
    ASSERT_TRUE(holder.exec(QStringLiteral("ROLLBACK")));

    ASSERT_TRUE(history->waitSent(20s));
    EXPECT_EQ(history->waitingShots(), 0);
    std::vector<std::int64_t> read;
    for (const ShotRecord& shot : history->shots().shots) read.push_back(shot.id);
    EXPECT_EQ(read, ids);
    const RunList runs = history->courseRuns();
    ASSERT_EQ(runs.runs.size(), 1u);
    EXPECT_EQ(runs.runs[0].outcome, RunOutcome::Stopped);
    ASSERT_EQ(runs.runs[0].results.size(), 1u);
    EXPECT_EQ(runs.runs[0].results[0].shot, ids[3]);
    EXPECT_EQ(
        RawDatabase(historyPath()).value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(),
        2);
    // Once the spool is empty, writes go to the file at once again.
    ASSERT_TRUE(history->recordShot(madeShot(21, timeOf(1714567600000))));
    EXPECT_EQ(history->waitingShots(), 0);
    EXPECT_EQ(shotsInFile(), 21);
    EXPECT_TRUE(history->takeNotices().isEmpty());
}

// A lock held when the trainer starts holds the opening neither: its session
// waits in the spool with its shots.
TEST_F(SpoolTest, ALockHeldAtTheStartHoldsNoOpening) {
    { open(); }
    RawDatabase holder(historyPath());
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(holder.exec(QStringLiteral("DELETE FROM sessions WHERE 0")));
    const auto history = open();
    const auto id = history->recordShot(madeShot(1, timeOf(1714567400001)));
    ASSERT_TRUE(id);
    EXPECT_EQ(history->waitingShots(), 1);
    ASSERT_TRUE(holder.exec(QStringLiteral("ROLLBACK")));
    ASSERT_TRUE(history->waitSent(20s));
    const ShotList list = history->shots();
    ASSERT_EQ(list.shots.size(), 1u);
    EXPECT_EQ(list.shots[0].session, history->session());
}

// The shooter (a program of the program's kind) fires while the file is
// held and is killed; every shot it reported kept reaches the file once,
// written by the next trainer of the user, which takes over the sending
// from the trainer that is gone.
TEST_F(SpoolTest, TheWritesAKilledTrainerKeptAreWrittenByTheNextOnce) {
    { open(); }
    RawDatabase holder(historyPath());
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(holder.exec(QStringLiteral("DELETE FROM sessions WHERE 0")));
    long reported = 0;
    {
        const std::string spoolVariable = "--spool=" + spoolPath().toStdString();
        quelvartest::ChildProcess child(
            {HISTORY_SHOOTER, historyPath().toStdString(), "4", "0", spoolVariable});
        ASSERT_TRUE(child.started());
        while (reported < 30) {
            const std::optional<std::string> line = child.readLine(60s);
            ASSERT_TRUE(line) << "the shooter stopped after " << reported;
            ASSERT_EQ(line->rfind("reported ", 0), 0u) << *line;
            reported = std::stol(line->substr(9));
        }
        child.kill();
        EXPECT_EQ(child.wait(), -SIGKILL);
        while (const auto line = child.readLine(1s)) reported = std::stol(line->substr(9));
    }
    ASSERT_TRUE(holder.exec(QStringLiteral("ROLLBACK")));
    const auto next = open();
    ASSERT_TRUE(drained(*next, 20s));
    std::vector<qint64> times;
    for (const auto& [simulator, time] : quelvartest::shotStamps(historyPath())) {
        if (simulator == 4) times.push_back(time - quelvartest::kShooterEpoch);
    }
    // Every reported shot once, in order, and at most the one it was keeping.
    ASSERT_GE(times.size(), static_cast<std::size_t>(reported));
    EXPECT_LE(times.size(), static_cast<std::size_t>(reported) + 1);
    for (long k = 1; k <= reported; ++k) ASSERT_EQ(times[k - 1], k);
}

// A write changed in the spool by hand (while no trainer sends) is set
// aside with the reason, never written; the writes before and after it are,
// by the next trainer.
TEST_F(SpoolTest, AWriteEditedInTheSpoolIsSetAsideAndTheOthersAreWritten) {
    { open(); }
    RawDatabase holder(historyPath());
    {
        const auto history = open();
        ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(holder.exec(QStringLiteral("DELETE FROM sessions WHERE 0")));
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(history->recordShot(madeShot(n, timeOf(n))));
        EXPECT_EQ(history->waitingShots(), 3);
    }  // gone while the file is held: its writes wait in the spool
    {
        RawDatabase spool(spoolPath());
        spool.exec(
            QStringLiteral("UPDATE waiting SET item = X'515657310299' WHERE seq = "
                           "(SELECT seq FROM waiting WHERE kind = 'shot' ORDER BY seq "
                           "LIMIT 1 OFFSET 1)"));
    }
    ASSERT_TRUE(holder.exec(QStringLiteral("ROLLBACK")));
    const auto next = open();
    ASSERT_TRUE(drained(*next, 20s));
    std::vector<std::int64_t> times;
    for (const ShotRecord& shot : next->shots().shots) {
        times.push_back(shot.time.time_since_epoch().count());
    }
    EXPECT_EQ(times, (std::vector<std::int64_t>{1, 3}));
    RawDatabase spool(spoolPath());
    EXPECT_EQ(spool.value(QStringLiteral("SELECT count(*) FROM set_aside")).toInt(), 1);
    EXPECT_EQ(spool.value(QStringLiteral("SELECT reason FROM set_aside")).toString(),
              QStringLiteral("it is not a write of this program"));
}

// A spool file that is not ours is left alone; a file's history then waits
// for the lock as it did without one.
TEST_F(SpoolTest, ASpoolThatIsNotOursIsLeftAlone) {
    quelvartest::writeBytes(spoolPath(), QByteArray("not a database at all, but a letter"));
    const QByteArray before = quelvartest::fileBytes(spoolPath());
    const auto history = open();
    EXPECT_TRUE(history->spoolPath().isEmpty());
    ASSERT_TRUE(history->recordShot(madeShot(1, timeOf(1))));
    EXPECT_EQ(shotsInFile(), 1);
    EXPECT_EQ(quelvartest::fileBytes(spoolPath()), before);
    QString error;
    EXPECT_EQ(Spool::open(spoolPath(), error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
