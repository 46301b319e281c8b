// The check of every row read back: a row the program wrote comes back as it
// was, a cell out of its type or bounds refuses the row naming the column,
// and no row of any cells at all can do worse than be refused.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "history/rowcheck.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"

using namespace history;

namespace {

using quelvartest::madeShot;
using quelvartest::timeOf;

// Gives a made shot the id and session that a record otherwise gets only when it is written.
// checkShotRow refuses an id of 0, so a row made from an unwritten record needs this before it can
// count as good.
ShotRecord numbered(ShotRecord shot) {
    shot.id = 41;
    shot.session = 7;
    return shot;
}

// The running number n varies the shot that madeShot gives, and odd numbers also carry an
// estimate: shot 7 has 107, shot 8 has none and so tests a NULL estimate.
TEST(RowCheck, ShotsOfEveryKindComeBackAsWritten) {
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        const ShotRecord shot = numbered(
            madeShot(n, timeOf(1700000000000 + n), n % 2 ? std::optional(100 + n) : std::nullopt));
        const std::vector<Cell> cells = shotCells(shot);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(kShotColumns));
        const Checked<ShotRecord> checked = checkShotRow(cells);
        // An assertion, not an expectation: the next line reads the value, which a refused row
        // does not have.
        ASSERT_TRUE(checked) << checked.fault;
        EXPECT_EQ(*checked.value, shot);
    }
}

// A cell put into a good row, and the start of the fault it must give, or
// "" when the row is still good.
struct CellCase {
    const char* what;
    // Counted from 0, as an index into the row's cells, while the fault texts count from 1: column
    // 4 here is "column 5" in a fault.
    int column;
    Cell cell;
    // Compared with the beginning of the fault only, so a case may give just the column or go on
    // to the value and the bounds.
    const char* fault;
};

// NaN compares false with both ends of a range, so a check that only asked whether a value lies
// below or above its bounds would let it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each case changes one cell of an otherwise good row. Several sit on either side of a bound: a
// direction of 359.9 is taken and 360 refused, an estimate of 10000 is taken and 10001 refused.
// The 32-bit cases lie one step outside: 2147483648 for target x and -2147483649 for impact dy.
// Whole numbers in a REAL column must pass, since SQLite may hand them back as INTEGER.
const CellCase kShotCases[] = {
    {"id 0", 0, std::int64_t{0}, "column 1 (id): 0 is out of bounds"},
    {"time before 1970", 1, std::int64_t{-1}, "column 2 (time): -1 is out of bounds"},
    {"time as text", 1, std::string("2024-05-01"),
     "column 2 (time): \"2024-05-01\" is not a whole"},
    {"time as a real", 1, 1.7e12, "column 2 (time): 1.7e+12 is not a whole number"},
    {"simulator 0", 3, std::int64_t{0}, "column 4 (simulator)"},
    {"range as text", 4, std::string("far"), "column 5 (true range): \"far\" is not a number"},
    {"range NaN", 4, kNaN, "column 5 (true range): nan is out of bounds"},
    {"range infinite", 4, std::numeric_limits<double>::infinity(), "column 5 (true range): inf"},
    {"range short", 4, 99.5, "column 5 (true range): 99.5 is out of bounds (100 to 1000)"},
    {"range long", 4, 1000.5, "column 5 (true range)"},
    {"range whole, as SQLite gives it back", 4, std::int64_t{437}, ""},
    {"range NULL", 4, std::monostate{}, "column 5 (true range): NULL is not a number"},
    {"wind 41 MPH", 5, std::int64_t{41}, "column 6 (wind speed)"},
    {"wind negative", 5, -0.5, "column 6 (wind speed)"},
    {"direction 360", 6, 360.0, "column 7 (wind direction): 360 is out of bounds (0 up to 360)"},
    {"direction 359.9", 6, 359.9, ""},
    {"picture unknown", 7, std::string("square"),
     "column 8 (picture): \"square\" is not a picture"},
    {"picture as bytes", 7, Blob{"standing"}, "column 8 (picture): a BLOB of 8 bytes is not text"},
    {"picture in capitals", 7, std::string("Standing"), "column 8 (picture)"},
    {"zero not in hundreds", 8, std::int64_t{250},
     "column 9 (zero range): 250 is not a whole hundred"},
    {"zero 1100", 8, std::int64_t{1100}, "column 9 (zero range)"},
    {"elevation 501", 9, std::int64_t{501}, "column 10 (elevation)"},
    {"windage -1001", 10, std::int64_t{-1001}, "column 11 (windage)"},
    {"target past 32 bits", 11, std::int64_t{1} << 31, "column 12 (target x)"},
    {"impact past 32 bits", 14, -(std::int64_t{1} << 31) - 1, "column 15 (impact dy)"},
    {"hit 2", 15, std::int64_t{2}, "column 16 (hit): 2 is out of bounds (0 to 1)"},
    {"dial range 50", 16, std::int64_t{50}, "column 17 (dial range)"},
    {"estimate 0", 18, std::int64_t{0}, "column 19 (estimate)"},
    {"estimate 10001", 18, std::int64_t{10001}, "column 19 (estimate)"},
    {"estimate 10000", 18, std::int64_t{10000}, ""},
    {"estimate NULL", 18, std::monostate{}, ""},
    {"solution past the clicks", 19, std::int64_t{600}, "column 20 (solution elevation)"},
    {"shooter 0", 29, std::int64_t{0}, "column 30 (shooter): 0 is out of bounds"},
    {"no shooter", 29, std::monostate{}, "column 30 (shooter): NULL is not a whole number"},
    {"shooter by name", 29, std::string("Anna"), "column 30 (shooter)"},
};

