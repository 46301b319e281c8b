// The schema's versions: a history of version 1, made here from version 1's
// own statements as the first release wrote it, and those of versions 2
// and 3, made from version 1's and the migrations as those releases left
// them, migrate to the current version with every row kept, each owned by
// the first shooter; a migration that cannot be done leaves the file at its
// version.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

#include "history/history.h"
#include "history/rowcheck.h"
#include "history/schema.h"
#include "history/shooters.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"

using namespace history;

namespace {

using quelvartest::madeShot;
using quelvartest::RawDatabase;
using quelvartest::timeOf;
using namespace std::chrono_literals;

// The shots' columns of a file of `version` (1 to 3).
int shotColumnsOf(int version) {
    return version < 3 ? quelvartest::kVersion2ShotColumns : quelvartest::kVersion3ShotColumns;
}

// A history of `version` (1 to 3), as the release of that version made it,
// with one session and `shots` of its shots written as rows; `more` writes
// the rest of that version's rows.
void makeVersion(int version, const QString& path, const std::vector<ShotRecord>& shots,
                 const std::function<void(RawDatabase&)>& more = {}) {
    RawDatabase raw(path);
    raw.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    raw.exec(QStringLiteral("BEGIN"));
    for (const char* statement : schema::version1()) raw.exec(QString::fromUtf8(statement));
    for (int from = 1; from < version; ++from) {
        for (const char* statement : schema::migrationFrom(from)) {
            raw.exec(QString::fromUtf8(statement));
        }
    }
    raw.exec(QStringLiteral("PRAGMA application_id=%1").arg(schema::kApplicationId));
    raw.exec(QStringLiteral("PRAGMA user_version=%1").arg(version));
    raw.exec(QStringLiteral(
        "INSERT INTO sessions (id, started, program) VALUES (1, 1700000000000, '1.0')"));
    quelvartest::ShotRowWriter writer(raw.database(), shotColumnsOf(version));
    for (const ShotRecord& shot : shots) {
        EXPECT_TRUE(writer.write(shot));
    }
    if (more) more(raw);
    raw.exec(QStringLiteral("COMMIT"));
}

void makeVersion1(const QString& path, const std::vector<ShotRecord>& shots) {
    makeVersion(1, path, shots);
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
        bindFirst(insertRun, runCells(run), quelvartest::kVersion3RunColumns);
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
    EXPECT_EQ(tables(path),
              (QStringList{"course_problems", "course_runs", "sessions", "shooters", "shots"}));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 2);
    EXPECT_EQ(quelvartest::integrityCheck(path), "ok");
}

// A run of version 3's, as that release wrote it: its row, and a problem
// row for each of `problems`, the first `shots` of them shot with the
// version's shots from id 1 on, the second a hit on the hostage.
void writeVersion3Run(RawDatabase& raw, int id, const char* code, const char* outcome, int problems,
                      int shots) {
    raw.exec(QStringLiteral("INSERT INTO course_runs (id, session, simulator, course_name, "
                            "course_code, problems, started, ended, outcome) VALUES "
                            "(%1, 1, 1, 'Run %1', %2, %3, %4, %5, %6)")
                 .arg(id)
                 .arg(code == nullptr ? QStringLiteral("NULL")
                                      : QStringLiteral("'%1'").arg(QLatin1String(code)))
                 .arg(problems)
                 .arg(1700000100000 + id * 1000)
                 .arg(outcome == nullptr ? QStringLiteral("NULL")
                                         : QString::number(1700000100500 + id * 1000))
                 .arg(outcome == nullptr ? QStringLiteral("NULL")
                                         : QStringLiteral("'%1'").arg(QLatin1String(outcome))));
    for (int problem = 0; problem < problems; ++problem) {
        const bool shot = problem < shots;
        const bool hostage = shot && problem == 1;
        raw.exec(QStringLiteral("INSERT INTO course_problems (run, problem, true_range, "
                                "wind_speed, wind_direction, picture, time_limit, estimate, hit, "
                                "out_of_time, impact_dx, impact_dy, time_taken, shot, hostage_hit) "
                                "VALUES (%1, %2, 400, 5, 90, 'hostage', NULL, 420, %3, %4, %5, "
                                "%6, 3000, %7, %8)")
                     .arg(id)
                     .arg(problem)
                     .arg(shot && problem % 2 == 0 ? 1 : 0)
                     .arg(shot ? 0 : 1)
                     .arg(shot ? QStringLiteral("1") : QStringLiteral("NULL"))
                     .arg(shot ? QStringLiteral("2") : QStringLiteral("NULL"))
                     .arg(shot ? QString::number(id * 10 + problem) : QStringLiteral("NULL"))
                     .arg(hostage ? 1 : 0));
    }
}

