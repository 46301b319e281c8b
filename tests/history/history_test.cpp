// The history against real SQLite files in a folder of the test's own: what
// is written reads back field by field; a file that is not a usable history
// is moved aside or left alone, and a place that cannot be written leaves
// the trainer without history, each told once; rows edited by hand are left
// out; the export writes a whole file or none.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "history/history.h"
#include "history/schema.h"
#include "history/shooters.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"
#include "tests/history/shooter.h"
#include "tests/support/core/csvreader.h"
#include "tests/support/files/savetargets.h"

using namespace history;

namespace {

using namespace std::chrono_literals;
using quelvartest::fileBytes;
using quelvartest::folderEntries;
using quelvartest::Found;
using quelvartest::integrityCheck;
using quelvartest::madeShot;
using quelvartest::RawDatabase;
using quelvartest::Target;
using quelvartest::timeOf;
using quelvartest::writeBytes;

// Gives each test a new temporary folder, which is removed when the fixture goes. The histories
// are locals of the test bodies, so they are closed before their folder is deleted. Opening
// historyPath() again in a test means the same file, and the tests use that both to reopen a
// history and to have two connections at once.
class HistoryTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return m_folder.filePath(name); }
    QString historyPath() const { return pathOf(QStringLiteral("history.sqlite")); }

    // The options are taken by value: the path is filled in here, over any path the caller had
    // set, and the caller's own copy stays as it was.
    std::unique_ptr<History> openAt(const QString& path, OpenOptions options = {}) {
        options.path = path;
        return History::open(options);
    }
    std::unique_ptr<History> openHistory() { return openAt(historyPath()); }

    // A history of `count` made shots, closed again.
    void makeHistory(int count) {
        const auto history = openHistory();
        ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
        // Shot n is at 1700000000000 + n milliseconds, and tests look for those times later. A
        // count of 0 makes just the file with its schema. An ASSERT in here leaves only this
        // helper: the failure is recorded, but the test that called it goes on.
        for (int n = 1; n <= count; ++n) {
            ASSERT_TRUE(history->recordShot(madeShot(n, timeOf(1700000000000 + n))));
        }
    }

    QTemporaryDir m_folder;
};

TEST_F(HistoryTest, AShotReadsBackFieldByField) {
    const auto history = openHistory();
    ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
    EXPECT_GT(history->session(), 0);
    EXPECT_TRUE(history->takeNotices().isEmpty());

    // The third argument of madeShot is the estimate: this shot has one and the next has none, so
    // both the filled and the NULL column are read back.
    ShotRecord drill = madeShot(17, timeOf(1714567402125), 615);
    drill.simulator = 3;
    const ShotRecord plain = madeShot(18, timeOf(1714567403000));
    const std::optional<std::int64_t> first = history->recordShot(drill);
    const std::optional<std::int64_t> second = history->recordShot(plain);
    ASSERT_TRUE(first && second) << history->lastError().toStdString();
    EXPECT_NE(*first, *second);

    const ShotList list = history->shots();
    EXPECT_EQ(list.skipped, 0);
    ASSERT_EQ(list.shots.size(), 2u);
    // What is expected is the record as it was handed in, plus the two fields the history fills in
    // itself: the id it returned and its own session. The rest must come back unchanged, so the
    // records are compared whole.
    ShotRecord expected = drill;
    expected.id = *first;
    expected.session = history->session();
    EXPECT_EQ(list.shots[0], expected);
    expected = plain;
    expected.id = *second;
    expected.session = history->session();
    EXPECT_EQ(list.shots[1], expected);
    EXPECT_EQ(list.shots[1].estimate, std::nullopt);
}

// One column of a row as another tool reads it: by its name in the file.
struct NamedCell {
    const char* column;
    QVariant value;  // qlonglong for INTEGER, double for REAL, QString for TEXT; none for NULL
};

// The one row of `table` that `where` picks, read with plain SQL and every
// cell looked up by its column's name: the order the history lists its
// columns in plays no part. Every column of the table is in `expected`, and
// their values differ from column to column, so that two columns swapped
// cannot read back alike; only the flags (0 or 1) of `flags` may share a
// value, and the caller reads a second row that sets them otherwise.
void expectRowByName(const QString& path, const char* table, const QString& where,
                     const std::vector<NamedCell>& expected,
                     const std::vector<std::string>& flags = {}) {
    SCOPED_TRACE(table);
    // The names are compared as text, since find compares each std::string of the list with the
    // characters and not with the pointer.
    const auto isFlag = [&](const char* column) {
        return std::find(flags.begin(), flags.end(), column) != flags.end();
    };
    // First the test's own data is checked, each pair of columns once. Without it a row could have
    // the same number in two columns, and the comparison further down would pass with those two
    // swapped.
    for (std::size_t one = 0; one < expected.size(); ++one) {
        for (std::size_t other = one + 1; other < expected.size(); ++other) {
            // Only a pair of flags is let off. A flag that equals an ordinary value, such as hit =
            // 1 beside a problem number of 1, is still reported.
            if (isFlag(expected[one].column) && isFlag(expected[other].column)) continue;
            const QVariant& a = expected[one].value;
            const QVariant& b = expected[other].value;
            // Whole numbers as whole numbers: the station's ids are past
            // what a double holds exactly.
            const bool whole =
                a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong;
            // Two NULL cells are never alike, so several empty columns in one row are allowed. If
            // either value is text, both are compared as text; a whole number beside a double is
            // compared as a double.
            const bool alike = a.isValid() && b.isValid() &&
                               (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString
                                    ? a.toString() == b.toString()
                                : whole ? a.toLongLong() == b.toLongLong()
                                        : a.toDouble() == b.toDouble());
            EXPECT_FALSE(alike) << "the test's " << expected[one].column << " and "
                                << expected[other].column << " are alike";
        }
    }
    // A connection of the test's own, opened while the history still has the file open. In WAL
    // mode it reads what has been committed without waiting for the history to close.
    RawDatabase raw(path);
    QSqlQuery query(raw.database());
    // The two-argument form of arg() fills both places in one pass, so nothing in the condition
    // can be taken for a place to fill.
    ASSERT_TRUE(
        query.exec(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QLatin1String(table), where)))
        << query.lastError().text().toStdString();
    ASSERT_TRUE(query.next());
    // A column added to the table and not to the test's list fails here, which keeps the lists
    // below complete.
    EXPECT_EQ(query.record().count(), static_cast<int>(expected.size()));
    for (const NamedCell& cell : expected) {
        SCOPED_TRACE(cell.column);
        const QString name = QString::fromLatin1(cell.column);
        // Checked before the value is read: QSqlQuery gives an invalid value for a name it does
        // not know, and that would pass as NULL for a cell expected to be empty.
        ASSERT_GE(query.record().indexOf(name), 0) << "no such column";
        const QVariant read = query.value(name);
        if (!cell.value.isValid()) {
            EXPECT_TRUE(read.isNull()) << read.toString().toStdString();
            continue;
        }
        EXPECT_FALSE(read.isNull());
        // The type is compared as well as the text, so that a 615 stored as text is not taken for
        // the number 615. Comparing the types' names makes a failure readable.
        EXPECT_EQ(QMetaType(read.typeId()).name(), QMetaType(cell.value.typeId()).name());
        EXPECT_EQ(read.toString().toStdString(), cell.value.toString().toStdString());
    }
    // The condition must single out one row, otherwise the values checked could be those of a
    // neighbour.
    EXPECT_FALSE(query.next()) << "more than one row";
}

