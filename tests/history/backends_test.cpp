// The history's one interface against both of its homes, the SQLite file
// and a PostgreSQL server (a database of the test's own on the test run's
// server; without one the server's cases skip, saying why): what is written
// reads back field by field, course runs with their problems, rows edited
// by hand are left out, the Progress figures, the export and clearing.
// Each write goes through the station's spool in a folder of the test's
// own; settle() waits until the history has it.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "history/history.h"
#include "history/schema.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"
#include "tests/history/servertest.h"
#include "training/hitchance.h"
#include "training/windcall.h"

using namespace history;

namespace {

using namespace std::chrono_literals;
using quelvartest::madeShot;
using quelvartest::timeOf;

// A made shot of the history's first shooter (on a server, the station's
// own): shooter 0, which the history fills in.
ShotRecord shotOf(int n, Time time, std::optional<std::int32_t> estimate = {}) {
    ShotRecord shot = madeShot(n, time, estimate);
    // The zero written here does not read back, so a test that compares whole records has to put
    // history->firstShooter() into its expected copy.
    shot.shooter = 0;
    return shot;
}

enum class Home { File, Server };

// gtest makes a new fixture for each test and home, so no rows pass from one case to the next. A
// history opened in a test body is a local and closes before the members below go, so the folder
// and the database outlast it.
class BackendTest : public ::testing::TestWithParam<Home> {
protected:
    // The server is asked for before the scratch database is made. m_database stays null for the
    // File home, so code that uses it has to look at GetParam() first, as location() does.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        if (GetParam() == Home::Server) {
            QUELVAR_NEED_SERVER();
            m_database = std::make_unique<quelvartest::ScratchDatabase>();
            ASSERT_TRUE(m_database->made());
        }
    }

    QString location() const {
        return GetParam() == Home::File ? m_folder.filePath(QStringLiteral("history.sqlite"))
                                        : m_database->url();
    }
    // Opening twice in one test gives the same home and the same spool file, which is how the
    // tests play a later session. The check is an EXPECT because gtest's ASSERT macros return
    // without a value and cannot stand in a function that returns one; a history that is not ready
    // is still handed back.
    std::unique_ptr<History> open() {
        OpenOptions options;
        options.path = location();
        options.spoolPath = m_folder.filePath(QStringLiteral("spool.sqlite"));
        auto history = History::open(options);
        EXPECT_TRUE(history->isReady()) << history->reason().toStdString();
        return history;
    }
    // Everything this session kept has reached the history.
    static void settle(History& history) {
        // ASSERT_TRUE leaves settle() alone: after a timeout the test is marked failed, but the
        // caller goes on with its own checks. Reads of rows just written belong after this call,
        // as the writes may still be in the spool.
        ASSERT_TRUE(history.waitSent(20s)) << "writes still wait in the spool";
        EXPECT_TRUE(history.isReady()) << history.reason().toStdString();
    }
    // A statement on a connection of the test's own, as another tool's.
    void edit(const QString& sql) {
        if (GetParam() == Home::File) {
            quelvartest::RawDatabase(location()).exec(sql);
        } else {
            quelvartest::RawServer(location()).exec(sql);
        }
    }
    // Reads straight from the database, so a check made with it does not lean on the history's own
    // reading code. Call settle() first, or rows still in the spool are missed.
    QVariant value(const QString& sql) {
        if (GetParam() == Home::File) return quelvartest::RawDatabase(location()).value(sql);
        return quelvartest::RawServer(location()).value(sql);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<quelvartest::ScratchDatabase> m_database;
};