// The previous version's file: what this version adds (the shooters) is
// not in it, and its every row comes over as the first shooter's.
TEST(Schema, AVersion3HistoryMigratesWithEveryRowKeptAndOwnedByTheFirstShooter) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    std::vector<ShotRecord> shots;
    for (int n = 1; n <= 40; ++n) {
        ShotRecord shot = madeShot(n, timeOf(1700000000000 + n * 1000),
                                   n % 3 ? std::optional<std::int32_t>(250 + n) : std::nullopt);
        shot.id = n;
        shot.session = 1;
        if (n % 5 == 0) {
            // Version 3's own cells: a hit on the hostage, a wind call.
            shot.picture = TargetPicture::Hostage;
            shot.fired.hit = false;
            shot.fired.hostageHit = true;
            shot.windCall = training::scoreWindCall({10, 3}, shot.fired.settings, shot.fired.range);
        }
        shots.push_back(shot);
    }
    makeVersion(3, path, shots, [](RawDatabase& raw) {
        writeVersion3Run(raw, 1, "QC1-03NQK8N-005-070-T0060-V", "finished", 5, 5);
        writeVersion3Run(raw, 2, nullptr, "stopped", 4, 2);
        writeVersion3Run(raw, 3, "QC1-03NQK8N-005-070-T0060-V", nullptr, 3, 1);
    });
    ASSERT_EQ(tables(path), (QStringList{"course_problems", "course_runs", "sessions", "shots"}));

    std::vector<CourseRunRecord> runsBefore;
    {
        OpenOptions options;
        options.path = path;
        options.firstShooter = QStringLiteral("  Jo Instructor ");
        const auto history = History::open(options);
        ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
        EXPECT_TRUE(history->takeNotices().isEmpty());
        ASSERT_EQ(history->shooters(),
                  (std::vector<ShooterRecord>{{history->firstShooter(), "Jo Instructor"}}));

        // Every shot, as it was, now the first shooter's.
        const ShotList list = history->shots();
        EXPECT_EQ(list.skipped, 0) << list.firstFault.toStdString();
        std::vector<ShotRecord> owned = shots;
        for (ShotRecord& shot : owned) shot.shooter = history->firstShooter();
        EXPECT_EQ(list.shots, owned);

        // Every run and every problem, with their shots, the first shooter's.
        const RunList runs = history->courseRuns();
        EXPECT_EQ(runs.skipped, 0) << runs.firstFault.toStdString();
        ASSERT_EQ(runs.runs.size(), 3u);
        const std::size_t problems[] = {5, 4, 3};
        for (std::size_t i = 0; i < runs.runs.size(); ++i) {
            SCOPED_TRACE(i);
            const CourseRunRecord& run = runs.runs[i];
            EXPECT_EQ(run.id, static_cast<std::int64_t>(i + 1));
            EXPECT_EQ(run.shooter, history->firstShooter());
            EXPECT_EQ(run.results.size(), problems[i]);
        }
        EXPECT_EQ(runs.runs[0].outcome, RunOutcome::Finished);
        EXPECT_EQ(runs.runs[0].courseCode, "QC1-03NQK8N-005-070-T0060-V");
        EXPECT_EQ(runs.runs[0].results[3].shot, 13);
        EXPECT_EQ(runs.runs[1].courseCode, "");
        EXPECT_EQ(runs.runs[2].outcome, RunOutcome::Unended);
        EXPECT_TRUE(runs.runs[1].results[3].result.outOfTime);
        EXPECT_TRUE(runs.runs[0].results[1].result.hostageHit);
        runsBefore = runs.runs;

        // The shooter's own reads take them all; a shooter added now has none.
        ShotQuery first;
        first.shooter = history->firstShooter();
        EXPECT_EQ(history->shots(first).shots.size(), 40u);
        EXPECT_EQ(history->courseRuns(first).runs.size(), 3u);
        const auto other = history->addShooter(QStringLiteral("Sam"));
        ASSERT_TRUE(other);
        ShotQuery sam;
        sam.shooter = other->id;
        EXPECT_TRUE(history->shots(sam).shots.empty());
        EXPECT_TRUE(history->courseRuns(sam).runs.empty());
    }
    RawDatabase raw(path);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kVersion);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM shots WHERE shooter IS NULL")).toInt(),
              0);
    EXPECT_EQ(
        raw.value(QStringLiteral("SELECT count(*) FROM course_runs WHERE shooter IS NULL")).toInt(),
        0);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM course_problems")).toInt(), 12);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT folded FROM shooters ORDER BY id")).toString(),
              QStringLiteral("jo instructor"));
    EXPECT_EQ(quelvartest::integrityCheck(path), "ok");
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check")).toInt(),
              0);
    {
        // Opened again: the first shooter stays who it was.
        OpenOptions options;
        options.path = path;
        options.firstShooter = QStringLiteral("Someone Else");
        const auto again = History::open(options);
        ASSERT_TRUE(again->isReady());
        EXPECT_EQ(again->shooters().size(), 2u);
        EXPECT_EQ(again->shooters().front().name, "Jo Instructor");
        EXPECT_EQ(again->courseRuns().runs, runsBefore);
    }
}

TEST(Schema, ANewHistorysFirstShooterIsTheSystemUser) {
    QTemporaryDir folder;
    const auto history = History::open(folder.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(history->isReady());
    ASSERT_EQ(history->shooters().size(), 1u);
    EXPECT_EQ(history->shooters()[0].id, history->firstShooter());
    EXPECT_EQ(QString::fromStdString(history->shooters()[0].name), systemUserName());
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
    finished.shooter = quelvartest::kFirstShooter;  // as it reads back, migrated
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