// Every case starts from a fresh copy of the same good row, so no earlier edit can be the cause of
// a later fault.
TEST(RowCheck, ACellOutOfItsTypeOrBoundsRefusesTheShotRow) {
    const ShotRecord shot = numbered(madeShot(5, timeOf(1700000000000), 480));
    for (const CellCase& c : kShotCases) {
        SCOPED_TRACE(c.what);
        std::vector<Cell> cells = shotCells(shot);
        cells[c.column] = c.cell;
        if (c.column == 19 && std::holds_alternative<std::int64_t>(c.cell)) {
            // Keep the correction the solution's, so only the bound is at fault.
            cells[21] = std::get<std::int64_t>(c.cell) - shot.fired.settings.elevation;
        }
        const Checked<ShotRecord> checked = checkShotRow(cells);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(checked) << checked.fault;
        } else {
            EXPECT_FALSE(checked);
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means that the fault begins with the expected text. A miss gives npos.
            EXPECT_EQ(checked.fault.rfind(c.fault, 0), 0u) << checked.fault;
        }
    }
}

// The correction is stored although it follows from two other values of the row, so the check can
// compare them. Cells 21 and 22 are its elevation and windage.
TEST(RowCheck, ACorrectionThatIsNotTheSolutionLessTheClicksIsRefused) {
    const ShotRecord shot = numbered(madeShot(8, timeOf(1700000000000)));
    for (const int column : {21, 22}) {
        SCOPED_TRACE(column);
        std::vector<Cell> cells = shotCells(shot);
        // One click more is still a whole number, so the cell's type stays right and the sum is
        // what no longer holds. The text looked for below belongs to that comparison, not to a
        // bound.
        cells[column] = std::get<std::int64_t>(cells[column]) + 1;
        const Checked<ShotRecord> checked = checkShotRow(cells);
        EXPECT_FALSE(checked);
        EXPECT_NE(checked.fault.find("less the"), std::string::npos) << checked.fault;
    }
}