// What the history writes, read back as another tool reads the file: each
// value in the column of its name.
TEST_F(HistoryTest, EachValueIsWrittenInTheColumnOfItsName) {
    // The history stays open throughout. The rows are written through it first and then looked up
    // by name over other connections, so the check does not depend on the history's own reading
    // code.
    const auto history = openHistory();
    ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
    // Ahead of the shot looked at, so that its id is none of its other values.
    ASSERT_TRUE(history->recordShot(madeShot(1, timeOf(1714567401000))));
    ASSERT_TRUE(history->recordShot(madeShot(2, timeOf(1714567401500))));
    // Shooters ahead too, so that their ids are none of the rows' other values.
    std::vector<std::int64_t> shooters;
    // Eight shooters are added so that the shot can use the last and the run the fourth. The two
    // rows then name different people, and neither relies on the default shooter.
    for (const char* name : {"Ada", "Ben", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"}) {
        const auto added = history->addShooter(QString::fromLatin1(name));
        ASSERT_TRUE(added) << history->lastError().toStdString();
        shooters.push_back(added->id);
    }
    ShotRecord shot = madeShot(29, timeOf(1714567402125), 615);
    shot.simulator = 6;
    shot.shooter = shooters[7];
    // With a call (its hostage hit is another shot's, below).
    shot.windCall = training::scoreWindCall({17, 5}, shot.fired.settings, shot.fired.range);
    const std::optional<std::int64_t> shotId = history->recordShot(shot);
    ASSERT_TRUE(shotId) << history->lastError().toStdString();

    CourseRunRecord run;
    run.simulator = 7;
    run.shooter = shooters[3];
    run.courseName = "Dawn drill";
    run.courseCode = "QC1-0K3M9QA-012-070-T0030-X";
    run.problems = 12;
    run.started = timeOf(1714567400000);
    ASSERT_TRUE(history->startCourseRun(run));  // ahead, as the shots
    // The same run is started twice, and this second id is the one the problems are filed under
    // and the rows are looked up by.
    const std::optional<std::int64_t> runId = history->startCourseRun(run);
    ASSERT_TRUE(runId) << history->lastError().toStdString();
    ProblemRecord problem;
    problem.index = 4;
    // In order: true range, wind speed, wind direction, picture and time limit of the problem,
    // then hit, out of time, estimate, impact and time taken. The expected row below has the same
    // numbers under their column names.
    problem.result = {
        {250, 5, 90, TargetPicture::Hostage, 30}, true, false, 275, Point{-7, 11}, 4200ms};
    // The shot was recorded before, as it must be: a problem that names a shot not in the file is
    // refused.
    problem.shot = *shotId;
    ASSERT_TRUE(history->recordProblem(*runId, problem)) << history->lastError().toStdString();
    // The next, a hostage hit with a call whose value was right.
    ProblemRecord hostage;
    hostage.index = 5;
    hostage.result = {
        {260, 6, 100, TargetPicture::Hostage, 40}, false, false, 290, Point{-8, 13}, 5300ms};
    hostage.result.hostageHit = true;
    // The speed and clock of the call, the drift error, and whether the value was right. The error
    // is negative so that a lost sign would show.
    hostage.result.windCall = courses::WindCallResult{22, 9, -3, true};
    hostage.shot = *shotId;
    ASSERT_TRUE(history->recordProblem(*runId, hostage)) << history->lastError().toStdString();
    // Ending the run fills the columns for its end and outcome, which would otherwise have nothing
    // to compare.
    ASSERT_TRUE(history->endCourseRun(*runId, RunOutcome::Stopped, timeOf(1714567420000)));
    const qlonglong session = history->session();

    const training::FiredShot& fired = shot.fired;
    // Makes a qlonglong explicitly. std::int64_t can be a plain long, which QVariant keeps as
    // another type, and then both the exact comparison of whole numbers and the comparison of type
    // names would miss it.
    const auto whole = [](std::int64_t value) { return QVariant::fromValue<qlonglong>(value); };
    // The range, the wind speed and the wind direction are passed as doubles because those columns
    // are REAL; the others are whole numbers but for the picture, which is stored by its name. No
    // estimate or call is missing, so no cell of this row is NULL.
    expectRowByName(historyPath(), "shots", QStringLiteral("id = %1").arg(*shotId),
                    {
                        {"id", whole(*shotId)},
                        {"time", whole(1714567402125)},
                        {"session", whole(session)},
                        {"simulator", whole(6)},
                        {"true_range", fired.range},
                        {"wind_speed", fired.settings.windSpeed},
                        {"wind_direction", fired.settings.windDirection},
                        {"picture", QString::fromLatin1(courses::pictureName(shot.picture))},
                        {"zero_range", whole(fired.settings.zeroRange)},
                        {"elevation", whole(fired.settings.elevation)},
                        {"windage", whole(fired.settings.windage)},
                        {"target_x", whole(fired.targetX)},
                        {"target_y", whole(fired.targetY)},
                        {"impact_dx", whole(shot.impact.dx)},
                        {"impact_dy", whole(shot.impact.dy)},
                        {"hit", whole(fired.hit ? 1 : 0)},
                        {"dial_range", whole(shot.dialFit.range)},
                        {"dial_dy", whole(shot.dialFit.dy)},
                        {"estimate", whole(615)},
                        {"solution_elevation", whole(shot.solution.elevation)},
                        {"solution_windage", whole(shot.solution.windage)},
                        {"correction_elevation", whole(shot.correction.elevation)},
                        {"correction_windage", whole(shot.correction.windage)},
                        {"hostage_hit", whole(0)},
                        {"wind_call_speed", whole(17)},
                        {"wind_call_clock", whole(5)},
                        {"wind_call_drift", whole(shot.windCall->calledDrift)},
                        {"wind_drift", whole(shot.windCall->windDrift)},
                        {"wind_call_clicks", whole(shot.windCall->clicks)},
                        {"shooter", whole(shooters[7])},
                    },
                    {"hit", "hostage_hit"});
    // There are no flags in this table, so every pair of its values has to differ. The outcome is
    // stored as a word, not as the number of the enum.
    expectRowByName(historyPath(), "course_runs", QStringLiteral("id = %1").arg(*runId),
                    {
                        {"id", whole(*runId)},
                        {"session", whole(session)},
                        {"simulator", whole(7)},
                        {"course_name", QStringLiteral("Dawn drill")},
                        {"course_code", QStringLiteral("QC1-0K3M9QA-012-070-T0030-X")},
                        {"problems", whole(12)},
                        {"started", whole(1714567400000)},
                        {"ended", whole(1714567420000)},
                        {"outcome", QStringLiteral("stopped")},
                        {"shooter", whole(shooters[3])},
                    });
    // The column holds the index as the program counts it, from 0: index 4 is stored as 4, where
    // the CSV would show 5. This problem has no call, so its four call columns must be NULL and
    // not 0.
    expectRowByName(historyPath(), "course_problems",
                    QStringLiteral("run = %1 AND problem = 4").arg(*runId),
                    {
                        {"run", whole(*runId)},
                        {"problem", whole(4)},
                        {"true_range", whole(250)},
                        {"wind_speed", whole(5)},
                        {"wind_direction", whole(90)},
                        {"picture", QStringLiteral("hostage")},
                        {"time_limit", whole(30)},
                        {"estimate", whole(275)},
                        {"hit", whole(1)},
                        {"out_of_time", whole(0)},
                        {"impact_dx", whole(-7)},
                        {"impact_dy", whole(11)},
                        {"time_taken", whole(4200)},
                        {"shot", whole(*shotId)},
                        {"hostage_hit", whole(0)},
                        {"wind_call_speed", QVariant()},
                        {"wind_call_clock", QVariant()},
                        {"wind_call_drift_error", QVariant()},
                        {"wind_call_value_right", QVariant()},
                    },
                    {"hit", "out_of_time", "hostage_hit"});
    // The second row tells the flags apart. Over the two rows hit reads 1, 0, out_of_time 0, 0,
    // hostage_hit 0, 1 and the value flag NULL, 1: no two of them are the same, so any swap among
    // the four shows in one row or the other.
    expectRowByName(historyPath(), "course_problems",
                    QStringLiteral("run = %1 AND problem = 5").arg(*runId),
                    {
                        {"run", whole(*runId)},
                        {"problem", whole(5)},
                        {"true_range", whole(260)},
                        {"wind_speed", whole(6)},
                        {"wind_direction", whole(100)},
                        {"picture", QStringLiteral("hostage")},
                        {"time_limit", whole(40)},
                        {"estimate", whole(290)},
                        {"hit", whole(0)},
                        {"out_of_time", whole(0)},
                        {"impact_dx", whole(-8)},
                        {"impact_dy", whole(13)},
                        {"time_taken", whole(5300)},
                        {"shot", whole(*shotId)},
                        {"hostage_hit", whole(1)},
                        {"wind_call_speed", whole(22)},
                        {"wind_call_clock", whole(9)},
                        {"wind_call_drift_error", whole(-3)},
                        {"wind_call_value_right", whole(1)},
                    },
                    {"hit", "out_of_time", "hostage_hit", "wind_call_value_right"});
    // A shot that hit the hostage: its flag, and no call.
    ShotRecord onHostage = madeShot(5, timeOf(1714567403000));
    onHostage.fired.hostageHit = true;
    // Made shot 5 must be a miss at a hostage picture for the flag to fit the rest of the record.
    // If madeShot came to make it differently, the test stops here with the cause and not at a
    // confusing value later.
    ASSERT_EQ(onHostage.picture, TargetPicture::Hostage);
    ASSERT_FALSE(onHostage.fired.hit);
    const std::optional<std::int64_t> hostageId = history->recordShot(onHostage);
    ASSERT_TRUE(hostageId) << history->lastError().toStdString();
    RawDatabase raw(historyPath());
    EXPECT_EQ(
        raw.value(QStringLiteral("SELECT hostage_hit FROM shots WHERE id = %1").arg(*hostageId))
            .toInt(),
        1);
    // A shot without a call has NULL in the column. A 0 would read as a call of no wind.
    EXPECT_TRUE(
        raw.value(QStringLiteral("SELECT wind_call_speed FROM shots WHERE id = %1").arg(*hostageId))
            .isNull());
}

TEST_F(HistoryTest, TheFileIsOursInWalModeAndReopensWithANewSession) {
    std::int64_t firstSession = 0;
    {
        // The block closes the history, so that the checks below read what is left in the file
        // when no trainer has it open.
        const auto history = openHistory();
        ASSERT_TRUE(history->isReady());
        firstSession = history->session();
        ASSERT_TRUE(history->recordShot(madeShot(1, timeOf(1700000000000))));
    }
    {
        RawDatabase raw(historyPath());
        // The application id in the header is what marks the file as the history's own, and the
        // user version is its schema. Opening goes by these two, as the tests of foreign and newer
        // files further down show.
        EXPECT_EQ(raw.value(QStringLiteral("PRAGMA application_id")).toLongLong(),
                  schema::kApplicationId);
        EXPECT_EQ(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kVersion);
        // WAL mode is kept in the file itself, so a new connection that sets nothing still reports
        // it.
        EXPECT_EQ(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
    }
    const auto again = openHistory();
    ASSERT_TRUE(again->isReady());
    EXPECT_GT(again->session(), firstSession);
    EXPECT_EQ(again->shots().shots.size(), 1u);
    // A shot keeps the session it was fired in. Reopening gives the run a higher session number
    // and does not touch the old rows.
    EXPECT_EQ(again->shots().shots[0].session, firstSession);
}

TEST_F(HistoryTest, ShotsOfAPeriodAndAPicture) {
    const auto history = openHistory();
    // Nine shots a second apart, from 1000000 to 1008000 milliseconds.
    for (int n = 0; n < 9; ++n) {
        ASSERT_TRUE(history->recordShot(madeShot(n, timeOf(1000000 + n * 1000))));
    }
    ShotQuery query;
    query.from = timeOf(1002000);
    query.to = timeOf(1007000);
    std::vector<std::int64_t> times;
    // The list is a temporary, but the loop binds to its member directly, which keeps the whole
    // list alive until the loop ends.
    for (const ShotRecord& shot : history->shots(query).shots) {
        times.push_back(shot.time.time_since_epoch().count());
    }
    // The period includes its start and excludes its end: 1002000 is in and 1007000 is out.
    // Periods that follow on from each other therefore share no shot. The order is that of time.
    EXPECT_EQ(times, (std::vector<std::int64_t>{1002000, 1003000, 1004000, 1005000, 1006000}));
    // Added to the same query, so the picture narrows the period and does not replace it.
    query.picture = TargetPicture::Hostage;  // made shots 2 and 5
    times.clear();
    for (const ShotRecord& shot : history->shots(query).shots) {
        EXPECT_EQ(shot.picture, TargetPicture::Hostage);
        times.push_back(shot.time.time_since_epoch().count());
    }
    EXPECT_EQ(times, (std::vector<std::int64_t>{1002000, 1005000}));
}

TEST_F(HistoryTest, ARecordOutOfItsBoundsIsRefusedAndNothingIsWritten) {
    const auto history = openHistory();
    ShotRecord shot = madeShot(1, timeOf(1700000000000));
    // The one value out of bounds; the rest of the made shot is left valid, so the refusal can
    // only be about the range.
    shot.fired.range = 1200.0;
    EXPECT_EQ(history->recordShot(shot), std::nullopt);
    // The message has to name the field, since nullopt alone does not tell a refused record from a
    // failed write.
    EXPECT_TRUE(history->lastError().contains(QStringLiteral("true range")))
        << history->lastError().toStdString();
    EXPECT_TRUE(history->isReady());  // the caller's fault, not the file's
    EXPECT_TRUE(history->takeNotices().isEmpty());
    // The refusal comes before anything reaches the file: no row is left, not even a partial one.
    EXPECT_TRUE(history->shots().shots.empty());
}

TEST_F(HistoryTest, ACourseRunReadsBackWithItsProblemsAndTheirShots) {
    const auto history = openHistory();
    CourseRunRecord run;
    run.simulator = 2;
    run.courseName = "Dawn, \"hard\" drill";
    run.courseCode = "QC1-0K3M9QA-003-070-T0030-X";
    run.problems = 3;
    run.started = timeOf(1714567400000);
    // The id returned here ties the parts together: each problem and the end of the run are
    // written against it.
    const std::optional<std::int64_t> id = history->startCourseRun(run);
    ASSERT_TRUE(id) << history->lastError().toStdString();

    // The shot goes in ahead of the problem that names it, because the history checks that it is
    // there.
    const std::optional<std::int64_t> shot =
        history->recordShot(madeShot(1, timeOf(1714567404200)));
    ASSERT_TRUE(shot);
    ProblemRecord hit;
    hit.index = 0;
    // The empty braces are the missing estimate. The rest is a hit with an impact and a time.
    hit.result = {{250, 5, 90, TargetPicture::Hostage, 30}, true, false, {}, Point{1, 2}, 4200ms};
    hit.shot = *shot;
    ASSERT_TRUE(history->recordProblem(*id, hit)) << history->lastError().toStdString();
    // The estimate given after the shot replaces the row.
    hit.result.estimate = 275;
    // Writing the same index of the same run again updates the problem. If it added a row, the run
    // would read back with three results and the comparison at the end would fail.
    ASSERT_TRUE(history->recordProblem(*id, hit));
    ProblemRecord late;
    late.index = 1;
    // The other way a problem can end: out of time, so with no impact and no shot, but with an
    // estimate. Those gaps must read back as gaps.
    late.result = {
        {900, 20, 45, TargetPicture::SoldierKneeling, 10}, false, true, 850, {}, 10000ms};
    ASSERT_TRUE(history->recordProblem(*id, late));
    ASSERT_TRUE(history->endCourseRun(*id, RunOutcome::Stopped, timeOf(1714567420000)));

    const RunList list = history->courseRuns();
    EXPECT_EQ(list.skipped, 0);
    ASSERT_EQ(list.runs.size(), 1u);
    // The run is expected as it was started, with what the history added. The results are in the
    // order of their index, the first with the later estimate of 275.
    CourseRunRecord expected = run;
    expected.id = *id;
    expected.session = history->session();
    expected.shooter = history->firstShooter();  // none given: the first shooter's
    expected.ended = timeOf(1714567420000);
    expected.outcome = RunOutcome::Stopped;
    expected.results = {hit, late};
    EXPECT_EQ(list.runs[0], expected);
}

TEST_F(HistoryTest, CourseRunWritesThatDoNotFitAreRefusedAndTheHistoryGoesOn) {
    const auto history = openHistory();
    CourseRunRecord run;
    run.courseName = "Short";
    run.problems = 2;
    run.started = timeOf(1714567400000);
    const std::optional<std::int64_t> id = history->startCourseRun(run);
    ASSERT_TRUE(id);
    ProblemRecord problem;
    problem.result.impact = Point{0, 0};

    // Each write is kept as a function and is run in the loop, so that its return value and its
    // message can be checked before the next one replaces them. The error is only a part of the
    // message.
    struct Case {
        const char* what;
        std::function<bool()> write;
        const char* error;
    };
    // The lambdas use the run and the problem by reference, but change a copy, so no case carries
    // its fault into the next. With 2 problems the valid indexes are 0 and 1, and index 2 is the
    // first one refused. The early end lies 1 millisecond before the start.
    const Case cases[] = {
        {"a problem of a run that is not there",
         [&] { return history->recordProblem(*id + 1, problem); }, "there is no course run"},
        {"a problem past the course's",
         [&] {
             ProblemRecord third = problem;
             third.index = 2;
             return history->recordProblem(*id, third);
         },
         "past the course's 2 problems"},
        {"a problem naming a shot that is not there",
         [&] {
             ProblemRecord named = problem;
             named.shot = 999;
             return history->recordProblem(*id, named);
         },
         "there is no shot 999"},
        {"an end before the start",
         [&] { return history->endCourseRun(*id, RunOutcome::Finished, timeOf(1714567399999)); },
         "that started by then and is on"},
        {"an end that is no end",
         [&] { return history->endCourseRun(*id, RunOutcome::Unended, timeOf(1714567500000)); },
         "finished or stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.write());
        EXPECT_TRUE(history->lastError().contains(QLatin1String(c.error)))
            << history->lastError().toStdString();
        // Unlike a write that fails on the disk, a refused one must not turn the history off: the
        // trainer goes on with the same object.
        EXPECT_TRUE(history->isReady());
    }
    // The run can still be ended after the refusals. A run ends once: the second end is turned
    // down because the run is no longer on, and the first outcome stays.
    ASSERT_TRUE(history->endCourseRun(*id, RunOutcome::Finished, timeOf(1714567500000)));
    EXPECT_FALSE(history->endCourseRun(*id, RunOutcome::Stopped, timeOf(1714567600000)));
    EXPECT_TRUE(history->takeNotices().isEmpty());
    const RunList list = history->courseRuns();
    ASSERT_EQ(list.runs.size(), 1u);
    EXPECT_EQ(list.runs[0].outcome, RunOutcome::Finished);
    // None of the refused problems left a row behind.
    EXPECT_TRUE(list.runs[0].results.empty());
}

TEST_F(HistoryTest, ARunTheProgramDidNotSeeEndIsUnended) {
    {
        // Letting the history go without endCourseRun stands for a program that stopped in the
        // middle of a course.
        const auto history = openHistory();
        CourseRunRecord run;
        run.courseName = "Cut short";
        run.problems = 5;
        run.started = timeOf(1714567400000);
        ASSERT_TRUE(history->startCourseRun(run));
    }
    const RunList list = openHistory()->courseRuns();
    ASSERT_EQ(list.runs.size(), 1u);
    // Unended is what reading gives for a run whose end was never written. It cannot be passed to
    // endCourseRun, as the test above shows.
    EXPECT_EQ(list.runs[0].outcome, RunOutcome::Unended);
    EXPECT_EQ(list.runs[0].ended, std::nullopt);
}

// Files found where the history should be, each kept under a name that says
// what it was, byte for byte, with a new history started in its place.
struct FoundFile {
    // The text names the case in a failure, the function puts the file at the path it is given,
    // and the word is the part of the new name that tells why the file was moved.
    const char* what;
    std::function<void(const QString& path)> make;
    const char* word;
};

void makeForeignDatabase(const QString& path) {
    RawDatabase raw(path);
    // A sound SQLite file with a table of its own and no application id, so it opens without error
    // and only its contents tell it apart. The connection closes on return, and the bytes compared
    // later are then final.
    raw.exec(QStringLiteral("CREATE TABLE contacts (name TEXT, phone TEXT)"));
    raw.exec(QStringLiteral("INSERT INTO contacts VALUES ('Ann', '555-0100')"));
}

void makeOtherApplicationsDatabase(const QString& path) {
    RawDatabase raw(path);
    // Setting the id is enough to write the header, which gives a valid database with no table in
    // it. It must not be taken for an empty file that a new history may fill.
    raw.exec(QStringLiteral("PRAGMA application_id=1234"));
}

void makeDamagedHistory(const QString& path) {
    {
        // The block closes the history before the file is overwritten. Otherwise recent shots
        // could still be in the journal beside it and would not be damaged.
        const auto history = History::open(path);
        for (int n = 1; n <= 400; ++n) history->recordShot(madeShot(n, timeOf(1700000000000 + n)));
    }
    // Pages past the schema's, where the shots are, overwritten.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The bytes replaced run from 9 * 4096 = 36864 to 12 * 4096 - 1 = 49151. The file must be
    // longer than that, so that the write destroys pages in the middle and does not just add to
    // the end.
    ASSERT_GT(file.size(), 12 * 4096);
    file.seek(9 * 4096);
    file.write(QByteArray(3 * 4096, '\x5a'));
}

// The first two are not SQLite files at all, the next two are sound databases without the
// history's mark, and the last carries the mark but has broken pages. Each kind gets its own word,
// so the name alone tells the user what was found.
const FoundFile kFoundFiles[] = {
    {"a text file",
     [](const QString& path) {
         writeBytes(path, QByteArray("shopping list: bread, milk, eggs\n").repeated(100));
     },
     "not-a-database"},
    {"a file of zeros", [](const QString& path) { writeBytes(path, QByteArray(8192, '\0')); },
     "not-a-database"},
    {"another program's database", makeForeignDatabase, "not-quelvar"},
    {"a database marked as another program's", makeOtherApplicationsDatabase, "not-quelvar"},
    {"a damaged history", makeDamagedHistory, "corrupt"},
};

TEST_F(HistoryTest, AFileThatIsNoHistoryOfOursIsMovedAsideAndANewOneStarted) {
    for (const FoundFile& c : kFoundFiles) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("history.sqlite"));
        c.make(path);
        // Read before the history touches the path, to be compared with the file that was moved.
        const QByteArray before = fileBytes(path);

        const auto history = History::open(path);
        ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
        const QString aside = history->movedAside();
        // The path is escaped because its dots would otherwise match any character. A name that
        // fits ends, for instance, in history.sqlite.corrupt-20240301-100000, the word followed by
        // the date and the time.
        EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(path) + QStringLiteral("\\.") +
                                       QLatin1String(c.word) + QStringLiteral("-\\d{8}-\\d{6}$"))
                        .match(aside)
                        .hasMatch())
            << aside.toStdString();
        EXPECT_EQ(fileBytes(aside), before);
        const QStringList notices = history->takeNotices();
        // One notice, which names the moved file in full so that the user can find it again.
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(aside)) << notices[0].toStdString();
        EXPECT_TRUE(history->takeNotices().isEmpty());  // told once

        // The new history in the old place has to work, not just open: it takes a shot, holds no
        // other, and passes SQLite's own check.
        ASSERT_TRUE(history->recordShot(madeShot(1, timeOf(1700000000000))));
        EXPECT_EQ(history->shots().shots.size(), 1u);
        EXPECT_EQ(integrityCheck(path), "ok");
    }
}