TEST_P(BackendTest, AShotReadsBackFieldByFieldAndAReopenedHistoryKeepsIt) {
    std::int64_t firstSession = 0;
    ShotRecord drill = shotOf(17, timeOf(1714567402125), 615);
    drill.simulator = 3;
    const ShotRecord plain = shotOf(18, timeOf(1714567403000));
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> second;
    {
        const auto history = open();
        firstSession = history->session();
        EXPECT_GT(firstSession, 0);
        first = history->recordShot(drill);
        second = history->recordShot(plain);
        // The ids come from recordShot() itself, ahead of settle(); the comparisons below then
        // hold the rows read back to those same ids.
        ASSERT_TRUE(first && second) << history->lastError().toStdString();
        EXPECT_NE(*first, *second);
        settle(*history);
        EXPECT_TRUE(history->takeNotices().isEmpty());
        EXPECT_EQ(history->waitingShots(), 0);

        const ShotList list = history->shots();
        EXPECT_EQ(list.skipped, 0) << list.firstFault.toStdString();
        ASSERT_EQ(list.shots.size(), 2u);
        // The record as written lacks what the history adds, so the id, the session and the
        // shooter are filled in before the two are compared whole. The first in the list is the
        // shot written first, which is also the earlier one, by 875 ms.
        ShotRecord expected = drill;
        expected.id = *first;
        expected.session = firstSession;
        expected.shooter = history->firstShooter();
        EXPECT_EQ(list.shots[0], expected);
        expected = plain;
        expected.id = *second;
        expected.session = firstSession;
        expected.shooter = history->firstShooter();
        EXPECT_EQ(list.shots[1], expected);
    }
    const auto again = open();
    // Session numbers have to grow from one opening to the next, while a shot keeps the number of
    // the session that wrote it.
    EXPECT_GT(again->session(), firstSession);
    settle(*again);
    const ShotList list = again->shots();
    ASSERT_EQ(list.shots.size(), 2u);
    EXPECT_EQ(list.shots[0].session, firstSession);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 2);
    const QString version = GetParam() == Home::File
                                ? QStringLiteral("PRAGMA user_version")
                                : QStringLiteral("SELECT version FROM quelvar_history");
    EXPECT_EQ(value(version).toInt(), schema::kVersion);
}

TEST_P(BackendTest, ShotsOfAPeriodAndAPictureAndNoneOutOfBounds) {
    const auto history = open();
    for (int n = 0; n < 9; ++n) {
        ASSERT_TRUE(history->recordShot(shotOf(n, timeOf(1000000 + n * 1000))));
    }
    ShotRecord far = shotOf(1, timeOf(1700000000000));
    // The range is changed by hand, and the error has to name it. A refused shot gives no id and
    // sets lastError(), and the history stays ready for more.
    far.fired.range = 1200.0;
    EXPECT_EQ(history->recordShot(far), std::nullopt);
    EXPECT_TRUE(history->lastError().contains(QStringLiteral("true range")));
    EXPECT_TRUE(history->isReady());
    settle(*history);

    ShotQuery query;
    // Both filters have to hold at once. The period runs from the time of shot 2 to that of shot
    // 7, and shot 2, exactly on the lower bound, is expected in the result, so `from` is
    // inclusive.
    query.from = timeOf(1002000);
    query.to = timeOf(1007000);
    query.picture = TargetPicture::Hostage;  // made shots 2 and 5
    std::vector<std::int64_t> times;
    for (const ShotRecord& shot : history->shots(query).shots) {
        times.push_back(shot.time.time_since_epoch().count());
    }
    EXPECT_EQ(times, (std::vector<std::int64_t>{1002000, 1005000}));
    EXPECT_EQ(history->shots().shots.size(), 9u);
}

