// The schema's versions: a history of version 1, made here from version 1's
// own statements as the first release wrote it, migrates to the current
// version with its shots kept; a migration that cannot be done leaves the
// file at its version.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>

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
using namespace std::chrono_literals;

// A version 1 history, as the first release made it, with one session and
// `shots` of its shots written as rows.
void makeVersion1(const QString& path, const std::vector<ShotRecord>& shots) {
    RawDatabase raw(path);
    raw.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    raw.exec(QStringLiteral("BEGIN"));
    for (const char* statement : schema::version1()) raw.exec(QString::fromUtf8(statement));
    raw.exec(QStringLiteral("PRAGMA application_id=%1").arg(schema::kApplicationId));
    raw.exec(QStringLiteral("PRAGMA user_version=1"));
    raw.exec(QStringLiteral(
        "INSERT INTO sessions (id, started, program) VALUES (1, 1700000000000, '1.0')"));
    quelvartest::ShotRowWriter writer(raw.database(), quelvartest::kVersion2ShotColumns);
    for (const ShotRecord& shot : shots) {
        EXPECT_TRUE(writer.write(shot));
    }
    raw.exec(QStringLiteral("COMMIT"));
}

// The first `columns` cells of a row bound to `insert`, as the history binds them.
void bindFirst(QSqlQuery& insert, const std::vector<Cell>& cells, int columns) {
    for (int column = 0; column < columns; ++column) {
        const Cell& cell = cells[static_cast<std::size_t>(column)];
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
}

// A version 2 history, as the release before this one made it: version 1's
// statements and the migration to 2, the shots as rows of version 2's
// columns, and the course runs with their problems.
void makeVersion2(const QString& path, const std::vector<ShotRecord>& shots,
                  const std::vector<CourseRunRecord>& runs) {
    RawDatabase raw(path);
    raw.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    raw.exec(QStringLiteral("BEGIN"));
    for (const char* statement : schema::version1()) raw.exec(QString::fromUtf8(statement));
    for (const char* statement : schema::migrationFrom(1)) raw.exec(QString::fromUtf8(statement));
    raw.exec(QStringLiteral("PRAGMA application_id=%1").arg(schema::kApplicationId));
    raw.exec(QStringLiteral("PRAGMA user_version=2"));
    raw.exec(QStringLiteral(
        "INSERT INTO sessions (id, started, program) VALUES (1, 1700000000000, '1.0')"));
    quelvartest::ShotRowWriter writer(raw.database(), quelvartest::kVersion2ShotColumns);
    for (const ShotRecord& shot : shots) {
        EXPECT_TRUE(writer.write(shot));
    }
    for (const CourseRunRecord& run : runs) {
        QSqlQuery insertRun(raw.database());
        insertRun.prepare(
            QStringLiteral("INSERT INTO course_runs VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        bindFirst(insertRun, runCells(run), kRunColumns);
        EXPECT_TRUE(insertRun.exec()) << insertRun.lastError().text().toStdString();
        for (const ProblemRecord& problem : run.results) {
            QSqlQuery insertProblem(raw.database());
            insertProblem.prepare(QStringLiteral("INSERT INTO course_problems VALUES (") +
                                  QStringLiteral("?, ").repeated(13) + QStringLiteral("?)"));
            bindFirst(insertProblem, problemCells(run.id, problem),
                      quelvartest::kVersion2ProblemColumns);
            EXPECT_TRUE(insertProblem.exec()) << insertProblem.lastError().text().toStdString();
        }
    }
    raw.exec(QStringLiteral("COMMIT"));
}

std::vector<ShotRecord> version1Shots() {
    std::vector<ShotRecord> shots;
    for (int n = 1; n <= 20; ++n) {
        ShotRecord shot =
            madeShot(n, timeOf(1700000000000 + n * 1000), n % 2 ? 300 + n : std::optional<int>{});
        shot.id = n;
        shot.session = 1;
        shots.push_back(shot);
    }
    return shots;
}

QStringList tables(const QString& path) {
    RawDatabase raw(path);
    QSqlQuery query(raw.database());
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
    EXPECT_TRUE(schema::migrationFrom(schema::kVersion).empty());
    EXPECT_TRUE(schema::migrationFrom(0).empty());
}

TEST(Schema, AVersion1HistoryMigratesWithItsShotsKept) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    const std::vector<ShotRecord> shots = version1Shots();
    makeVersion1(path, shots);
    ASSERT_EQ(tables(path), (QStringList{"sessions", "shots"}));

    {
        const auto history = History::open(path);
        ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
        EXPECT_TRUE(history->movedAside().isEmpty());
        EXPECT_TRUE(history->takeNotices().isEmpty());
        const ShotList list = history->shots();
        EXPECT_EQ(list.skipped, 0);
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
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 2);
    EXPECT_EQ(quelvartest::integrityCheck(path), "ok");
}

TEST(Schema, AVersion2HistoryMigratesWithEveryRowKept) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    const std::vector<ShotRecord> shots = version1Shots();
    // Two runs of version 2: one finished with a hit (on the hostage scene,
    // which version 2 counted as any hit), a miss and a problem out of time,
    // one that never ended.
    CourseRunRecord finished;
    finished.id = 1;
    finished.session = 1;
    finished.simulator = 2;
    finished.courseName = "Before the hostage";
    finished.courseCode = "QC1-0K3M9QA-003-070-T0030-X";
    finished.problems = 3;
    finished.started = timeOf(1700000100000);
    finished.ended = timeOf(1700000200000);
    finished.outcome = RunOutcome::Finished;
    const courses::Problem near{250, 5, 90, TargetPicture::Hostage, 30};
    ProblemRecord hit{0, {near, true, false, 260, Point{1, 2}, 4000ms}, shots[2].id};
    ProblemRecord miss{1, {near, false, false, std::nullopt, Point{40, 2}, 5000ms}, shots[5].id};
    ProblemRecord late{2, {near, false, true, 240, std::nullopt, 30000ms}, std::nullopt};
    finished.results = {hit, miss, late};
    CourseRunRecord unended = finished;
    unended.id = 2;
    unended.courseCode.clear();
    unended.ended.reset();
    unended.outcome = RunOutcome::Unended;
    unended.results = {hit};
    makeVersion2(path, shots, {finished, unended});
    {
        const auto history = History::open(path);
        ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
        EXPECT_TRUE(history->takeNotices().isEmpty());
        const ShotList list = history->shots();
        EXPECT_EQ(list.skipped, 0) << list.firstFault.toStdString();
        // Every shot as it was: no hostage hit, no wind call.
        EXPECT_EQ(list.shots, shots);
        const RunList runs = history->courseRuns();
        EXPECT_EQ(runs.skipped, 0) << runs.firstFault.toStdString();
        EXPECT_EQ(runs.runs, (std::vector<CourseRunRecord>{finished, unended}));

        // What version 3 adds is written and read on the migrated file.
        ShotRecord called = quelvartest::madeShot(2, timeOf(1714567402125));
        called.picture = TargetPicture::Hostage;
        called.fired.hit = false;
        called.fired.hostageHit = true;
        called.windCall =
            training::scoreWindCall({12, 9}, called.fired.settings, called.fired.range);
        const auto id = history->recordShot(called);
        ASSERT_TRUE(id) << history->lastError().toStdString();
        called.id = *id;
        called.session = history->session();
        EXPECT_EQ(history->shots().shots.back(), called);
    }
    RawDatabase raw(path);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kVersion);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM shots")).toInt(), 21);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM course_problems")).toInt(), 4);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM shots WHERE hostage_hit = 0")).toInt(),
              20);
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
    EXPECT_EQ(tables(path), (QStringList{"course_runs", "sessions", "shots"}));
}

}  // namespace