TEST_F(HistoryTest, TwoFilesMovedAsideInTheSameSecondKeepBoth) {
    const QString path = historyPath();
    QStringList asides;
    for (const char* text : {"first list\n", "second list\n"}) {
        writeBytes(path, QByteArray(text).repeated(200));
        // This history lives only until the end of the statement, so it is closed when the next
        // round writes the second text over the new database at the same path.
        asides << History::open(path)->movedAside();
    }
    ASSERT_EQ(asides.size(), 2);
    // The stamp in the name counts whole seconds, so two moves can ask for the same name. The
    // second must then take another and not replace the first file, and the contents below show
    // that both are still there.
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_TRUE(fileBytes(asides[0]).startsWith("first list"));
    EXPECT_TRUE(fileBytes(asides[1]).startsWith("second list"));
}

TEST_F(HistoryTest, AnEmptyFileOrAMissingFolderStartsANewHistory) {
    // A file of no bytes holds nothing to keep, so it is used in place: nothing is moved and
    // nothing is told.
    writeBytes(historyPath(), {});
    const auto empty = openHistory();
    EXPECT_TRUE(empty->isReady());
    EXPECT_TRUE(empty->movedAside().isEmpty());
    EXPECT_TRUE(empty->takeNotices().isEmpty());

    // None of the three folders exists yet; opening makes the whole chain.
    const auto deep = openAt(pathOf(QStringLiteral("a/b/c/history.sqlite")));
    EXPECT_TRUE(deep->isReady()) << deep->reason().toStdString();
    EXPECT_TRUE(QFileInfo::exists(pathOf(QStringLiteral("a/b/c/history.sqlite"))));
}