TEST_P(BackendTest, ACourseRunReadsBackWithItsProblemsAndTheirShots) {
    const auto history = open();
    CourseRunRecord run;
    run.simulator = 2;
    // The name carries a comma, quotes and a piece of SQL and is expected back unchanged, so it
    // has to reach the database as plain data and not as part of the statement.
    run.courseName = "Dawn, \"hard\" drill; DROP TABLE shots; --";
    run.courseCode = "QC1-0K3M9QA-003-070-T0030-X";
    run.problems = 3;
    run.started = timeOf(1714567400000);
    const std::optional<std::int64_t> id = history->startCourseRun(run);
    ASSERT_TRUE(id) << history->lastError().toStdString();
    const std::optional<std::int64_t> shot = history->recordShot(shotOf(1, timeOf(1714567404200)));
    ASSERT_TRUE(shot);
    ProblemRecord hit;
    hit.index = 0;
    hit.result = {{250, 5, 90, TargetPicture::Hostage, 30}, true, false, {}, Point{1, 2}, 4200ms};
    hit.shot = *shot;
    ASSERT_TRUE(history->recordProblem(*id, hit)) << history->lastError().toStdString();
    hit.result.estimate = 275;  // given after the shot: it replaces the row
    // Same run and same index, so there is still one result for problem 0: the three calls of
    // recordProblem() leave two entries, the first with the estimate of 275.
    ASSERT_TRUE(history->recordProblem(*id, hit));
    ProblemRecord late;
    late.index = 1;
    // Unlike the first problem this one ran out of time, so it has no impact and names no shot,
    // yet it does keep its estimate of 850.
    late.result = {
        {900, 20, 45, TargetPicture::SoldierKneeling, 10}, false, true, 850, {}, 10000ms};
    ASSERT_TRUE(history->recordProblem(*id, late));
    ASSERT_TRUE(history->endCourseRun(*id, RunOutcome::Stopped, timeOf(1714567420000)));
    settle(*history);

    const RunList list = history->courseRuns();
    EXPECT_EQ(list.skipped, 0) << list.firstFault.toStdString();
    ASSERT_EQ(list.runs.size(), 1u);
    CourseRunRecord expected = run;
    expected.id = *id;
    expected.session = history->session();
    expected.shooter = history->firstShooter();
    // The end and the outcome are not part of the record that started the run; endCourseRun() adds
    // them, here 20 seconds after the start.
    expected.ended = timeOf(1714567420000);
    expected.outcome = RunOutcome::Stopped;
    expected.results = {hit, late};
    EXPECT_EQ(list.runs[0], expected);
}

