// The class results: added up from shots and runs and ranked by hits, then
// by the ranging error; written as the table's text and as CSV; and read
// from a history that three shooters shot one course code into, on its own
// connection as on a worker thread too.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "history/classresults.h"
#include "history/history.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"
#include "tests/support/core/csvreader.h"

using namespace history;

namespace {

using quelvartest::madeShot;
using quelvartest::timeOf;

// A shot of `shooter` at `range`, hit or not, with an estimate or none.
ShotRecord shotOf(std::int64_t shooter, double range, bool hit, std::optional<int> estimate) {
    // Number and time are the same for each shot made here, so shots differ only in what the
    // arguments set.
    ShotRecord shot = madeShot(1, timeOf(1714567400000), estimate);
    shot.shooter = shooter;
    shot.fired.range = range;
    shot.fired.hit = hit;
    return shot;
}

std::vector<std::string> namesOf(const ClassResults& results) {
    std::vector<std::string> names;
    for (const ClassRow& row : results.rows) names.push_back(row.shooter.name);
    return names;
}

std::vector<std::int32_t> ranksOf(const ClassResults& results) {
    std::vector<std::int32_t> ranks;
    for (const ClassRow& row : results.rows) ranks.push_back(row.rank);
    return ranks;
}

const std::vector<ShooterRecord> kShooters = {{1, "Ann"}, {2, "Bob"}, {3, "Cy"},
                                              {4, "Dee"}, {5, "Eve"}, {6, "Fay"}};

TEST(ClassResults, RankedByHitsThenByTheRangingErrorWithTiesSharingTheirRank) {
    ClassTally tally;
    // Ann 2 hits, error 30; Bob 3 hits, error 50; Cy 2 hits, error 10; Dee
    // 2 hits, no estimate; Eve 2 hits, error 10, as Cy; Fay 0 hits.
    const auto add = [&](std::int64_t shooter, int hits, int misses, std::optional<int> off) {
        // The hits come first: with 2 hits and 2 misses, n of 0 and 1 hit and 2 and 3 miss. The
        // estimate goes on the misses as well, so Cy has four estimated shots.
        for (int n = 0; n < hits + misses; ++n) {
            tally.addShot(shotOf(shooter, 500.0, n < hits,
                                 off ? std::optional<int>(500 + *off) : std::nullopt));
        }
    };
    add(1, 2, 1, 30);
    add(2, 3, 0, -50);
    add(3, 2, 2, 10);
    add(4, 2, 0, std::nullopt);
    add(5, 2, 0, -10);
    add(6, 0, 1, 0);
    const ClassResults results = tally.results(kShooters);
    EXPECT_EQ(namesOf(results),
              (std::vector<std::string>{"Bob", "Cy", "Eve", "Ann", "Dee", "Fay"}));
    // Cy and Eve tie on hits and error and share rank 2, and the next row, Ann, is 4th, not 3rd.
    // Their hit rates, 0.5 and 1.0, play no part in the rank. Dee, without an estimate, comes
    // after the others with 2 hits, and Fay's error of 0 does not lift a row with no hits.
    EXPECT_EQ(ranksOf(results), (std::vector<std::int32_t>{1, 2, 2, 4, 5, 6}));
    const ClassRow& cy = results.rows[1];
    EXPECT_EQ(cy.shots, 4);
    EXPECT_EQ(cy.hits, 2);
    EXPECT_EQ(cy.hitRate, 0.5);
    EXPECT_EQ(cy.estimated, 4);
    EXPECT_EQ(cy.meanAbsoluteError, 10.0);
    EXPECT_EQ(results.rows[0].meanAbsoluteError, 50.0);  // the error counts without its sign
    EXPECT_EQ(results.rows[4].meanAbsoluteError, std::nullopt);
    EXPECT_EQ(results.rows[4].estimated, 0);
}

TEST(ClassResults, TheMeanErrorIsOverTheEstimatedShotsAndTheTruncatedRange) {
    ClassTally tally;
    // The range is cut to 437 before the error is taken: the mean is (37 + 2) / 2 = 19.5, where
    // 437.9 would have given 19.95.
    tally.addShot(shotOf(1, 437.9, true, 400));  // 37 m off the range in whole metres
    tally.addShot(shotOf(1, 600.0, false, {}));  // no estimate: no part of the mean
    tally.addShot(shotOf(1, 300.0, true, 302));  // 2 m
    const ClassRow row = tally.results(kShooters).rows.at(0);
    EXPECT_EQ(row.shots, 3);
    EXPECT_EQ(row.estimated, 2);
    EXPECT_EQ(row.meanAbsoluteError, 19.5);
}

courses::ProblemResult problem(int range, bool hit, std::optional<int> estimate, bool outOfTime,
                               int seconds) {
    courses::ProblemResult result;
    result.problem.range = range;
    result.hit = hit;
    result.estimate = estimate;
    result.outOfTime = outOfTime;
    if (!outOfTime) result.impact = Point{0, 0};
    result.timeTaken = std::chrono::seconds(seconds);
    return result;
}

CourseRunRecord runOf(std::int64_t shooter, RunOutcome outcome,
                      const std::vector<courses::ProblemResult>& results) {
    CourseRunRecord run;
    run.shooter = shooter;
    // The course's length is 4 whatever the number of results, so a run can have fewer results
    // than problems; course hits are later given out of this number.
    run.problems = 4;
    run.outcome = outcome;
    for (std::size_t i = 0; i < results.size(); ++i) {
        run.results.push_back({static_cast<std::int32_t>(i), results[i], std::nullopt});
    }
    return run;
}

TEST(ClassResults, OnACourseCodeTheProblemsAreTheShotsAndTheFinishedRunsTheCourses) {
    const CourseRunRecord finished =
        runOf(2, RunOutcome::Finished,
              {problem(300, true, 310, false, 7), problem(400, false, {}, true, 30),
               problem(500, true, 450, false, 9), problem(600, false, 640, false, 4)});
    const CourseRunRecord stopped =
        runOf(2, RunOutcome::Stopped, {problem(300, true, 300, false, 5)});
    const CourseRunRecord unended =
        runOf(3, RunOutcome::Unended, {problem(700, true, 700, false, 5)});
    // The flag decides whether a run's problems count as shots. The course figures are expected to
    // be the same both ways, and so are the rows: Cy has one even with the flag off, when the
    // unended run adds neither a shot nor a finished course.
    for (const bool problemsAreShots : {true, false}) {
        SCOPED_TRACE(problemsAreShots);
        ClassTally tally;
        for (const CourseRunRecord& run : {finished, stopped, unended}) {
            tally.addRun(run, problemsAreShots);
        }
        const ClassResults results = tally.results(kShooters);
        ASSERT_EQ(results.rows.size(), 2u);
        const ClassRow& bob = results.rows[0];
        EXPECT_EQ(bob.shooter.name, "Bob");
        // The out-of-time problem is no shot; the stopped run's problem is.
        EXPECT_EQ(bob.shots, problemsAreShots ? 4 : 0);
        // The hits are those at 300 and 500 of the finished run and the one of the stopped run.
        EXPECT_EQ(bob.hits, problemsAreShots ? 3 : 0);
        EXPECT_EQ(bob.estimated, problemsAreShots ? 4 : 0);
        if (problemsAreShots) {
            // The estimates are 310 for 300, 450 for 500, 640 for 600 and 300 for 300, a mean
            // error of 25.
            EXPECT_EQ(bob.meanAbsoluteError, (10 + 50 + 40 + 0) / 4.0);
        }
        // Only the finished run is a course: its hits of its problems, its time.
        EXPECT_EQ(bob.coursesFinished, 1);
        // The stopped run's hit is left out here, so 2 and not 3. The time is 7 + 30 + 9 + 4
        // seconds, with the out-of-time problem's 30 included.
        EXPECT_EQ(bob.courseHits, 2);
        EXPECT_EQ(bob.courseProblems, 4);
        EXPECT_EQ(bob.courseTime, std::chrono::seconds(50));
        const ClassRow& cy = results.rows[1];
        EXPECT_EQ(cy.shooter.name, "Cy");
        EXPECT_EQ(cy.coursesFinished, 0);
    }
}

TEST(ClassResults, TheTableAndItsCsvReadTheSame) {
    ClassTally tally;
    tally.addShot(shotOf(1, 500.0, true, 531));
    tally.addShot(shotOf(1, 500.0, true, {}));
    tally.addShot(shotOf(1, 500.0, false, {}));
    // With the flag false the run's problems add no shots, so the row keeps 3 shots and 2 hits, or
    // 66.7 %. The course cells read 1 hit of the run's 4 problems, though it has two results, and
    // 7 + 30 = 37 seconds.
    tally.addRun(runOf(1, RunOutcome::Finished,
                       {problem(300, true, 310, false, 7), problem(400, false, {}, true, 30)}),
                 false);
    tally.addShot(shotOf(7, 800.0, false, {}));  // a shooter the list does not know
    const std::vector<ShooterRecord> names = {{1, "Berg, Anna \"Ace\""}};
    const ClassResults results = tally.results(names);
    const std::vector<std::vector<std::string>> expected = {
        {"Rank", "Shooter", "Shots", "Hits", "Hit rate (%)", "Ranging error (m)",
         "Courses finished", "Course hits", "Course time (s)"},
        {"1", "Berg, Anna \"Ace\"", "3", "2", "66.7", "31.0", "1", "1 of 4", "37.000"},
        {"2", "Shooter 7", "1", "0", "0.0", "", "0", "", ""},
    };
    // A figure that does not exist is an empty cell, not a zero: shooter 7 has no estimate and no
    // finished course. Its name is made from the id, as the list has none for it.
    EXPECT_EQ(classResultsTable(results), expected);
    const std::string csv = classResultsCsv(results);
    EXPECT_EQ(quelvartest::readCsv(csv), expected);
    // The field is quoted as a whole and the quotes inside it are doubled, which the reader undoes
    // in the check above.
    EXPECT_NE(csv.find("\"Berg, Anna \"\"Ace\"\"\""), std::string::npos) << csv;
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    EXPECT_EQ(classResultsTable(ClassTally().results(names)).size(), 1u);  // the header alone
}

class ClassResultsFile : public ::testing::Test {
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("history.sqlite")); }

    // Made anew for each test; it outlives the history, which is a local of the test body.
    QTemporaryDir m_folder;
};