TEST_F(HistoryTest, AHistoryOfANewerSchemaIsLeftUntouched) {
    makeHistory(3);
    {
        RawDatabase raw(historyPath());
        // One more than this program knows is enough. The connection is closed again before the
        // bytes are read, so the change is in the file itself.
        raw.exec(QStringLiteral("PRAGMA user_version=%1").arg(schema::kVersion + 1));
    }
    const QByteArray before = fileBytes(historyPath());
    const QStringList entries = folderEntries(m_folder.path());
    {
        const auto history = openHistory();
        EXPECT_EQ(history->state(), State::Disabled);
        EXPECT_EQ(history->reason(), QStringLiteral("made by a newer quelvar (schema version %1)")
                                         .arg(schema::kVersion + 1));
        const QStringList notices = history->takeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(QStringLiteral("runs without history")));
        // Being disabled covers writing, reading and clearing alike. Clearing matters most here,
        // since it would delete a newer program's data.
        EXPECT_EQ(history->recordShot(madeShot(4, timeOf(1700000000004))), std::nullopt);
        EXPECT_TRUE(history->shots().shots.empty());
        EXPECT_FALSE(history->clear());
        EXPECT_TRUE(history->takeNotices().isEmpty());  // once, not at every shot
    }
    EXPECT_EQ(fileBytes(historyPath()), before);
    // Nothing beside it but what SQLite keeps for any reader of a WAL file
    // (which a newer program may be using, so it stays), with nothing in the
    // journal.
    QStringList after = folderEntries(m_folder.path());
    // These two names are dropped only if they were not there before, so a change to any other
    // name still fails the comparison.
    for (const QString& kept :
         {QStringLiteral("history.sqlite-shm"), QStringLiteral("history.sqlite-wal")}) {
        if (!entries.contains(kept)) after.removeAll(kept);
    }
    EXPECT_EQ(after, entries);
    // A missing file also has size 0 for QFileInfo, so this holds both when the journal is gone
    // and when it is there but empty.
    EXPECT_EQ(QFileInfo(historyPath() + QStringLiteral("-wal")).size(), 0);
}

// Places the history cannot be written to: a folder through a regular file,
// and a folder where the file should be.
TEST_F(HistoryTest, WhereNothingCanBeWrittenTheTrainerGoesOnWithoutHistoryToldOnce) {
    writeBytes(pathOf(QStringLiteral("plain-file")), "not a folder");
    QDir(m_folder.path()).mkdir(QStringLiteral("a-folder"));
    struct Case {
        const char* what;
        QString path;
        const char* reason;
    };
    // The first two paths use a regular file as a folder, so the folder for the history cannot be
    // made, at one level or at several. In the third the folder is there, but the name itself is
    // taken by a folder.
    const Case cases[] = {
        {"a path through a regular file", pathOf(QStringLiteral("plain-file/history.sqlite")),
         "cannot be made"},
        {"a path deeper through it", pathOf(QStringLiteral("plain-file/a/b/history.sqlite")),
         "cannot be made"},
        {"a folder in the file's place", pathOf(QStringLiteral("a-folder")), "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto history = openAt(c.path);
        EXPECT_EQ(history->state(), State::Disabled);
        EXPECT_TRUE(history->reason().contains(QLatin1String(c.reason)))
            << history->reason().toStdString();
        const QStringList notices = history->takeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(QStringLiteral("goes on without history")));
        // Three shots, since one notice per failed shot is what must not happen. Only the notice
        // already taken above was due.
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(history->recordShot(madeShot(n, timeOf(1700000000000 + n))), std::nullopt);
        }
        CourseRunRecord run;
        run.courseName = "Any";
        run.problems = 1;
        // The other calls must come back with an empty answer and add no notice either, so the
        // callers need no special case for a trainer without history.
        EXPECT_EQ(history->startCourseRun(run), std::nullopt);
        EXPECT_TRUE(history->shots().shots.empty());
        EXPECT_EQ(history->progress().totals.shots, 0);
        // An export without a history must not leave a CSV with nothing but the header, which
        // would look like a history with no shots.
        EXPECT_FALSE(history->exportCsv(pathOf(QStringLiteral("out.csv"))).written);
        EXPECT_TRUE(history->takeNotices().isEmpty());
    }
    EXPECT_EQ(fileBytes(pathOf(QStringLiteral("plain-file"))), "not a folder");
    EXPECT_FALSE(QFileInfo::exists(pathOf(QStringLiteral("out.csv"))));
}

// Opens of a named pipe put in the history's place, released after a while
// so that a test that would wait in open() for good fails instead: each
// pipe is opened from the other side once, without waiting.
class PipeReleaser {
public:
    explicit PipeReleaser(QStringList pipes) : m_pipes(std::move(pipes)) {
        // The thread waits up to 5 seconds for finish(). If that comes in time it ends without
        // touching the pipes; if not, it notes that it had to step in and opens them. It is
        // started in the body of the constructor, when the mutex, the condition and the flags
        // already exist.
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_done.wait_for(lock, 5s, [this] { return m_finished; })) return;
            m_released = true;
            for (const QString& pipe : m_pipes) {
                const QByteArray name = QFile::encodeName(pipe);
                // Opening a pipe waits until the other end is opened too. Which end the stuck side
                // asked for is not known, so both are tried. O_NONBLOCK keeps this thread from
                // getting stuck itself: opening for writing then fails at once if nobody reads.
                for (const int mode : {O_WRONLY, O_RDONLY}) {
                    const int descriptor = ::open(name.constData(), mode | O_NONBLOCK);
                    if (descriptor >= 0) ::close(descriptor);
                }
            }
        });
    }
    // A thread that is still joinable when it is destroyed ends the program, so leaving the scope
    // early has to go through finish() as well.
    ~PipeReleaser() { finish(); }
    // Whether a pipe had to be released: something waited on it.
    bool finish() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the mutex, so that the thread cannot check the flag, miss the change and
            // then sleep through the notification.
            m_finished = true;
        }
        m_done.notify_all();
        // The check lets finish() be called twice, once by the test and again by the destructor.
        // The answer is read after the join, when the thread can no longer change it.
        if (m_thread.joinable()) m_thread.join();
        return m_released;
    }