TEST_P(BackendTest, CourseRunWritesThatDoNotFitAreRefusedAndTheHistoryGoesOn) {
    const auto history = open();
    CourseRunRecord run;
    run.courseName = "Short";
    run.problems = 2;
    run.started = timeOf(1714567400000);
    const std::optional<std::int64_t> id = history->startCourseRun(run);
    ASSERT_TRUE(id);
    ProblemRecord problem;
    problem.result.impact = Point{0, 0};
    // Each copy differs from the base problem in one field, the index or the shot, so the refusal
    // can be laid to that field. Indexes count from zero: with two problems 0 and 1 are valid,
    // which makes 2 the first past the end.
    ProblemRecord third = problem;
    third.index = 2;
    ProblemRecord named = problem;
    named.shot = 999;
    struct Case {
        const char* what;
        std::function<bool()> write;
        const char* error;
    };
    // The lambdas hold references to the locals above and run in the loop below, while these are
    // still alive. The end time in the last case is 1 ms before the run's start.
    const Case cases[] = {
        {"a run that is not there", [&] { return history->recordProblem(*id + 1, problem); },
         "there is no course run"},
        {"past the course's", [&] { return history->recordProblem(*id, third); },
         "past the course's 2 problems"},
        {"a shot that is not there", [&] { return history->recordProblem(*id, named); },
         "there is no shot 999"},
        {"an end before the start",
         [&] { return history->endCourseRun(*id, RunOutcome::Finished, timeOf(1714567399999)); },
         "that started by then and is on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.write());
        EXPECT_TRUE(history->lastError().contains(QLatin1String(c.error)))
            << history->lastError().toStdString();
        EXPECT_TRUE(history->isReady());
    }
    // The run is still open after the refused end, so a fitting one is taken. It can be ended
    // once: the second call fails although its time is later, and the first outcome stands.
    ASSERT_TRUE(history->endCourseRun(*id, RunOutcome::Finished, timeOf(1714567500000)));
    EXPECT_FALSE(history->endCourseRun(*id, RunOutcome::Stopped, timeOf(1714567600000)));
    settle(*history);
    EXPECT_TRUE(history->takeNotices().isEmpty());
    const RunList list = history->courseRuns();
    ASSERT_EQ(list.runs.size(), 1u);
    EXPECT_EQ(list.runs[0].outcome, RunOutcome::Finished);
}

// Edits that both kinds of database take (a server keeps each column's
// type): every shot edited is left out and counted, from the reads, the
// figures and the export alike.
TEST_P(BackendTest, RowsEditedByHandAreLeftOutAndCounted) {
    {
        const auto history = open();
        for (int n = 1; n <= 7; ++n) {
            ASSERT_TRUE(history->recordShot(shotOf(n, timeOf(1700000000000 + n))));
        }
        settle(*history);
    }
    // Each statement picks one row by its time, and the times ending in 2 to 6 are used once each,
    // so five of the seven shots are spoilt and the first and the last remain. The statement that
    // changes a time touches its own row alone, so it does not disturb the others.
    const char* const edits[] = {
        "UPDATE shots SET true_range = 1e300 WHERE time = 1700000000002",
        "UPDATE shots SET picture = 'square' WHERE time = 1700000000003",
        "UPDATE shots SET wind_direction = 360 WHERE time = 1700000000004",
        "UPDATE shots SET hit = 7 WHERE time = 1700000000005",
        "UPDATE shots SET time = -5 WHERE time = 1700000000006",
    };
    for (const char* sql : edits) edit(QString::fromLatin1(sql));
    const auto history = open();
    settle(*history);
    const ShotList list = history->shots();
    EXPECT_EQ(list.skipped, 5);
    std::vector<std::int64_t> times;
    for (const ShotRecord& shot : list.shots) times.push_back(shot.time.time_since_epoch().count());
    EXPECT_EQ(times, (std::vector<std::int64_t>{1700000000001, 1700000000007}));
    EXPECT_EQ(history->progress().totals.skipped, 5);
    // A row that is left out does not make a load incomplete: it is counted in skipped, and the
    // load still ends with complete set.
    const ProgressLoad load = loadProgress(location(), {});
    EXPECT_TRUE(load.complete) << load.error.toStdString();
    EXPECT_EQ(load.figures.totals.shots, 2);
    EXPECT_EQ(load.figures.totals.skipped, 5);
    const ExportResult exported = history->exportCsv(m_folder.filePath(QStringLiteral("out.csv")));
    EXPECT_TRUE(exported.written) << exported.error.toStdString();
    EXPECT_EQ(exported.shots, 2);
    EXPECT_EQ(exported.skipped, 5);
}

TEST_P(BackendTest, TheFiguresReadOnAThreadOfTheirOwnAreTheHistorysOwn) {
    const auto history = open();
    for (int n = 1; n <= 30; ++n) {
        ASSERT_TRUE(history->recordShot(shotOf(n, timeOf(1700000000000 + n), 300 + n)));
    }
    settle(*history);
    std::int64_t total = -1;
    const ProgressLoad load = loadProgress(location(), {}, [&](std::int64_t, std::int64_t all) {
        total = all;
        return true;
    });
    EXPECT_TRUE(load.complete) << load.error.toStdString();
    EXPECT_EQ(total, 30);
    const ProgressFigures own = history->progress();
    EXPECT_EQ(load.figures.totals.shots, 30);
    EXPECT_EQ(own.totals.shots, 30);
    EXPECT_EQ(load.figures.totals.hits, own.totals.hits);
    // Compared exactly, without a tolerance: both sides are worked out from the same thirty shots
    // and should not differ even in the last digit.
    EXPECT_EQ(load.figures.totals.meanAbsoluteError, own.totals.meanAbsoluteError);
    EXPECT_EQ(load.figures.impacts.size(), own.impacts.size());
}

TEST_P(BackendTest, ClearingEmptiesItAndTheRunGoesOn) {
    {
        const auto earlier = open();
        for (int n = 1; n <= 4; ++n) ASSERT_TRUE(earlier->recordShot(shotOf(n, timeOf(n))));
        settle(*earlier);
    }
    const auto history = open();
    CourseRunRecord run;
    run.courseName = "Gone";
    run.problems = 1;
    run.started = timeOf(1714567400000);
    ASSERT_TRUE(history->startCourseRun(run));
    settle(*history);
    ASSERT_TRUE(history->clear()) << history->lastError().toStdString();
    EXPECT_TRUE(history->shots().shots.empty());
    EXPECT_TRUE(history->courseRuns().runs.empty());
    // Two sessions were opened and one row remains: the current session has to outlive the
    // clearing, as the shot recorded next belongs to it.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    ASSERT_TRUE(history->recordShot(shotOf(9, timeOf(1700000000009))));
    settle(*history);
    EXPECT_EQ(history->shots().shots.size(), 1u);
}

// What the coach plans from reads back from both homes as it was written:
// each band's estimates and wind calls as errors, its shots at each
// picture and its hits on the hostage (which are no hits); so the hit
// chances drawn from them are the same numbers on both.
TEST_P(BackendTest, TheCoachsFiguresAreThoseOfTheShotsWritten) {
    const auto history = open();
    ProgressTally written;
    for (int n = 1; n <= 60; ++n) {
        // Shots whose number divides by 4 get no estimate. For the others the last term shifts the
        // estimate by -33 to 33: shot 1 gets 100 + 13 - 22 = 91, shot 59 gets 100 + 767 + 0 = 867.
        // Up to 60 shots, 13n stays below 901, so the remainder does not wrap.
        ShotRecord shot = shotOf(
            n, timeOf(1700000000000 + 1000 * n),
            n % 4 == 0 ? std::nullopt
                       : std::optional<std::int32_t>(100 + (n * 13) % 901 + (n % 7 - 3) * 11));
        if (n % 3 == 1) {
            shot.windCall = training::scoreWindCall({(n * 3) % 31, 1 + n % 12}, shot.fired.settings,
                                                    shot.fired.range);
        }
        if (shot.picture == TargetPicture::Hostage && n % 2 == 0) {
            shot.fired.hit = false;
            shot.fired.hostageHit = true;
        }
        ASSERT_TRUE(history->recordShot(shot)) << history->lastError().toStdString();
        written.add(shot);
    }
    settle(*history);
    const CoachFigures expected = written.figures().coach;
    const ProgressLoad load = loadProgress(location(), {});
    ASSERT_TRUE(load.complete) << load.error.toStdString();
    const CoachFigures& read = load.figures.coach;
    // Totals over the bands; without them two empty sets of figures would pass as equal.
    int estimates = 0;
    int calls = 0;
    int hostageShots = 0;
    int hostageHits = 0;
    for (int band = 0; band < kBands; ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(read.errors[band].from, expected.errors[band].from);
        // Equality of the lists covers their order too, so the load has to take the shots in the
        // order in which they were tallied above.
        EXPECT_EQ(read.errors[band].rangingRatios, expected.errors[band].rangingRatios);
        EXPECT_EQ(read.errors[band].windErrors, expected.errors[band].windErrors);
        estimates += static_cast<int>(read.errors[band].rangingRatios.size());
        calls += static_cast<int>(read.errors[band].windErrors.size());
        for (std::size_t picture = 0; picture < 3; ++picture) {
            const PictureFigures& got = read.pictures[band][picture];
            const PictureFigures& want = expected.pictures[band][picture];
            EXPECT_EQ(got.shots, want.shots);
            EXPECT_EQ(got.hits, want.hits);
            EXPECT_EQ(got.estimates, want.estimates);
            EXPECT_EQ(got.absolutePercentSum, want.absolutePercentSum);
        }
        hostageShots += read.pictures[band][2].shots;
        hostageHits += load.figures.bands[band].hostageHits;
        EXPECT_EQ(load.figures.bands[band].hostageHits, written.figures().bands[band].hostageHits);
    }
    // Of the shots 1 to 60, the 15 whose number divides by 4 have no estimate, which leaves 45.
    // Numbers 1, 4, 7 and so on up to 58 carry a wind call, 20 in all. The hostage is the picture
    // of 20 shots, and the 10 even ones among them were turned into hits on the hostage.
    EXPECT_EQ(estimates, 45);
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(hostageShots, 20);
    EXPECT_EQ(hostageHits, 10);
    // With the same seed and settings on both sides, a difference in the chances would have to
    // come from the figures.
    const training::ChanceSettings settings{500, training::kDefaultChanceSeed, 2};
    const std::vector<training::BandChance> fromRead = training::hitChances(read.errors, settings);
    const std::vector<training::BandChance> fromWritten =
        training::hitChances(expected.errors, settings);
    for (std::size_t band = 0; band < fromRead.size(); ++band) {
        EXPECT_EQ(fromRead[band].status, fromWritten[band].status) << band;
        EXPECT_EQ(fromRead[band].byPicture, fromWritten[band].byPicture) << band;
    }
}

// A shooter is one by the key of its name on both homes; each shot keeps
// its shooter, the reads of one shooter take only theirs, and the class
// results (read on a thread of their own) rank them all.
TEST_P(BackendTest, ShootersAreOneByTheirNamesAndTheClassResultsRankThem) {
    const auto history = open();
    const auto anna = history->addShooter(QStringLiteral("Anna Berg"));
    // Differs from the first name in case and spaces only, and has to give back the same shooter
    // instead of a second one.
    const auto again = history->addShooter(QStringLiteral("  ANNA   berg "));
    const auto bob = history->addShooter(QStringLiteral("Bob"));
    ASSERT_TRUE(anna && again && bob) << history->lastError().toStdString();
    EXPECT_EQ(again->id, anna->id);
    EXPECT_NE(bob->id, anna->id);
    for (int n = 1; n <= 6; ++n) {
        ShotRecord shot = shotOf(n, timeOf(1700000000000 + n), 300 + n);
        shot.shooter = n <= 4 ? anna->id : bob->id;
        ASSERT_TRUE(history->recordShot(shot)) << history->lastError().toStdString();
    }
    settle(*history);
    std::vector<std::string> names;
    for (const ShooterRecord& shooter : history->shooters()) names.push_back(shooter.name);
    EXPECT_EQ(names.size(), 3u);  // the first shooter, Anna, Bob
    EXPECT_NE(std::find(names.begin(), names.end(), "Anna Berg"), names.end());
    EXPECT_EQ(history->findShooter(QStringLiteral("anna berg"))->id, anna->id);
    ShotQuery hers;
    hers.shooter = anna->id;
    EXPECT_EQ(history->shots(hers).shots.size(), 4u);
    EXPECT_EQ(history->count(hers)->shots, 4);

    const ClassLoad load = loadClassResults(location(), {});
    EXPECT_TRUE(load.complete) << load.error.toStdString();
    EXPECT_EQ(load.results, history->classResults({}));
    std::map<std::string, std::int32_t> shots;
    // A name with no row reads as 0 from the map, so a missing shooter fails the count below
    // instead of stopping the test.
    for (const ClassRow& row : load.results.rows) shots[row.shooter.name] = row.shots;
    EXPECT_EQ(shots["Anna Berg"], 4);
    EXPECT_EQ(shots["Bob"], 2);
}

// Clearing one shooter takes only that shooter's shots and runs; the
// others', and every shooter, stay.
TEST_P(BackendTest, ClearingOneShooterTakesOnlyTheirs) {
    const auto history = open();
    const auto anna = history->addShooter(QStringLiteral("Anna"));
    const auto bob = history->addShooter(QStringLiteral("Bob"));
    ASSERT_TRUE(anna && bob);
    for (int n = 1; n <= 4; ++n) {
        ShotRecord shot = shotOf(n, timeOf(1700000000000 + n));
        // Odd shots are Anna's and even ones Bob's, so two of the four are left after the
        // clearing.
        shot.shooter = n % 2 ? anna->id : bob->id;
        ASSERT_TRUE(history->recordShot(shot));
    }
    CourseRunRecord run;
    run.courseName = "Hers";
    run.problems = 1;
    run.started = timeOf(1700000000100);
    run.shooter = anna->id;
    ASSERT_TRUE(history->startCourseRun(run));
    settle(*history);
    ASSERT_TRUE(history->clear(anna->id)) << history->lastError().toStdString();
    const ShotList left = history->shots();
    ASSERT_EQ(left.shots.size(), 2u);
    for (const ShotRecord& shot : left.shots) EXPECT_EQ(shot.shooter, bob->id);
    EXPECT_TRUE(history->courseRuns().runs.empty());
    // The first shooter, Anna and Bob: clearing takes what Anna shot, not Anna herself.
    EXPECT_EQ(history->shooters().size(), 3u);
}

// The empty first argument leaves out the prefix, so a case is named, for example,
// BackendTest.ClearingOneShooterTakesOnlyTheirs/File.
INSTANTIATE_TEST_SUITE_P(, BackendTest, ::testing::Values(Home::File, Home::Server),
                         [](const ::testing::TestParamInfo<Home>& info) {
                             return info.param == Home::File ? "File" : "Server";
                         });

}  // namespace
