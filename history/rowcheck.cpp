// The rows of the history as cells, and their checks.
#include "history/rowcheck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "courses/coursecode.h"
#include "history/rowreader.h"
#include "training/windcall.h"

namespace history {

namespace {

using courses::courselimits::kMaxProblems;
using courses::courselimits::kMaxRange;
using courses::courselimits::kMaxTimeLimit;
using courses::courselimits::kMaxWindDirection;
using courses::courselimits::kMaxWindSpeed;
using courses::courselimits::kMinProblems;
using courses::courselimits::kMinRange;
using courses::courselimits::kMinTimeLimit;
using courses::courselimits::kMinWindDirection;
using courses::courselimits::kMinWindSpeed;

using rows::CellSpan;
using rows::kInt32Max;
using rows::kInt32Min;
using rows::kInt64Max;
using RowReader = rows::RowReader<CellSpan>;

// The names go by position: entry n names the cell that runCells writes at n and checkRunRow reads
// as column n. A new column has to be added at the same place in all three. An initializer with
// too few names still compiles and leaves the last ones empty.
constexpr std::array<std::string_view, kRunColumns> kRunNames = {
    "id",       "session", "simulator", "course name", "course code",
    "problems", "started", "ended",     "outcome",     "shooter"};

// In the order of problemCells and of the column numbers in checkProblemRow, from "run" at 0 to
// "wind call value right" at 18. The four wind call cells, 15 to 18, stand or fall together.
constexpr std::array<std::string_view, kProblemColumns> kProblemNames = {"run",
                                                                         "index",
                                                                         "true range",
                                                                         "wind speed",
                                                                         "wind direction",
                                                                         "picture",
                                                                         "time limit",
                                                                         "estimate",
                                                                         "hit",
                                                                         "out of time",
                                                                         "impact dx",
                                                                         "impact dy",
                                                                         "time taken",
                                                                         "shot",
                                                                         "hostage hit",
                                                                         "wind call speed",
                                                                         "wind call clock",
                                                                         "wind call drift error",
                                                                         "wind call value right"};

// An empty value becomes NULL, never a number that stands for none, and a present one is widened
// to the 64-bit integer a Cell holds.
Cell nullable(const std::optional<std::int32_t>& value) {
    if (!value) return std::monostate{};
    return std::int64_t{*value};
}

// The bare count of milliseconds, as Time is defined in milliseconds.
Cell timeCell(Time time) { return std::int64_t{time.time_since_epoch().count()}; }

// The picture is stored by name, so the numeric values of the enum do not matter to the stored
// rows.
Cell pictureCell(TargetPicture picture) { return std::string(courses::pictureName(picture)); }

// One spelling for both ways: runCells writes these names and checkRunRow compares with them, so
// changing one makes rows already stored under the old name fail their check. Unended has no name;
// runCells writes NULL for it and does not store the empty string.
std::string_view outcomeName(RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Finished: return "finished";
    case RunOutcome::Stopped: return "stopped";
    case RunOutcome::Unended: break;
    }
    return "";
}

}  // namespace