TEST(RowCheck, AHostageHitAndAWindCallAreTakenOnlyAsTheProgramWritesThem) {
    // madeShot(5) is a miss on the hostage scene at 100 + 65 = 165 m in 5
    // MPH from 35 degrees; called 9 at 10.
    ShotRecord shot = numbered(madeShot(5, timeOf(1700000000000)));
    // The rest of the test rests on this scene: a hostage hit on another picture is refused, as
    // the end of the test shows.
    ASSERT_EQ(shot.picture, TargetPicture::Hostage);
    shot.fired.hostageHit = true;
    // Scored from the shot's own settings and range, because the check works out the drifts again
    // from the row and refuses those that differ. Changing either after this line would make the
    // row bad.
    shot.windCall = training::scoreWindCall({9, 10}, shot.fired.settings, shot.fired.range);
    const Checked<ShotRecord> good = checkShotRow(shotCells(shot));
    // The row must be good before the edits, or the refusals below would prove nothing about the
    // edited cells.
    ASSERT_TRUE(good) << good.fault;
    EXPECT_EQ(*good.value, shot);

    struct Case {
        const char* what;
        int column;
        Cell cell;
        const char* fault;
    };
    // The changed cell is not always the one named. Setting hit (cell 15) to 1 is reported against
    // the hostage hit in column 24, since the two verdicts exclude each other. Clearing the clock
    // alone breaks a rule over five cells, so that fault names no column.
    const Case cases[] = {
        {"a hostage hit that is a hit", 15, std::int64_t{1},
         "column 24 (hostage hit): 1 but the shot counts as a hit"},
        {"hostage hit 2", 23, std::int64_t{2}, "column 24 (hostage hit)"},
        {"no hostage hit flag", 23, std::monostate{}, "column 24 (hostage hit)"},
        {"a call without its clock", 25, std::monostate{},
         "a wind call has all of its five cells or none"},
        {"a call of 41 MPH", 24, std::int64_t{41}, "column 25 (wind call speed)"},
        {"a call at 13", 25, std::int64_t{13}, "column 26 (wind call clock)"},
        {"a called drift not the model's", 26, std::int64_t{999},
         "column 27 (wind call drift): 999 is not the called wind's drift at the range"},
        {"a wind drift not the model's", 27, std::int64_t{-999},
         "column 28 (wind drift): -999 is not the wind's drift at the range"},
        {"clicks not the model's", 28, std::int64_t{1999}, "column 29 (wind call clicks)"},
        {"negative clicks", 28, std::int64_t{-1}, "column 29 (wind call clicks)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Cell> cells = shotCells(shot);
        cells[c.column] = c.cell;
        const Checked<ShotRecord> checked = checkShotRow(cells);
        EXPECT_FALSE(checked);
        EXPECT_EQ(checked.fault.rfind(c.fault, 0), 0u) << checked.fault;
    }
    // Only the hostage scene has a hostage to hit.
    ShotRecord soldier = shot;
    // The copy keeps the hostage hit and the wind call, so the picture is the only thing that no
    // longer agrees.
    soldier.picture = TargetPicture::SoldierStanding;
    EXPECT_EQ(checkShotRow(shotCells(soldier)).fault,
              "column 24 (hostage hit): 1 but the picture has no hostage");
}

// The exact text is expected even for a row with no cells, so the length has to be judged before a
// cell is read.
TEST(RowCheck, ARowOfTheWrongLengthIsRefused) {
    const std::vector<Cell> cells = shotCells(numbered(madeShot(1, timeOf(0))));
    for (const std::size_t size : {std::size_t{0}, cells.size() - 1, cells.size() + 1}) {
        // The copy stops at the cells there are, since for the size one too long the end iterator
        // would lie past the vector. The resize then adds the extra cell.
        std::vector<Cell> row(cells.begin(), cells.begin() + std::min(size, cells.size()));
        row.resize(size);
        const Checked<ShotRecord> checked = checkShotRow(row);
        EXPECT_FALSE(checked);
        EXPECT_EQ(checked.fault, "the row has " + std::to_string(size) + " columns, not " +
                                     std::to_string(kShotColumns));
    }
}

// Random cells of every kind, some near the bounds, in rows of each table:
// none may do worse than be refused, and a row taken must be one that the
// program would write back as the same cells (a whole number in a REAL
// column aside, which SQLite gives back as an INTEGER).
TEST(RowCheck, AnyCellsAtAllAreTakenOnlyWhenTheyReadBackTheSame) {
    // A fixed seed makes the engine give the same numbers on every run, so a failing round can be
    // found again.
    std::mt19937_64 engine(20240501);
    const std::vector<Cell> good = shotCells(numbered(madeShot(11, timeOf(1700000000000), 700)));
    // The course code is left empty and is therefore a NULL cell, so the rounds also start from a
    // row with a cell that is not filled.
    const std::vector<Cell> goodRun = [] {
        CourseRunRecord run;
        run.id = 3;
        run.session = 2;
        run.shooter = 4;
        run.courseName = "Dusk";
        run.problems = 5;
        run.started = timeOf(1700000000000);
        return runCells(run);
    }();
    const std::vector<Cell> goodProblem = [] {
        ProblemRecord problem;
        problem.index = 2;
        problem.result.impact = Point{3, -4};
        return problemCells(9, problem);
    }();
    // Makes a cell without regard to the column it is for: NULL, any 64-bit whole number, one from
    // -1000 to 1000, a double of any bits (NaN and the infinities among them), a double from -500
    // to 1500 in tenths, up to four equal letters, or up to three zero bytes. The eighth kind
    // stays close to the cell being replaced.
    const auto randomCell = [&](const Cell& near) -> Cell {
        switch (engine() % 8) {
        case 0: return std::monostate{};
        case 1: return static_cast<std::int64_t>(engine());
        case 2: return static_cast<std::int64_t>(engine() % 2001) - 1000;
        case 3: return std::bit_cast<double>(engine());
        case 4: return static_cast<double>(engine() % 20001) / 10.0 - 500.0;
        case 5: return std::string(engine() % 5, static_cast<char>('a' + engine() % 26));
        case 6: return Blob{std::string(engine() % 4, '\0')};
        default: {
            if (const auto* whole = std::get_if<std::int64_t>(&near)) {
                // Moves a whole number by -1, 0 or +1, which tries flags, ids and sums of cells
                // right beside a good value: a flag of 1 becomes 0, 1 or 2.
                return *whole + static_cast<std::int64_t>(engine() % 3) - 1;
            }
            return near;
        }
        }
    };
    // Cells are equal only when they hold the same type, so a range read as the INTEGER 437
    // differs from the 437.0 that shotCells writes. Turning whole numbers in the REAL columns into
    // doubles lets the two rows be compared; the row is taken by value and the caller's stays as
    // it was.
    const auto normalised = [](std::vector<Cell> cells, std::initializer_list<int> realColumns) {
        for (const int column : realColumns) {
            if (const auto* whole = std::get_if<std::int64_t>(&cells[column])) {
                cells[column] = static_cast<double>(*whole);
            }
        }
        return cells;
    };
    // Counts the shot rows taken. Without it the test would also pass if checkShotRow refused
    // every row, as the comparison would never run.
    int taken = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<Cell> shot = good;
        std::vector<Cell> run = goodRun;
        std::vector<Cell> problem = goodProblem;
        // One to three changes in each row, and the same cell may be picked twice. Few changes
        // leave a fair chance that a row stays good and reaches the comparison.
        for (int changes = 1 + static_cast<int>(engine() % 3); changes > 0; --changes) {
            Cell& a = shot[engine() % shot.size()];
            a = randomCell(a);
            Cell& b = run[engine() % run.size()];
            b = randomCell(b);
            Cell& c = problem[engine() % problem.size()];
            c = randomCell(c);
        }
        if (const Checked<ShotRecord> checked = checkShotRow(shot)) {
            ++taken;
            // Cells 4, 5 and 6 are the true range, wind speed and wind direction. A NaN wrongly
            // taken would fail here too, since it does not equal itself.
            ASSERT_EQ(shotCells(*checked.value), normalised(shot, {4, 5, 6}));
        } else {
            ASSERT_FALSE(checked.fault.empty());
        }
        if (const Checked<CourseRunRecord> checked = checkRunRow(run)) {
            // Compared without normalising: a run or problem row that is taken must give back each
            // cell in the very type it came in.
            ASSERT_EQ(runCells(*checked.value), run);
        }
        if (const Checked<ProblemRow> checked = checkProblemRow(problem)) {
            ASSERT_EQ(problemCells(checked.value->run, checked.value->problem), problem);
        }
    }
    EXPECT_GT(taken, 0);  // some changes keep a row good
}