TEST_F(ClassResultsFile, ACourseCodeShotByThreeShootersGivesTheirRowsInOrder) {
    const auto history = History::open(path());
    ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
    const Time start = timeOf(1714567400000);
    // The helper writes the shots and runs and gives back the tables they should come to, so the
    // expected rows are kept with the data they follow from.
    const quelvartest::ClassOfThree written = quelvartest::writeClassOfThree(*history, start);

    ClassQuery onTheCode;
    onTheCode.courseCode = quelvartest::kClassCourseCode;
    const ClassResults results = history->classResults(onTheCode);
    EXPECT_EQ(results.skipped, 0);
    EXPECT_EQ(classResultsTable(results), written.onTheCode);

    ClassQuery period;
    period.from = start;
    period.to = start + std::chrono::hours(1);
    EXPECT_EQ(classResultsTable(history->classResults(period)), written.inThePeriod);
    // A period before any of it has no one.
    ClassQuery before;
    before.to = start;
    EXPECT_TRUE(history->classResults(before).rows.empty());

    // On a connection of its own, step by step, the same.
    std::int64_t lastTotal = -1;
    const ClassLoad load =
        loadClassResults(path(), onTheCode, [&](std::int64_t, std::int64_t total) {
            lastTotal = total;
            return true;
        });
    ASSERT_TRUE(load.complete) << load.error.toStdString();
    EXPECT_EQ(load.results, results);
    const ClassLoad periodLoad =
        loadClassResults(path(), period, [&](std::int64_t, std::int64_t total) {
            lastTotal = total;
            return true;
        });
    ASSERT_TRUE(periodLoad.complete);
    EXPECT_EQ(classResultsTable(periodLoad.results), written.inThePeriod);
    // Both loads write to lastTotal, so this is the total of the second one, over the period.
    EXPECT_EQ(lastTotal, 20);  // the shots written: 5, 5, 3 + 4, 2 and 1

    // The codes shot, the latest first.
    EXPECT_EQ(history->courseCodes(), (std::vector<std::string>{"QC1-0K3M9QA-005-070-T0030-X",
                                                                quelvartest::kClassCourseCode}));
    // A code no one shot.
    ClassQuery other;
    other.courseCode = "QC1-00000000-005-070-T0030-X";
    EXPECT_TRUE(history->classResults(other).rows.empty());
}

TEST_F(ClassResultsFile, ALoadCanBeStoppedAndANonHistoryIsSaid) {
    {
        const auto history = History::open(path());
        quelvartest::writeClassOfThree(*history, timeOf(1714567400000));
    }
    // A callback that returns false ends the load. The result is then not complete but has no
    // error either, so a caller tells a stop from a failure by the error text being empty.
    const ClassLoad stopped =
        loadClassResults(path(), {}, [](std::int64_t, std::int64_t) { return false; });
    EXPECT_FALSE(stopped.complete);
    EXPECT_TRUE(stopped.error.isEmpty()) << stopped.error.toStdString();
    // Nothing was written at this path, so the load is not complete and, unlike a stopped one,
    // does carry an error text.
    const ClassLoad missing = loadClassResults(m_folder.filePath(QStringLiteral("none")), {});
    EXPECT_FALSE(missing.complete);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("there is no history")))
        << missing.error.toStdString();
}

}  // namespace