private:
    QStringList m_pipes;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

// The file, and each name SQLite opens beside it, found as a folder, a named
// pipe, a socket or a device: the history is never opened (a pipe would hold
// the open for good), nothing there is changed or made, and it is told once;
// the Progress window's reader refuses it the same way.
TEST_F(HistoryTest, ANameThatIsNoRegularFileIsLeftAloneUnopenedAndToldOnce) {
    const Target kinds[] = {Target::Folder, Target::NamedPipe, Target::Socket, Target::Device};
    int made = 0;
    // Four names times four kinds gives sixteen cases, each in a numbered folder of its own so
    // that nothing of one is found by another.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        for (const Target kind : kinds) {
            SCOPED_TRACE(std::string("history.sqlite") + suffix + " as " +
                         quelvartest::nameOf(kind));
            const QString folder = pathOf(
                QStringLiteral("%1 %2").arg(++made).arg(QLatin1String(quelvartest::nameOf(kind))));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = QDir(folder).filePath(QStringLiteral("history.sqlite"));
            // With the empty suffix the odd thing takes the place of the history file itself, so
            // no history is made first. For the other three a real history is there and only its
            // neighbour is wrong.
            if (*suffix != '\0') {
                // A history of ours, closed, with the odd name beside it.
                ASSERT_TRUE(openAt(path)->isReady());
            }
            const QString odd = path + QLatin1String(suffix);
            // Clears the name in case SQLite left a file there, so that the odd thing can be made
            // in its place.
            QFile::remove(odd);
            const QString cannot = quelvartest::makeTarget(kind, odd, {});
            // Some kinds cannot be made everywhere, a device for example needs rights the test may
            // not have. The case is then printed as skipped and the others still run.
            if (!cannot.isEmpty()) {
                std::printf("[   SKIP   ] %s\n", cannot.toStdString().c_str());
                continue;
            }
            // The state to compare with is taken after the odd thing is made and before the
            // history is opened, so any difference later comes from the history or the progress
            // reader.
            const QStringList names = folderEntries(folder);
            const Found file = quelvartest::lookAt(path);
            const Found oddOne = quelvartest::lookAt(odd);
            // The shared wording begins with "it is ", which is cut off and replaced by the path.
            // For a folder this gives the path followed by "is a folder". The native separators
            // match what a user would see.
            const QString reason =
                QStringLiteral("%1 is %2")
                    .arg(QDir::toNativeSeparators(odd),
                         quelvartest::refusalOf(kind).mid(QStringLiteral("it is ").size()));
            // Made before the history is opened, since a wait in open() would begin right there.
            // For the other kinds the list is empty and the thread has nothing to open.
            PipeReleaser releaser(kind == Target::NamedPipe ? QStringList{odd} : QStringList{});
            {
                const auto history = openAt(path);
                EXPECT_EQ(history->state(), State::Disabled);
                EXPECT_EQ(history->reason(), reason);
                EXPECT_EQ(history->takeNotices(),
                          QStringList{QStringLiteral("The history cannot be used (%1); the "
                                                     "trainer goes on without history.")
                                          .arg(reason)});
                EXPECT_EQ(history->recordShot(madeShot(1, timeOf(1700000000001))), std::nullopt);
                EXPECT_TRUE(history->takeNotices().isEmpty());
            }
            // The progress reader opens the file over a connection of its own, so it needs the
            // same refusal and must give the same reason.
            const ProgressLoad load = loadProgress(path, {});
            EXPECT_FALSE(load.complete);
            EXPECT_EQ(load.error, reason);
            // Asked after both the history and the reader have had their turn. It is true only if
            // 5 seconds passed without an answer, which means that one of them was stuck on the
            // pipe.
            EXPECT_FALSE(releaser.finish()) << "the history waited on the pipe";
            EXPECT_EQ(folderEntries(folder), names);
            EXPECT_EQ(quelvartest::lookAt(path), file);
            EXPECT_EQ(quelvartest::lookAt(odd), oddOne);
        }
    }
}

// A disk that fills up during the run: the file's page ceiling (SQLite fails
// the write as on a full disk) and a process file size limit (the system
// refuses the write). Every shot reported written before is kept.
TEST_F(HistoryTest, AFullDiskDisablesTheHistoryOnceAndKeepsEveryShotWritten) {
    struct Case {
        const char* what;
        std::optional<int> maxPageCount;
        rlim_t fileSizeLimit;
    };
    // Each case uses one limit and leaves the other off. The first is set through the history's
    // own options and the second on the whole process, here 1024 * 1024 bytes for any one file.
    const Case cases[] = {
        {"the page ceiling", 16, RLIM_INFINITY},
        {"the file size limit", std::nullopt, 1024 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("history.sqlite"));
        std::vector<std::int64_t> written;
        {
            OpenOptions options;
            options.path = path;
            options.maxPageCount = c.maxPageCount;
            const auto history = History::open(options);
            ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
            rlimit before{};
            getrlimit(RLIMIT_FSIZE, &before);
            // Going over the file size limit sends SIGXFSZ, which by default ends the process.
            // When it is ignored the write fails with an error instead, and that is what the
            // history has to deal with.
            const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
            rlimit limit = before;
            // Only the soft limit is lowered. The hard one stays, so the old value can be put back
            // without special rights. The limit comes after opening, so it is the shots that run
            // into it and not the making of the file.
            limit.rlim_cur = c.fileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
            int n = 1;
            // The number is only a stop for a limit that does not work. If it is reached without a
            // failed write, n ends at 20001 and the check below reports it.
            for (; n <= 20000; ++n) {
                const std::optional<std::int64_t> id =
                    history->recordShot(madeShot(n, timeOf(1700000000000 + n)));
                if (!id) break;
                written.push_back(*id);
            }
            // Put back before the checks, because a failed ASSERT leaves the function and the
            // limit would then hold for the tests that follow.
            setrlimit(RLIMIT_FSIZE, &before);
            signal(SIGXFSZ, oldHandler);
            ASSERT_LE(n, 20000) << "the disk never filled";
            EXPECT_GT(written.size(), 10u);
            EXPECT_EQ(history->state(), State::Disabled);
            const QStringList notices = history->takeNotices();
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices[0].contains(QStringLiteral("could not be written")))
                << notices[0].toStdString();
            // Once disabled, the history does not try again, even for a single small shot that
            // might still fit.
            EXPECT_EQ(history->recordShot(madeShot(1, timeOf(1700000000000))), std::nullopt);
            EXPECT_TRUE(history->takeNotices().isEmpty());  // not at every shot
        }
        EXPECT_EQ(integrityCheck(path), "ok");
        // Opened without the page ceiling and with the process limit lifted, so what is read is
        // what the file holds.
        const auto reopened = History::open(path);
        ASSERT_TRUE(reopened->isReady()) << reopened->reason().toStdString();
        std::vector<std::int64_t> read;
        for (const ShotRecord& shot : reopened->shots().shots) read.push_back(shot.id);
        // Compared for equality, so it works both ways: no reported shot is lost, and the shot
        // whose write failed has not come in after all.
        EXPECT_EQ(read, written);
    }
}

TEST_F(HistoryTest, AWriterThatHoldsTheFileIsWaitedFor) {
    makeHistory(1);
    // Opened before the lock is taken, so that it is the recording of the shot that has to wait
    // and not the opening.
    const auto history = openHistory();
    std::mutex mutex;
    std::condition_variable locked;
    bool holding = false;
    // Another connection, in a thread of its own, holds the write lock for a
    // moment shorter than the busy timeout.
    std::thread other([&] {
        // The connection is made inside the thread, because Qt allows a database connection to be
        // used only in the thread that created it.
        RawDatabase raw(historyPath());
        // IMMEDIATE takes the write lock at once. A plain BEGIN would take it only at the first
        // write, and here there is none.
        raw.exec(QStringLiteral("BEGIN IMMEDIATE"));
        {
            std::lock_guard lock(mutex);
            holding = true;
        }
        locked.notify_one();
        std::this_thread::sleep_for(300ms);
        raw.exec(QStringLiteral("COMMIT"));
    });
    {
        std::unique_lock lock(mutex);
        // The shot must not be recorded before the lock is held, or nothing would be waited for.
        // The flag covers a notification that came before this wait as well as a wake-up without
        // one.
        locked.wait(lock, [&] { return holding; });
    }
    const auto shot = history->recordShot(madeShot(2, timeOf(1700000000002)));
    // Joined before anything is checked, so that no failure can leave the function while the
    // thread is still running.
    other.join();
    EXPECT_TRUE(shot) << history->lastError().toStdString();
    EXPECT_TRUE(history->isReady());
}