// A run with every part filled in: a code, an end 90 seconds after the start and the outcome that
// an end requires. The cases below each spoil one cell of it.
CourseRunRecord goodRun() {
    CourseRunRecord run;
    run.id = 3;
    run.session = 2;
    run.shooter = 4;
    run.simulator = 2;
    run.courseName = "Evening drill";
    run.courseCode = "QC1-0K3M9QA-020-070-T0060-7";
    run.problems = 20;
    run.started = timeOf(1700000000000);
    run.ended = timeOf(1700000090000);
    run.outcome = RunOutcome::Stopped;
    return run;
}

TEST(RowCheck, CourseRunsComeBackAsWritten) {
    CourseRunRecord listed = goodRun();
    listed.courseCode.clear();  // a listed course has no code
    CourseRunRecord unended = goodRun();
    // The end and the outcome have to change together, because the check takes an end time only
    // with an outcome and the reverse.
    unended.ended.reset();
    unended.outcome = RunOutcome::Unended;
    for (const CourseRunRecord& run : {goodRun(), listed, unended}) {
        const std::vector<Cell> cells = runCells(run);
        const Checked<CourseRunRecord> checked = checkRunRow(cells);
        ASSERT_TRUE(checked) << checked.fault;
        EXPECT_EQ(*checked.value, run);
    }
    // No code is written as NULL, not as empty text, which the check refuses in the cases below.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(runCells(listed)[4]));
}

