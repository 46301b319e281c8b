// The schema's versions: a history of version 1, made here from version 1's
// own statements as the first release wrote it, migrates to the current
// version with its shots kept; a migration that cannot be done leaves the
// file at its version.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "history/history.h"
#include "history/rowcheck.h"
#include "history/schema.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"

using namespace history;

namespace {

using quelvartest::madeShot;
using quelvartest::RawDatabase;
using quelvartest::timeOf;

// A version 1 history, as the first release made it, with one session and
// `shots` of its shots written as rows.
void makeVersion1(const QString& path, const std::vector<ShotRecord>& shots) {
    RawDatabase raw(path);
    // The journal mode is set before BEGIN because SQLite cannot switch to WAL inside an open
    // transaction. The tables, the two header numbers and the rows then go in as one transaction.
    raw.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    raw.exec(QStringLiteral("BEGIN"));
    for (const char* statement : schema::version1()) raw.exec(QString::fromUtf8(statement));
    raw.exec(QStringLiteral("PRAGMA application_id=%1").arg(schema::kApplicationId));
    raw.exec(QStringLiteral("PRAGMA user_version=1"));
    // The one session every shot of version1Shots names: its id must stay 1 to match their session
    // field.
    raw.exec(QStringLiteral(
        "INSERT INTO sessions (id, started, program) VALUES (1, 1700000000000, '1.0')"));
    quelvartest::ShotRowWriter writer(raw.database());
    for (const ShotRecord& shot : shots) {
        EXPECT_TRUE(writer.write(shot));
    }
    raw.exec(QStringLiteral("COMMIT"));
}

// Twenty shots with ids 1 to 20, fired one second apart from 1700000001000 to 1700000020000. Odd n
// pass 300 + n as the last argument and even n pass an empty optional (shot 1 has 301, shot 2
// none), so both a present and an absent value go through the migration.
std::vector<ShotRecord> version1Shots() {
    std::vector<ShotRecord> shots;
    for (int n = 1; n <= 20; ++n) {
        ShotRecord shot =
            madeShot(n, timeOf(1700000000000 + n * 1000), n % 2 ? 300 + n : std::optional<int>{});
        // Id and session are set by hand because the rows are written directly, and the test later
        // compares whole records with what the history reads back.
        shot.id = n;
        shot.session = 1;
        shots.push_back(shot);
    }
    return shots;
}

QStringList tables(const QString& path) {
    RawDatabase raw(path);
    QSqlQuery query(raw.database());
    // Sorted by name, so the result can be compared with a fixed list; indexes are left out by the
    // type filter. A query that fails gives an empty list.
    query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList names;
    while (query.next()) names << query.value(0).toString();
    return names;
}

TEST(Schema, EveryVersionBeforeTheCurrentHasItsMigration) {
    EXPECT_FALSE(schema::version1().empty());
    for (int version = 1; version < schema::kVersion; ++version) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(schema::migrationFrom(version).empty());
    }
    // Outside the range 1 to kVersion - 1 there is nothing to migrate: the current version and 0
    // both give an empty list.
    EXPECT_TRUE(schema::migrationFrom(schema::kVersion).empty());
    EXPECT_TRUE(schema::migrationFrom(0).empty());
}

TEST(Schema, AVersion1HistoryMigratesWithItsShotsKept) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    const std::vector<ShotRecord> shots = version1Shots();
    makeVersion1(path, shots);
    // The starting point must hold only version 1's tables, or the longer list checked at the end
    // would prove nothing about the migration.
    ASSERT_EQ(tables(path), (QStringList{"sessions", "shots"}));

    {
        const auto history = History::open(path);
        ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
        EXPECT_TRUE(history->movedAside().isEmpty());
        EXPECT_TRUE(history->takeNotices().isEmpty());
        const ShotList list = history->shots();
        EXPECT_EQ(list.skipped, 0);
        // Order counts as well as content: the shots must come back as they were written, ids 1 to
        // 20.
        EXPECT_EQ(list.shots, shots);

        // What version 2 adds works on the migrated file.
        CourseRunRecord run;
        run.courseName = "After the migration";
        run.problems = 1;
        run.started = timeOf(1714567400000);
        const auto id = history->startCourseRun(run);
        ASSERT_TRUE(id) << history->lastError().toStdString();
        ProblemRecord problem;
        problem.result.impact = Point{2, 3};
        // Index 4 is the shot with n = 5, so its id is 5. The new problem row thus refers to a row
        // that was there before the migration.
        problem.shot = shots[4].id;  // a shot of version 1's
        ASSERT_TRUE(history->recordProblem(*id, problem)) << history->lastError().toStdString();
        ASSERT_TRUE(history->endCourseRun(*id, RunOutcome::Finished, timeOf(1714567500000)));
        ASSERT_EQ(history->courseRuns().runs.size(), 1u);
        EXPECT_EQ(history->courseRuns().runs[0].results[0].shot, shots[4].id);
    }
    RawDatabase raw(path);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kVersion);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA application_id")).toLongLong(),
              schema::kApplicationId);
    EXPECT_EQ(tables(path), (QStringList{"course_problems", "course_runs", "sessions", "shots"}));
    // One session is the row makeVersion1 wrote; the second was added while the history was open
    // above.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 2);
    EXPECT_EQ(quelvartest::integrityCheck(path), "ok");
}

TEST(Schema, AMigrationThatCannotBeDoneLeavesTheFileAtItsVersion) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    const std::vector<ShotRecord> shots = version1Shots();
    makeVersion1(path, shots);
    {
        // A table of version 2's name, made by hand, stands in the way.
        RawDatabase raw(path);
        // The file still says user_version 1, so opening it starts the migration, which then meets
        // a course_runs table that is already there.
        raw.exec(QStringLiteral("CREATE TABLE course_runs (note TEXT)"));
    }
    {
        const auto history = History::open(path);
        EXPECT_EQ(history->state(), State::Disabled);
        EXPECT_TRUE(history->reason().contains(QStringLiteral("course_runs")))
            << history->reason().toStdString();
        EXPECT_EQ(history->takeNotices().size(), 1);
        EXPECT_TRUE(history->movedAside().isEmpty());  // a history of ours, kept where it is
    }
    RawDatabase raw(path);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM shots")).toInt(), 20);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    // course_runs here is the table made by hand. That course_problems is absent, with
    // user_version still 1, shows that no part of the migration stayed behind.
    EXPECT_EQ(tables(path), (QStringList{"course_runs", "sessions", "shots"}));
}

}  // namespace