// Without a spool a write waits for the file as long as the busy timeout,
// three times, and a file held longer turns the history off.
TEST_F(HistoryTest, WithoutASpoolAWriterThatNeverLetsGoDisablesTheHistoryAfterTheRetries) {
    makeHistory(1);
    OpenOptions options;
    // Short so that the test is quick: three waits of 50 milliseconds are about 150 in all.
    options.busyTimeoutMs = 50;
    options.useSpool = false;
    const auto history = openAt(historyPath(), options);
    ASSERT_TRUE(history->isReady());
    EXPECT_TRUE(history->spoolPath().isEmpty());
    RawDatabase raw(historyPath());
    // Lock and shot are in the same thread, so the lock cannot be let go while recordShot waits.
    // It returns only when it has given up, and the rollback comes after that.
    raw.exec(QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_EQ(history->recordShot(madeShot(2, timeOf(1700000000002))), std::nullopt);
    raw.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(history->state(), State::Disabled);
    // The reason has to say that the file was locked, which a user can do something about, and not
    // just that a write failed.
    EXPECT_TRUE(history->reason().contains(QStringLiteral("locked")))
        << history->reason().toStdString();
    EXPECT_EQ(history->takeNotices().size(), 1);
}

// Rows changed by hand, each in its own shot: every one is left out and
// counted, the others read as written.
TEST_F(HistoryTest, RowsEditedByHandAreLeftOutAndCounted) {
    makeHistory(8);
    // Each edit picks its shot by its place in time (the ids are the
    // station's own), the change of time last.
    const char* const edits[] = {
        "UPDATE shots SET true_range = 'far' WHERE id = %1",
        "UPDATE shots SET picture = 'square' WHERE id = %2",
        "UPDATE shots SET wind_direction = 360 WHERE id = %3",
        "UPDATE shots SET hit = 7 WHERE id = %4",
        "UPDATE shots SET time = 'yesterday' WHERE id = %5",
    };
    {
        RawDatabase raw(historyPath());
        int place = 2;
        for (const char* edit : edits) {
            // arg() fills the lowest number it finds, so %1 to %5 in the edits each work as the
            // single place to fill. The place starts at 2 and the offset is one less: the first
            // edit gets offset 1, which is shot 2, and the last gets offset 5, which is shot 6.
            // The text written as a time sorts after the numbers in SQLite and would shift the
            // places for any edit after it.
            raw.exec(QString::fromLatin1(edit).arg(
                QStringLiteral("(SELECT id FROM shots ORDER BY time, id LIMIT 1 OFFSET %1)")
                    .arg(place++ - 1)));
        }
    }
    const auto history = openHistory();
    ASSERT_TRUE(history->isReady());
    const ShotList list = history->shots();
    // Shots 2 to 6 are damaged, one fault each: a word for a number, an unknown picture, a
    // direction of 360, a flag of 7 and a word for a time. A count of 5 shows that each kind is
    // noticed, and the first fault names its column.
    EXPECT_EQ(list.skipped, 5);
    EXPECT_TRUE(list.firstFault.startsWith(QStringLiteral("column ")))
        << list.firstFault.toStdString();
    std::vector<std::int64_t> times;
    for (const ShotRecord& shot : list.shots) times.push_back(shot.time.time_since_epoch().count());
    EXPECT_EQ(times, (std::vector<std::int64_t>{1700000000001, 1700000000007, 1700000000008}));
    // Shot 7 comes right after the damaged rows. That it reads back exactly shows that skipping a
    // row does not upset the next one.
    EXPECT_EQ(list.shots[1].fired, madeShot(7, timeOf(1700000000007)).fired);

    const ProgressFigures figures = history->progress();
    // The figures and the export leave out the same rows as the list and report how many, so the
    // user can see that the numbers do not cover the whole file: 3 used and 5 left out, together
    // the 8 recorded.
    EXPECT_EQ(figures.totals.shots, 3);
    EXPECT_EQ(figures.totals.skipped, 5);
    const ExportResult exported = history->exportCsv(pathOf(QStringLiteral("out.csv")));
    EXPECT_TRUE(exported.written);
    EXPECT_EQ(exported.shots, 3);
    EXPECT_EQ(exported.skipped, 5);
}

TEST_F(HistoryTest, ProblemRowsEditedByHandAreLeftOut) {
    const auto history = openHistory();
    CourseRunRecord run;
    run.courseName = "Edited";
    run.problems = 3;
    run.started = timeOf(1714567400000);
    const auto id = history->startCourseRun(run);
    ASSERT_TRUE(id);
    for (int index = 0; index < 3; ++index) {
        ProblemRecord problem;
        problem.index = index;
        // Each problem gets an impact, which the first edit below then contradicts.
        problem.result.impact = Point{index, 0};
        ASSERT_TRUE(history->recordProblem(*id, problem));
    }
    {
        RawDatabase raw(historyPath());
        // Every value here is valid by itself. Problem 1 is now out of time although it has an
        // impact, which cannot both be, and the other edit moves problem 2 to index 5 of a course
        // that has only 0 to 2.
        raw.exec(QStringLiteral("UPDATE course_problems SET out_of_time = 1 WHERE problem = 1"));
        raw.exec(QStringLiteral("UPDATE course_problems SET problem = 5 WHERE problem = 2"));
    }
    const RunList list = history->courseRuns();
    // The fault costs only the problem rows. The run itself is still listed, with the one result
    // that was not edited.
    EXPECT_EQ(list.skipped, 2);
    ASSERT_EQ(list.runs.size(), 1u);
    ASSERT_EQ(list.runs[0].results.size(), 1u);
    EXPECT_EQ(list.runs[0].results[0].index, 0);
}

TEST_F(HistoryTest, ProgressFiguresOfAHistoryMadeHere) {
    const auto history = openHistory();
    // Made in local time, at ten in the morning. The six shots are a minute apart, so they fall on
    // the same local day in whatever time zone the test runs.
    const QDateTime day(QDate(2024, 3, 1), QTime(10, 0));
    // Range, hit, estimate; the band 300-399 gets 4 shots with 3 hits, the
    // band 900-1000 2 with 1, the others none.
    struct Shot {
        double range;
        bool hit;
        std::optional<int> estimate;
        TargetPicture picture;
    };
    // The ranges sit at the edges on purpose: 300 is the first of its band and 399 near its end,
    // and 1000 belongs to the last band together with 900, not to a band of its own.
    const Shot shots[] = {
        {300, true, 330, TargetPicture::SoldierStanding},
        {350, true, std::nullopt, TargetPicture::Hostage},
        {399, false, 380, TargetPicture::SoldierStanding},
        {310, true, std::nullopt, TargetPicture::SoldierStanding},
        {900, false, 1000, TargetPicture::Hostage},
        {1000, true, std::nullopt, TargetPicture::SoldierStanding},
    };
    int n = 0;
    for (const Shot& s : shots) {
        ShotRecord shot = madeShot(n, timeOf(day.addSecs(60 * n)), s.estimate);
        ++n;
        // Range, hit and picture replace what madeShot chose. The other fields keep their made
        // values, and the figures checked below do not look at them except for the count of
        // impacts.
        shot.fired.range = s.range;
        shot.fired.hit = s.hit;
        shot.picture = s.picture;
        ASSERT_TRUE(history->recordShot(shot)) << history->lastError().toStdString();
    }
    const ProgressFigures all = history->progress();
    // Band i begins at (i + 1) * 100 m, so 300 to 399 is index 2. It holds the shots at 300, 350,
    // 399 and 310, of which only 399 missed: 3 of 4 is 0.75.
    EXPECT_EQ(all.bands[2].shots, 4);
    EXPECT_EQ(all.bands[2].hits, 3);
    EXPECT_DOUBLE_EQ(*all.bands[2].hitRate(), 0.75);
    // The shots at 900 and 1000 share index 8, one hit of two.
    EXPECT_EQ(all.bands[8].shots, 2);
    EXPECT_DOUBLE_EQ(*all.bands[8].hitRate(), 0.5);
    for (const int empty : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(all.bands[empty].shots, 0);
    ASSERT_EQ(all.days.size(), 1u);
    EXPECT_EQ(all.days[0].day, QDate(2024, 3, 1));
    EXPECT_EQ(all.days[0].drillShots, 3);
    // Only the three shots with an estimate count: 330 for 300 is off by 30, 380 for 399 by 19 and
    // 1000 for 900 by 100. The sizes are added without their sign, so too short and too long do
    // not cancel out: 149 / 3 is about 49.7.
    EXPECT_DOUBLE_EQ(all.days[0].meanAbsoluteError, (30.0 + 19.0 + 100.0) / 3.0);
    EXPECT_EQ(all.impacts.size(), 6u);
    EXPECT_EQ(all.totals.hits, 4);

    ShotQuery hostages;
    hostages.picture = TargetPicture::Hostage;
    const ProgressFigures some = history->progress(hostages);
    // The two hostage shots are at 350 and 900, one in each band, and only the one at 900 has an
    // estimate, so one drill shot is left.
    EXPECT_EQ(some.totals.shots, 2);
    EXPECT_EQ(some.bands[2].shots, 1);
    EXPECT_EQ(some.bands[8].shots, 1);
    EXPECT_EQ(some.totals.drillShots, 1);

    // The same figures through a worker thread's own connection, told how far
    // it has come, while this history stays open.
    ProgressLoad load;
    std::vector<std::int64_t> totals;
    std::thread worker([&] {
        // The callback gets the rows read so far and the total, and its answer says whether to go
        // on. It runs in the worker and fills the vector there without a lock, which works because
        // this thread looks at the vector and the result only after the join.
        load = loadProgress(historyPath(), {}, [&](std::int64_t, std::int64_t total) {
            totals.push_back(total);
            return true;
        });
    });
    worker.join();
    EXPECT_TRUE(load.complete) << load.error.toStdString();
    EXPECT_EQ(load.figures.totals.shots, 6);
    EXPECT_EQ(load.figures.bands[2].hits, 3);
    EXPECT_EQ(load.figures.days.size(), 1u);
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(totals.front(), 6);
}

TEST_F(HistoryTest, LoadingProgressStopsWhenAskedAndRefusesWhatIsNoHistory) {
    // More than two steps of 4096, so that stopping at the first step leaves rows unread.
    makeHistory(10000);
    std::vector<std::int64_t> reads;
    const ProgressLoad stopped =
        loadProgress(historyPath(), {}, [&](std::int64_t read, std::int64_t total) {
            EXPECT_EQ(total, 10000);
            reads.push_back(read);
            // Says yes at 0 and no at 4096. The reader has to stop right there, so it asks just
            // these two times and a third call, at 8192, never comes.
            return read < 4096;
        });
    EXPECT_FALSE(stopped.complete);
    // Being stopped is not an error: the load is incomplete, the message is empty, and the figures
    // cover the 4096 rows read up to then.
    EXPECT_TRUE(stopped.error.isEmpty());
    EXPECT_EQ(reads, (std::vector<std::int64_t>{0, 4096}));
    EXPECT_EQ(stopped.figures.totals.shots, 4096);

    EXPECT_FALSE(loadProgress(pathOf(QStringLiteral("none.sqlite")), {}).complete);
    // The reader must not make a database at a path where there is none, as an ordinary SQLite
    // open would.
    EXPECT_FALSE(QFileInfo::exists(pathOf(QStringLiteral("none.sqlite"))));
    makeForeignDatabase(pathOf(QStringLiteral("contacts.sqlite")));
    const ProgressLoad foreign = loadProgress(pathOf(QStringLiteral("contacts.sqlite")), {});
    EXPECT_FALSE(foreign.complete);
    EXPECT_TRUE(foreign.error.contains(QStringLiteral("not a history")))
        << foreign.error.toStdString();
}

TEST_F(HistoryTest, ClearingEmptiesItAndTheRunGoesOn) {
    // These shots belong to an earlier session, so clearing has an old session to remove as well
    // as the present one's run.
    makeHistory(5);
    const auto history = openHistory();
    CourseRunRecord run;
    run.courseName = "Gone";
    run.problems = 1;
    run.started = timeOf(1714567400000);
    ASSERT_TRUE(history->startCourseRun(run));
    ASSERT_TRUE(history->clear()) << history->lastError().toStdString();
    EXPECT_TRUE(history->shots().shots.empty());
    EXPECT_TRUE(history->courseRuns().runs.empty());
    {
        RawDatabase raw(historyPath());
        // One session is left, which is the one still running. The shots recorded after the
        // clearing refer to it, so it cannot go with the others.
        EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    }
    ASSERT_TRUE(history->recordShot(madeShot(9, timeOf(1700000000009))));
    EXPECT_EQ(history->shots().shots.size(), 1u);
}

TEST_F(HistoryTest, TheExportReadsBackRowByRow) {
    const auto history = openHistory();
    for (int n = 1; n <= 3; ++n) {
        // The times are 1, 2 and 3 seconds after the base and the estimates 501 to 503, so the
        // rows can be told apart.
        ASSERT_TRUE(history->recordShot(madeShot(n, timeOf(1714567400000 + n * 1000), 500 + n)));
    }
    const QString path = pathOf(QStringLiteral("export.csv"));
    ShotQuery query;
    // Exactly the time of the second shot. The start of a period is included, so shots 2 and 3 are
    // exported and shot 1 is not.
    query.from = timeOf(1714567402000);
    const ExportResult result = history->exportCsv(path, query);
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(result.shots, 2);
    const auto records = quelvartest::readCsv(fileBytes(path).toStdString());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0][0], "Time");
    EXPECT_EQ(records[0].size(), 33u);
    EXPECT_EQ(records[0][32], "Shooter");
    // The same query asked of the history gives the rows to compare with. Row 0 of the file is the
    // header, so row r belongs to shot r - 1.
    const ShotList shots = history->shots(query);
    for (std::size_t row = 1; row < records.size(); ++row) {
        SCOPED_TRACE(row);
        const ShotRecord& shot = shots.shots[row - 1];
        ASSERT_EQ(records[row].size(), 33u);
        EXPECT_EQ(QDateTime::fromString(QString::fromStdString(records[row][0]), Qt::ISODateWithMs)
                      .toMSecsSinceEpoch(),
                  shot.time.time_since_epoch().count());
        EXPECT_EQ(records[row][1], std::to_string(history->session()));
        EXPECT_EQ(records[row][13], std::to_string(shot.impact.dy));
        EXPECT_EQ(records[row][17], std::to_string(*shot.estimate));
        // No shooter was named for these shots, so they are the first shooter's, who is called
        // after the system's user.
        EXPECT_EQ(QString::fromStdString(records[row][32]), systemUserName());
    }
    // Nothing but the file itself is left beside it.
    EXPECT_EQ(folderEntries(m_folder.path()).filter(QStringLiteral("export")),
              QStringList{QStringLiteral("export.csv")});
}