namespace rows {

// A number as a fault says it, whatever the locale: 437, 2.5, 1e+300, nan.
std::string number(double value) {
    char text[32];
    // to_chars writes the shortest text that reads back as the same double, at most 24 characters,
    // so 32 are enough and the error code is not looked at. It adds no terminating zero, hence the
    // string is built from both ends.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A cell in a fault's words: 437, 2.5, "text" (its first 40 bytes), NULL, a BLOB.
std::string describe(const Cell& cell) {
    // std::visit picks the overload by the type the cell holds, which keeps the integer 437 and
    // the text "437" apart: the text comes out in quotes.
    struct Describe {
        std::string operator()(std::monostate) const { return "NULL"; }
        std::string operator()(std::int64_t value) const { return std::to_string(value); }
        std::string operator()(double value) const { return number(value); }
        std::string operator()(const std::string& text) const {
            constexpr std::size_t kShown = 40;
            // The dots mark a cut: a text of 40 bytes is shown whole, one of 41 loses its last
            // byte and gets them inside the closing quote.
            return "\"" + text.substr(0, kShown) + (text.size() > kShown ? "...\"" : "\"");
        }
        std::string operator()(const Blob& blob) const {
            return "a BLOB of " + std::to_string(blob.bytes.size()) + " bytes";
        }
    };
    return std::visit(Describe{}, cell);
}

}  // namespace rows

std::vector<Cell> shotCells(const ShotRecord& shot) {
    // The position of a cell in this list is its column, and checkShotRow hands the same order to
    // rows::checkShotCells, so a cell added or moved here must be matched there. Flags are stored
    // as 0 or 1. The five wind call cells hang on the one optional and are all numbers or all
    // NULL; the Cell{} in their second arm is the variant's first alternative, NULL.
    const training::FiredShot& fired = shot.fired;
    const std::optional<training::WindCallScore>& call = shot.windCall;
    return {shot.id,
            timeCell(shot.time),
            shot.session,
            std::int64_t{shot.simulator},
            fired.range,
            fired.settings.windSpeed,
            fired.settings.windDirection,
            pictureCell(shot.picture),
            std::int64_t{fired.settings.zeroRange},
            std::int64_t{fired.settings.elevation},
            std::int64_t{fired.settings.windage},
            std::int64_t{fired.targetX},
            std::int64_t{fired.targetY},
            std::int64_t{shot.impact.dx},
            std::int64_t{shot.impact.dy},
            std::int64_t{fired.hit ? 1 : 0},
            std::int64_t{shot.dialFit.range},
            std::int64_t{shot.dialFit.dy},
            nullable(shot.estimate),
            std::int64_t{shot.solution.elevation},
            std::int64_t{shot.solution.windage},
            std::int64_t{shot.correction.elevation},
            std::int64_t{shot.correction.windage},
            std::int64_t{fired.hostageHit ? 1 : 0},
            call ? Cell{std::int64_t{call->call.speed}} : Cell{},
            call ? Cell{std::int64_t{call->call.clock}} : Cell{},
            call ? Cell{std::int64_t{call->calledDrift}} : Cell{},
            call ? Cell{std::int64_t{call->windDrift}} : Cell{},
            call ? Cell{std::int64_t{call->clicks}} : Cell{},
            shot.shooter};
}

// The shot's rules are in rows::checkShotCells; this only wraps the cells as the source it reads
// from.
Checked<ShotRecord> checkShotRow(std::span<const Cell> cells) {
    return rows::checkShotCells(CellSpan(cells));
}

// What a run may lack becomes NULL: the course code of a listed course, the end time and the
// outcome. checkRunRow refuses an empty text for the code or the outcome, so these must not be
// written as "". The run's results are not among the cells; they go through problemCells one by
// one.
std::vector<Cell> runCells(const CourseRunRecord& run) {
    return {
        run.id,
        run.session,
        std::int64_t{run.simulator},
        run.courseName,
        run.courseCode.empty() ? Cell{} : Cell{run.courseCode},
        std::int64_t{run.problems},
        timeCell(run.started),
        run.ended ? timeCell(*run.ended) : Cell{},
        run.outcome == RunOutcome::Unended ? Cell{} : Cell{std::string(outcomeName(run.outcome))},
        run.shooter};
}

// Reads the cells by column number, in the order runCells writes them, and lets the RowReader
// gather what is wrong; finish() turns the reader and the record into the result. Rules that weigh
// a value just read ask row.ok() first, so they are not applied to a value from a cell that was
// refused.
Checked<CourseRunRecord> checkRunRow(std::span<const Cell> cells) {
    const CellSpan source(cells);
    RowReader row(source, kRunNames);
    CourseRunRecord run;
    run.id = row.integer(0, 1, kInt64Max);
    run.session = row.integer(1, 1, kInt64Max);
    // The bounds come before the cast: a number within 1 to kMaxSimulator is what makes narrowing
    // to 32 bits lose nothing. The other casts in these checks rest on their bounds in the same
    // way.
    run.simulator = static_cast<std::int32_t>(row.integer(2, 1, bounds::kMaxSimulator));
    run.courseName = row.text(3);
    if (row.ok()) {
        if (const auto fault = courses::courseNameFault(run.courseName)) row.refuse(3, *fault);
    }
    // NULL leaves the code empty, which means a listed course. An empty text is refused below, so
    // that this case has a single form in the rows. The code is checked for its length here, not
    // decoded.
    if (!row.isNull(4)) {
        run.courseCode = row.text(4);
        if (row.ok() &&
            (run.courseCode.empty() || run.courseCode.size() > courses::kCourseCodeMaxInput)) {
            row.refuse(4, "is not a course code's length");
        }
    }
    run.problems = static_cast<std::int32_t>(row.integer(5, kMinProblems, kMaxProblems));
    run.started = row.time(6);
    if (!row.isNull(7)) {
        run.ended = row.time(7);
        // A run may end in the same millisecond it started; just an earlier end is refused.
        if (row.ok() && *run.ended < run.started) row.refuse(7, "is before the run started");
    }
    // NULL keeps the default, Unended. A text must match one of the two names exactly, so
    // "Finished" with a capital is refused.
    if (!row.isNull(8)) {
        const std::string outcome = row.text(8);
        if (outcome == outcomeName(RunOutcome::Finished)) {
            run.outcome = RunOutcome::Finished;
        } else if (outcome == outcomeName(RunOutcome::Stopped)) {
            run.outcome = RunOutcome::Stopped;
        } else {
            row.refuse(8, "is not an outcome");
        }
    }
    // Compares two yes-or-no answers: has an end, and has an outcome. An end time with a NULL
    // outcome gives true != false and is refused, as is "stopped" without an end; both or neither
    // pass.
    if (row.ok() && run.ended.has_value() != (run.outcome != RunOutcome::Unended)) {
        row.refuseRow("a run has an end time exactly when it has an outcome");
    }
    // From 1, so the 0 that stands for the history's first shooter when writing is not accepted in
    // a row. runRecordFault raises it before it comes here.
    run.shooter = row.integer(9, 1, kInt64Max);
    return finish(row, run);
}

// The run's number is passed in because a ProblemRecord does not hold it.
std::vector<Cell> problemCells(std::int64_t run, const ProblemRecord& problem) {
    const courses::ProblemResult& result = problem.result;
    const courses::Problem& asked = result.problem;
    const std::optional<courses::WindCallResult>& call = result.windCall;
    // Takes the axis as a member pointer so that dx and dy ask the same optional: both are numbers
    // or both NULL, as checkProblemRow expects.
    const auto impactCell = [&](std::int32_t Point::*axis) {
        return result.impact ? Cell{std::int64_t{(*result.impact).*axis}} : Cell{};
    };
    return {run,
            std::int64_t{problem.index},
            std::int64_t{asked.range},
            std::int64_t{asked.windSpeed},
            std::int64_t{asked.windDirection},
            pictureCell(asked.picture),
            nullable(asked.timeLimitSeconds),
            nullable(result.estimate),
            std::int64_t{result.hit ? 1 : 0},
            std::int64_t{result.outOfTime ? 1 : 0},
            impactCell(&Point::x),
            impactCell(&Point::y),
            std::int64_t{result.timeTaken.count()},
            problem.shot ? Cell{*problem.shot} : Cell{},
            std::int64_t{result.hostageHit ? 1 : 0},
            call ? Cell{std::int64_t{call->speed}} : Cell{},
            call ? Cell{std::int64_t{call->clock}} : Cell{},
            call ? Cell{std::int64_t{call->driftError}} : Cell{},
            call ? Cell{std::int64_t{call->valueRight ? 1 : 0}} : Cell{}};
}

// Undoes problemCells column by column, then checks the rules between cells: hit, hostage hit,
// running out of time, impact and wind call limit one another. A rule stands after the reads of
// the cells it needs, so the order of the steps matters.
Checked<ProblemRow> checkProblemRow(std::span<const Cell> cells) {
    const CellSpan source(cells);
    RowReader row(source, kProblemNames);
    ProblemRow checked;
    checked.run = row.integer(0, 1, kInt64Max);
    ProblemRecord& problem = checked.problem;
    courses::ProblemResult& result = problem.result;
    courses::Problem& asked = result.problem;
    // A single row does not tell how many problems its course has, so the index is held to the
    // largest course here; problemRecordFault compares it with the real count.
    problem.index = static_cast<std::int32_t>(row.integer(1, 0, kMaxProblems - 1));
    asked.range = static_cast<int>(row.integer(2, kMinRange, kMaxRange));
    asked.windSpeed = static_cast<int>(row.integer(3, kMinWindSpeed, kMaxWindSpeed));
    asked.windDirection = static_cast<int>(row.integer(4, kMinWindDirection, kMaxWindDirection));
    asked.picture = row.picture(5);
    // NULL means no limit and leaves the field empty; the estimate below works the same way.
    if (const auto limit = row.nullableInteger(6, kMinTimeLimit, kMaxTimeLimit)) {
        asked.timeLimitSeconds = static_cast<int>(*limit);
    }
    if (const auto estimate = row.nullableInteger(7, bounds::kMinEstimate, bounds::kMaxEstimate)) {
        result.estimate = static_cast<int>(*estimate);
    }
    result.hit = row.flag(8);
    result.outOfTime = row.flag(9);
    if (row.ok() && result.outOfTime && result.hit) row.refuse(8, "but the time ran out first");
    // Joined by "or", so a row with one axis NULL is still read as an impact and its NULL goes to
    // int32(), instead of passing for a problem without one.
    if (!row.isNull(10) || !row.isNull(11)) {
        result.impact = Point{row.int32(10), row.int32(11)};
    }
    // Equal answers are the wrong ones here: an impact although the time ran out (true, true), or
    // no impact although it did not (false, false). A shot in time has an impact whether it hit or
    // missed.
    if (row.ok() && result.impact.has_value() == result.outOfTime) {
        row.refuseRow("a problem has an impact exactly when its time did not run out");
    }
    result.timeTaken = std::chrono::milliseconds(row.integer(12, 0, bounds::kMaxTimeTaken));
    if (const auto shot = row.nullableInteger(13, 1, kInt64Max)) problem.shot = *shot;
    result.hostageHit = row.flag(14);
    // A problem ends in at most one of three ways: hit, hostage hit or out of time. With none of
    // the flags set it was a miss. The pair of hit and out of time is refused further up.
    if (row.ok() && result.hostageHit && (result.hit || result.outOfTime)) {
        row.refuse(14, "but the problem counts as a hit or ran out of time");
    }
    if (row.ok() && result.hostageHit && asked.picture != TargetPicture::Hostage) {
        row.refuse(14, "but the picture has no hostage");
    }
    // The speed cell decides whether there is a call, and the other three must agree with it. With
    // a speed but a NULL clock, `called` is true and isNull(16) is true, so the row is refused;
    // with a NULL speed and a clock of 3 both are false, and it is refused too.
    const bool called = !row.isNull(15);
    for (int column = 16; column <= 18; ++column) {
        if (row.ok() && row.isNull(column) == called) {
            row.refuseRow("a wind call has all of its four cells or none");
        }
    }
    // Past the loop, row.ok() means that the four cells are all there, so none of these reads
    // meets a NULL.
    if (row.ok() && called) {
        courses::WindCallResult call;
        call.speed =
            static_cast<int>(row.integer(15, training::kCalmestCall, training::kStrongestCall));
        call.clock = static_cast<int>(row.integer(16, training::kFirstHour, training::kLastHour));
        call.driftError = row.int32(17);
        call.valueRight = row.flag(18);
        // A call belongs to a shot, so a problem without one cannot have it.
        if (row.ok() && result.outOfTime) row.refuse(15, "but the time ran out before the shot");
        result.windCall = call;
    }
    return finish(row, checked);
}

std::optional<std::string> shotRecordFault(const ShotRecord& shot) {
    // Runs a record through the cells and the check of a stored row, so that writing and reading
    // keep to one set of rules. A record not yet written has 0 for its numbers, which the row
    // check would refuse; on this copy they are raised to 1, while a number like 42 stays. The
    // caller's record is not changed.
    ShotRecord numbered = shot;
    numbered.id = std::max<std::int64_t>(numbered.id, 1);
    numbered.session = std::max<std::int64_t>(numbered.session, 1);
    numbered.shooter = std::max<std::int64_t>(numbered.shooter, 1);
    const std::vector<Cell> cells = shotCells(numbered);
    Checked<ShotRecord> checked = checkShotRow(cells);
    if (!checked) return checked.fault;
    return std::nullopt;
}

std::optional<std::string> runRecordFault(const CourseRunRecord& run) {
    // The same way round as shotRecordFault, with the numbers a new run lacks raised to 1 on a
    // copy. The results are not looked at; problemRecordFault checks them one at a time, with the
    // run's count of problems.
    CourseRunRecord numbered = run;
    numbered.id = std::max<std::int64_t>(numbered.id, 1);
    numbered.session = std::max<std::int64_t>(numbered.session, 1);
    numbered.shooter = std::max<std::int64_t>(numbered.shooter, 1);
    const std::vector<Cell> cells = runCells(numbered);
    Checked<CourseRunRecord> checked = checkRunRow(cells);
    if (!checked) return checked.fault;
    return std::nullopt;
}

std::optional<std::string> problemRecordFault(const ProblemRecord& problem, std::int32_t problems) {
    const std::vector<Cell> cells = problemCells(1, problem);
    Checked<ProblemRow> checked = checkProblemRow(cells);
    if (!checked) return checked.fault;
    // Comes after the row check, which has already refused an index below 0. Indexes count from 0,
    // so in a course of 10 problems 9 is the last and 10 is refused here, though the row by itself
    // passes.
    if (problem.index >= problems) {
        return "problem index " + std::to_string(problem.index) + " is past the course's " +
               std::to_string(problems) + " problems";
    }
    return std::nullopt;
}

}  // namespace history