// The end time case is one millisecond before the start that goodRun gives, 1700000000000. An end
// without an outcome is a fault between two cells, so its text names neither column.
const CellCase kRunCases[] = {
    {"name empty", 3, std::string(), "column 4 (course name)"},
    {"name too long", 3, std::string(81, 'x'), "column 4 (course name)"},
    {"name with a line break", 3, std::string("a\nb"), "column 4 (course name)"},
    {"code empty", 4, std::string(), "column 5 (course code)"},
    {"code too long", 4, std::string(65, 'Q'), "column 5 (course code)"},
    {"no problems", 5, std::int64_t{0}, "column 6 (problems)"},
    {"101 problems", 5, std::int64_t{101}, "column 6 (problems)"},
    {"ended before it started", 7, std::int64_t{1699999999999}, "column 8 (ended)"},
    {"ended without an outcome", 8, std::monostate{}, "a run has an end time exactly when"},
    {"outcome unknown", 8, std::string("abandoned"), "column 9 (outcome)"},
    {"no shooter", 9, std::monostate{}, "column 10 (shooter): NULL is not a whole number"},
    {"shooter 0", 9, std::int64_t{0}, "column 10 (shooter)"},
};

TEST(RowCheck, ACellOutOfItsTypeOrBoundsRefusesTheRunRow) {
    for (const CellCase& c : kRunCases) {
        SCOPED_TRACE(c.what);
        std::vector<Cell> cells = runCells(goodRun());
        cells[c.column] = c.cell;
        const Checked<CourseRunRecord> checked = checkRunRow(cells);
        EXPECT_FALSE(checked);
        EXPECT_EQ(checked.fault.rfind(c.fault, 0), 0u) << checked.fault;
    }
    // The other half of the rule on ends: the table takes the outcome away and leaves the end,
    // this row loses the end and keeps its outcome.
    std::vector<Cell> outcomeOnly = runCells(goodRun());
    outcomeOnly[7] = std::monostate{};
    EXPECT_FALSE(checkRunRow(outcomeOnly));
}

// A problem answered in time, so it has both a hit and an impact. Its index of 4 counts from 0,
// which makes it the last of a course of five problems; the test of records before writing relies
// on that.
ProblemRecord goodProblem() {
    ProblemRecord problem;
    problem.index = 4;
    problem.result.problem = {620, 12, 270, TargetPicture::Hostage, 30};
    problem.result.hit = true;
    problem.result.estimate = 600;
    problem.result.impact = Point{-3, 8};
    problem.result.timeTaken = std::chrono::milliseconds(12345);
    problem.shot = 77;
    return problem;
}

// The second problem is the opposite kind: time ran out, so it has no impact and no hit. The run's
// id is not part of the record but is handed to problemCells, and must come back beside the
// problem.
TEST(RowCheck, ProblemsComeBackAsWritten) {
    ProblemRecord outOfTime;
    outOfTime.index = 0;
    outOfTime.result.problem = {900, 20, 45, TargetPicture::SoldierKneeling, 10};
    outOfTime.result.outOfTime = true;
    outOfTime.result.timeTaken = std::chrono::seconds(10);
    for (const ProblemRecord& problem : {goodProblem(), outOfTime}) {
        const std::vector<Cell> cells = problemCells(5, problem);
        const Checked<ProblemRow> checked = checkProblemRow(cells);
        ASSERT_TRUE(checked) << checked.fault;
        EXPECT_EQ(checked.value->run, 5);
        EXPECT_EQ(checked.value->problem, problem);
    }
}