// A failed export leaves the chosen name as it was (missing, or the old
// file) and no temporary file beside it.
TEST_F(HistoryTest, AFailedExportLeavesNothingBehind) {
    const auto history = openHistory();
    // Enough rows to pass the limit of 4096 bytes below: a row has 33 fields and so at least 32
    // commas, which makes 300 * 32 = 9600 bytes even if each field were empty.
    for (int n = 1; n <= 300; ++n)
        ASSERT_TRUE(history->recordShot(madeShot(n, timeOf(1714567400000 + n))));
    QDir(m_folder.path()).mkdir(QStringLiteral("out"));
    const QString out = pathOf(QStringLiteral("out"));
    writeBytes(out + QStringLiteral("/plain-file"), "a file");
    writeBytes(out + QStringLiteral("/old.csv"), "the old export\r\n");
    QDir(out).mkdir(QStringLiteral("a-folder"));
    struct Case {
        const char* what;
        QString path;
        rlim_t fileSizeLimit;
    };
    // The first two fail because the place cannot hold the file, without any limit. The last two
    // can be started and break off at 4096 bytes, once where an old export has to survive and once
    // where no new name may appear.
    const Case cases[] = {
        {"a folder through a regular file", out + QStringLiteral("/plain-file/export.csv"),
         RLIM_INFINITY},
        {"a folder in the file's place", out + QStringLiteral("/a-folder"), RLIM_INFINITY},
        {"a write that fails midway, over an old file", out + QStringLiteral("/old.csv"), 4096},
        {"a write that fails midway, to a new name", out + QStringLiteral("/new.csv"), 4096},
    };
    // Taken once, before the first case. Each case must leave the folder as it found it, so the
    // one list serves for all four.
    const QStringList before = folderEntries(out);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // As with the full disk, ignoring the signal turns the limit into a failed write. The
        // limit and the signal are put back right after the export, before any check.
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = c.fileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
        const ExportResult result = history->exportCsv(c.path);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(result.written);
        EXPECT_FALSE(result.error.isEmpty());
        // A temporary file that was left behind, or a half-written new.csv, would show up in this
        // list.
        EXPECT_EQ(folderEntries(out), before);
        EXPECT_EQ(fileBytes(out + QStringLiteral("/old.csv")), "the old export\r\n");
        EXPECT_TRUE(folderEntries(out + QStringLiteral("/a-folder")).isEmpty());
    }
}

TEST_F(HistoryTest, TheEnvironmentNamesTheFileWhenNoneIsGiven) {
    // The environment belongs to the whole process, so the values are kept and put back at the end
    // for the tests that run later.
    const QByteArray saved = qgetenv(kPathVariable);
    const QString named = pathOf(QStringLiteral("elsewhere/named.sqlite"));
    qputenv(kPathVariable, named.toLocal8Bit());
    EXPECT_EQ(defaultPath(), named);
    {
        const auto history = History::open();
        EXPECT_TRUE(history->isReady());
        EXPECT_EQ(history->path(), named);
        // The file is in a folder that did not exist, so a path from the environment has its
        // folder made just like one that is passed in.
        EXPECT_TRUE(QFileInfo::exists(named));
    }
    // Through a regular file: the trainer goes on without history.
    writeBytes(pathOf(QStringLiteral("plain-file")), "x");
    qputenv(kPathVariable, pathOf(QStringLiteral("plain-file/history.sqlite")).toLocal8Bit());
    EXPECT_EQ(History::open()->state(), State::Disabled);

    // Unset or empty: the data location, here one of the test's own.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    const QString dataHome = pathOf(QStringLiteral("data"));
    // Points the data location into the test's folder, so the real history of the user who runs
    // the test does not come into it. Only the path is asked for here and nothing is opened.
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    qunsetenv(kPathVariable);
    EXPECT_EQ(defaultPath(), dataHome + QStringLiteral("/quelvar/quelvar/history.sqlite"));
    // An empty value counts as unset. Otherwise it would name a file with no name.
    qputenv(kPathVariable, "");
    EXPECT_EQ(defaultPath(), dataHome + QStringLiteral("/quelvar/quelvar/history.sqlite"));
    qputenv("XDG_DATA_HOME", savedDataHome);
    // If the variable was not set before, it is now set but empty, which defaultPath() treats in
    // the same way, as checked above.
    qputenv(kPathVariable, saved);
}