// In the case of a problem both out of time and hit, cell 9 is set but the fault names column 9,
// which is cell 8, the hit that may not stand beside it. Clearing only the impact's dx leaves half
// an impact, which is reported as a missing number.
const CellCase kProblemCases[] = {
    {"index 100", 1, std::int64_t{100}, "column 2 (index)"},
    {"range 1001", 2, std::int64_t{1001}, "column 3 (true range)"},
    {"range as a fraction", 2, 620.5, "column 3 (true range)"},
    {"direction 360", 4, std::int64_t{360}, "column 5 (wind direction)"},
    {"time limit 0", 6, std::int64_t{0}, "column 7 (time limit)"},
    {"out of time and hit", 9, std::int64_t{1}, "column 9 (hit): 1 but the time ran out first"},
    {"no impact", 10, std::monostate{}, "column 11 (impact dx): NULL is not a whole number"},
    {"time taken negative", 12, std::int64_t{-1}, "column 13 (time taken)"},
    {"shot 0", 13, std::int64_t{0}, "column 14 (shot)"},
};

TEST(RowCheck, ACellOutOfItsTypeOrBoundsRefusesTheProblemRow) {
    for (const CellCase& c : kProblemCases) {
        SCOPED_TRACE(c.what);
        std::vector<Cell> cells = problemCells(5, goodProblem());
        cells[c.column] = c.cell;
        const Checked<ProblemRow> checked = checkProblemRow(cells);
        EXPECT_FALSE(checked);
        EXPECT_EQ(checked.fault.rfind(c.fault, 0), 0u) << checked.fault;
    }
    // The third verdict, and the wind call's cells all or none.
    ProblemRecord hostage = goodProblem();
    hostage.result.problem.picture = TargetPicture::Hostage;
    // The hit has to go before the hostage hit is set, since a problem with both is refused, as
    // the row with cell 8 put back to 1 shows.
    hostage.result.hit = false;
    hostage.result.hostageHit = true;
    hostage.result.windCall = courses::WindCallResult{12, 3, -7, false};
    const Checked<ProblemRow> taken = checkProblemRow(problemCells(5, hostage));
    ASSERT_TRUE(taken) << taken.fault;
    EXPECT_EQ(taken.value->problem, hostage);
    std::vector<Cell> alsoHit = problemCells(5, hostage);
    alsoHit[8] = std::int64_t{1};
    EXPECT_EQ(checkProblemRow(alsoHit).fault.rfind("column 15 (hostage hit): 1 but", 0), 0u);
    std::vector<Cell> halfCall = problemCells(5, hostage);
    // Clears one of the wind call's cells and leaves the others. A problem row keeps four cells
    // for a call, where a shot row has five.
    halfCall[17] = std::monostate{};
    EXPECT_EQ(checkProblemRow(halfCall).fault, "a wind call has all of its four cells or none");
    ProblemRecord kneeling = hostage;
    kneeling.result.problem.picture = TargetPicture::SoldierKneeling;
    EXPECT_EQ(checkProblemRow(problemCells(5, kneeling)).fault,
              "column 15 (hostage hit): 1 but the picture has no hostage");
    // A problem is out of time exactly when it has no impact.
    std::vector<Cell> noImpact = problemCells(5, goodProblem());
    // With both halves of the impact gone the cells agree with each other, so the fault is now
    // that the problem did not run out of time.
    noImpact[10] = noImpact[11] = std::monostate{};
    EXPECT_EQ(checkProblemRow(noImpact).fault,
              "a problem has an impact exactly when its time did not run out");
}

// The same rules applied to records on their way in, so that a row is not written which would be
// refused when read back.
TEST(RowCheck, RecordsAreRefusedBeforeWritingAsRowsAreAfterReading) {
    ShotRecord shot = madeShot(3, timeOf(1700000000000));
    EXPECT_EQ(shotRecordFault(shot), std::nullopt);  // id and session come when written
    // Below the 100 that is the least range a shot row may have.
    shot.fired.range = 50.0;
    EXPECT_NE(shotRecordFault(shot), std::nullopt);

    // The second argument is the number of problems in the course. Index 4 fits a course of five,
    // whose indexes run from 0 to 4, and is one past the end of a course of four.
    EXPECT_EQ(problemRecordFault(goodProblem(), 5), std::nullopt);
    EXPECT_EQ(problemRecordFault(goodProblem(), 4),
              "problem index 4 is past the course's 4 problems");
    CourseRunRecord run = goodRun();
    run.courseName.clear();
    EXPECT_NE(runRecordFault(run), std::nullopt);
}

}  // namespace