// QUELVAR_HISTORY in bytes that are not UTF-8: Qt would make another
// name of them (U+FFFD for each byte), and that file would be used instead.
// The trainer goes on without history, told once, and no file is made.
TEST_F(HistoryTest, AnEnvironmentValueThatIsNotUtf8IsToldAndNoFileIsUsed) {
    const QByteArray saved = qgetenv(kPathVariable);
    // The bytes FF and FE occur nowhere in valid UTF-8, so this value cannot be turned into a
    // QString and back without changing.
    qputenv(kPathVariable, QFile::encodeName(m_folder.path()) + "/h\xff\xfe.sqlite");
    // An empty path is how defaultPath() says that the value is unusable. It does not fall back to
    // the data location, where the shots would go to a file the user did not choose.
    EXPECT_TRUE(defaultPath().isEmpty());
    {
        const auto history = History::open();
        EXPECT_EQ(history->state(), State::Disabled);
        EXPECT_TRUE(history->path().isEmpty());
        EXPECT_EQ(history->reason(),
                  QStringLiteral("QUELVAR_HISTORY names the file in bytes that are not UTF-8"));
        EXPECT_EQ(history->takeNotices().size(), 1);
        EXPECT_EQ(history->recordShot(madeShot(1, timeOf(1700000000001))), std::nullopt);
        EXPECT_TRUE(history->takeNotices().isEmpty());
    }
    // Neither the file under its own bytes nor one under the replaced name has been made.
    EXPECT_TRUE(folderEntries(m_folder.path()).isEmpty());
    // Bytes that are UTF-8, however unusual, name their own file.
    const QString named = pathOf(QStringLiteral("h\u00e9\u2603.sqlite"));
    qputenv(kPathVariable, QFile::encodeName(named));
    EXPECT_EQ(defaultPath(), named);
    EXPECT_TRUE(History::open()->isReady());
    EXPECT_TRUE(QFileInfo(named).isFile());
    qputenv(kPathVariable, saved);
}

// Other processes: the shooter (shooter.cpp) writes shots as the program
// does and says "reported k" after each has been written.
std::vector<std::string> shooter(const QString& path, int simulator, int count) {
    // The arguments are the history's path, the simulator number its shots are marked with, and
    // how many to fire. The path of the program is set by the build.
    return {HISTORY_SHOOTER, path.toStdString(), std::to_string(simulator), std::to_string(count)};
}

// The last k of the "reported k" lines the shooter printed.
long lastReported(quelvartest::ChildProcess& child, long after, std::chrono::milliseconds wait) {
    long last = after;
    // The loop ends when no line comes within the wait, which is also the case once the program
    // has ended. If nothing more comes, the number passed in is returned.
    while (const std::optional<std::string> line = child.readLine(wait)) {
        if (line->rfind("reported ", 0) != 0) {
            ADD_FAILURE() << *line;
            break;
        }
        // The word and its space take 9 characters, so "reported 12" gives 12.
        last = std::stol(line->substr(9));
    }
    return last;
}

// The shooter killed with SIGKILL at three moments, one after another on the
// same file: every shot it reported is there each time, and the file passes
// the integrity check.
TEST_F(HistoryTest, AKilledProgramLosesNoShotItReported) {
    const QString path = historyPath();
    // The number is also used as the simulator of the round, so the shots of each killed program
    // can be picked out of the file that the three share.
    for (const long killAt : {1L, 150L, 1200L}) {
        SCOPED_TRACE(killAt);
        long reported = 0;
        {
            quelvartest::ChildProcess child(shooter(path, static_cast<int>(killAt), 0));
            ASSERT_TRUE(child.started());
            // Reading up to the given report makes sure the program is in the middle of its work
            // when it is killed: just begun at 1, and well under way at 1200.
            while (reported < killAt) {
                const std::optional<std::string> line = child.readLine(60s);
                ASSERT_TRUE(line) << "the shooter stopped after " << reported;
                ASSERT_EQ(line->rfind("reported ", 0), 0u) << *line;
                reported = std::stol(line->substr(9));
            }
            child.kill();
            EXPECT_EQ(child.wait(), -SIGKILL);
            // Lines the program had sent before it died are still in the pipe. Without them the
            // count would be too low, and the check for at most one extra shot would fail for no
            // reason.
            reported = lastReported(child, reported, 1s);  // what was on its way
        }
        // Checked before History::open, so it is the state the kill left that is judged and not
        // one that opening has put in order.
        EXPECT_EQ(integrityCheck(path), "ok");
        std::vector<qint64> times;
        // The shooter stamps shot k with its epoch plus k, so taking the epoch off gives the
        // number of the shot.
        for (const auto& [simulator, time] : quelvartest::shotStamps(path)) {
            if (simulator == killAt) times.push_back(time - quelvartest::kShooterEpoch);
        }
        // Every reported shot, in order, and at most the one it was writing.
        ASSERT_GE(times.size(), static_cast<std::size_t>(reported));
        // A shot is written first and reported afterwards, so a kill between the two leaves one
        // that was never reported. More than one would mean that the reports do not follow the
        // writes.
        EXPECT_LE(times.size(), static_cast<std::size_t>(reported) + 1);
        for (long k = 1; k <= reported; ++k) ASSERT_EQ(times[k - 1], k);

        const auto history = History::open(path);
        EXPECT_TRUE(history->isReady()) << history->reason().toStdString();
        // A file a killed program left behind is still a history, and it must be taken up again
        // and not put aside as damaged.
        EXPECT_TRUE(history->movedAside().isEmpty());
    }
}

// Another program's database as a crash left it, with the last of its data
// still in its journal beside it: the journal goes aside with the file (the
// other program finds both there), and none of it gets into the new history.
TEST_F(HistoryTest, AJournalBesideAFileMovedAsideGoesWithIt) {
    const QString original = pathOf(QStringLiteral("contacts.sqlite"));
    const QString path = historyPath();
    {
        RawDatabase raw(original);
        raw.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // Turns off the copying of the journal into the file, so the table and the row are in the
        // -wal file only.
        raw.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        raw.exec(QStringLiteral("CREATE TABLE contacts (name TEXT, phone TEXT)"));
        raw.exec(QStringLiteral("INSERT INTO contacts VALUES ('Ann', '555-0100')"));
        // Copied while it is open, as a kill leaves it.
        ASSERT_TRUE(QFile::copy(original, path));
        ASSERT_TRUE(QFile::copy(original + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
    }
    const QByteArray journal = fileBytes(path + QStringLiteral("-wal"));
    ASSERT_FALSE(journal.isEmpty());

    const auto history = History::open(path);
    ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
    const QString aside = history->movedAside();
    ASSERT_TRUE(aside.contains(QStringLiteral(".not-quelvar-"))) << aside.toStdString();
    // SQLite finds a journal by the name of its database, so it has to carry the new name with
    // -wal behind it. Left at the old place, it would lie beside the new history.
    EXPECT_EQ(fileBytes(aside + QStringLiteral("-wal")), journal);
    ASSERT_TRUE(history->recordShot(madeShot(1, timeOf(1700000000001))));
    EXPECT_EQ(history->shots().shots.size(), 1u);
    {
        RawDatabase raw(path);
        EXPECT_EQ(
            raw.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'contacts'"))
                .toInt(),
            0);
    }
    RawDatabase kept(aside);
    // The number was only in the journal, so it can be read here only if the file and the journal
    // were moved together and still fit each other.
    EXPECT_EQ(kept.value(QStringLiteral("SELECT phone FROM contacts")).toString(), "555-0100");
}

// Two trainers started together where there is no history yet: both make
// it at the same moment, and neither takes the other's new file for one
// that is not ours (which it would move aside, with the other's shots
// going into the file moved aside) nor finds it too busy to open. Twenty
// times over, each on a folder of its own.
TEST_F(HistoryTest, TwoProgramsStartingTogetherOnNoHistoryShareOne) {
    constexpr int kShots = 5;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("history.sqlite"));
        quelvartest::ChildProcess first(shooter(path, 1, kShots));
        quelvartest::ChildProcess second(shooter(path, 2, kShots));
        ASSERT_TRUE(first.started() && second.started());
        // Both programs are already running at this point. Reading the first to its end before the
        // second does not put them in turn, since a few short lines wait in the pipe.
        EXPECT_EQ(lastReported(first, 0, 60s), kShots);
        EXPECT_EQ(lastReported(second, 0, 60s), kShots);
        EXPECT_EQ(first.wait(), 0);
        EXPECT_EQ(second.wait(), 0);
        // Ten shots in the one file. If one program had moved the other's file aside, its shots
        // would be missing here.
        EXPECT_EQ(quelvartest::shotStamps(path).size(), 2u * kShots);
        // The words for files that are not the history's, not-a-database and not-quelvar, both put
        // ".not-" into the name, so this finds either.
        EXPECT_TRUE(folderEntries(folder.path()).filter(QStringLiteral(".not-")).isEmpty())
            << folderEntries(folder.path()).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(integrityCheck(path), "ok");
    }
}

TEST_F(HistoryTest, TwoProgramsWritingAtOnceLoseNoShot) {
    const QString path = historyPath();
    makeHistory(0);  // made beforehand, as the program's first window does
    constexpr int kShots = 500;
    quelvartest::ChildProcess first(shooter(path, 1, kShots));
    quelvartest::ChildProcess second(shooter(path, 2, kShots));
    ASSERT_TRUE(first.started() && second.started());
    EXPECT_EQ(lastReported(first, 0, 120s), kShots);
    EXPECT_EQ(lastReported(second, 0, 120s), kShots);
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);

    std::vector<qint64> expected;
    // Each program stamps its shots from the epoch plus 1 to the epoch plus 500, so both must have
    // the same list of times.
    for (int k = 1; k <= kShots; ++k) expected.push_back(quelvartest::kShooterEpoch + k);
    std::vector<qint64> one;
    std::vector<qint64> two;
    // The simulator number is what separates the two programs' shots, which lie mixed in the
    // table.
    for (const auto& [simulator, time] : quelvartest::shotStamps(path)) {
        (simulator == 1 ? one : two).push_back(time);
    }
    // Equality with the full list shows more than a count would: no shot is missing, none is there
    // twice, and none has been filed under the other program.
    EXPECT_EQ(one, expected);
    EXPECT_EQ(two, expected);
    EXPECT_EQ(integrityCheck(path), "ok");
}

}  // namespace
