// The rows of the history as cells, and their checks.
#include "history/rowcheck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "courses/coursecode.h"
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

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

constexpr std::array<std::string_view, kShotColumns> kShotNames = {"id",
                                                                   "time",
                                                                   "session",
                                                                   "simulator",
                                                                   "true range",
                                                                   "wind speed",
                                                                   "wind direction",
                                                                   "picture",
                                                                   "zero range",
                                                                   "elevation",
                                                                   "windage",
                                                                   "target x",
                                                                   "target y",
                                                                   "impact dx",
                                                                   "impact dy",
                                                                   "hit",
                                                                   "dial range",
                                                                   "dial dy",
                                                                   "estimate",
                                                                   "solution elevation",
                                                                   "solution windage",
                                                                   "correction elevation",
                                                                   "correction windage",
                                                                   "hostage hit",
                                                                   "wind call speed",
                                                                   "wind call clock",
                                                                   "wind call drift",
                                                                   "wind drift",
                                                                   "wind call clicks",
                                                                   "shooter"};

constexpr std::array<std::string_view, kRunColumns> kRunNames = {
    "id",       "session", "simulator", "course name", "course code",
    "problems", "started", "ended",     "outcome",     "shooter"};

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

// The most windage clicks one call can be off: the scope's whole windage.
constexpr std::int64_t kMostCallClicks = 2 * training::kWindageLimit;

// A number as a fault says it, whatever the locale: 437, 2.5, 1e+300, nan.
std::string number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A cell in a fault's words: 437, 2.5, "text" (its first 40 bytes), NULL, a BLOB.
std::string describe(const Cell& cell) {
    struct Describe {
        std::string operator()(std::monostate) const { return "NULL"; }
        std::string operator()(std::int64_t value) const { return std::to_string(value); }
        std::string operator()(double value) const { return number(value); }
        std::string operator()(const std::string& text) const {
            constexpr std::size_t kShown = 40;
            return "\"" + text.substr(0, kShown) + (text.size() > kShown ? "...\"" : "\"");
        }
        std::string operator()(const Blob& blob) const {
            return "a BLOB of " + std::to_string(blob.bytes.size()) + " bytes";
        }
    };
    return std::visit(Describe{}, cell);
}

// Reads the cells of one row in order of need, keeping the first fault; a
// value asked for after a fault is a harmless default, and the row is refused.
class RowReader {
public:
    RowReader(std::span<const Cell> cells, std::span<const std::string_view> names)
        : m_cells(cells), m_names(names) {
        if (cells.size() != names.size()) {
            m_fault = "the row has " + std::to_string(cells.size()) + " columns, not " +
                      std::to_string(names.size());
        }
    }

    bool ok() const { return m_fault.empty(); }
    const std::string& fault() const { return m_fault; }

    bool isNull(int column) const {
        return ok() && std::holds_alternative<std::monostate>(m_cells[column]);
    }

    std::int64_t integer(int column, std::int64_t low, std::int64_t high) {
        if (!ok()) return 0;
        const auto* value = std::get_if<std::int64_t>(&m_cells[column]);
        if (!value) {
            refuse(column, "is not a whole number");
            return 0;
        }
        if (*value < low || *value > high) {
            refuse(column, "is out of bounds (" + std::to_string(low) + " to " +
                               std::to_string(high) + ")");
            return 0;
        }
        return *value;
    }

    std::optional<std::int64_t> nullableInteger(int column, std::int64_t low, std::int64_t high) {
        if (isNull(column)) return std::nullopt;
        const std::int64_t value = integer(column, low, high);
        return ok() ? std::optional(value) : std::nullopt;
    }

    std::int32_t int32(int column) {
        return static_cast<std::int32_t>(integer(column, kInt32Min, kInt32Max));
    }

    bool flag(int column) { return integer(column, 0, 1) == 1; }

    // A number from `low` to `high`, `high` itself left out when
    // `highIncluded` is false. SQLite gives a whole number in a REAL
    // column back as an INTEGER when a hand edit stored it so.
    double real(int column, double low, double high, bool highIncluded = true) {
        if (!ok()) return 0.0;
        double value = 0.0;
        if (const auto* number = std::get_if<double>(&m_cells[column])) {
            value = *number;
        } else if (const auto* whole = std::get_if<std::int64_t>(&m_cells[column])) {
            value = static_cast<double>(*whole);
        } else {
            refuse(column, "is not a number");
            return 0.0;
        }
        // NaN fails both comparisons, so it is refused here too.
        if (!(value >= low && (highIncluded ? value <= high : value < high))) {
            refuse(column, "is out of bounds (" + number(low) +
                               (highIncluded ? " to " : " up to ") + number(high) + ")");
            return 0.0;
        }
        return value;
    }

    std::string text(int column) {
        if (!ok()) return {};
        const auto* value = std::get_if<std::string>(&m_cells[column]);
        if (!value) {
            refuse(column, "is not text");
            return {};
        }
        return *value;
    }

    TargetPicture picture(int column) {
        const std::string name = text(column);
        if (!ok()) return TargetPicture::SoldierStanding;
        const std::optional<TargetPicture> picture = courses::pictureFromName(name);
        if (!picture) {
            refuse(column, "is not a picture");
            return TargetPicture::SoldierStanding;
        }
        return *picture;
    }

    Time time(int column) {
        return Time(std::chrono::milliseconds(integer(column, bounds::kMinTime, bounds::kMaxTime)));
    }

    // A fault of the row that is no one cell's, or a cell's that its own
    // bounds do not catch.
    void refuseRow(std::string why) {
        if (ok()) m_fault = std::move(why);
    }
    void refuse(int column, const std::string& why) {
        if (!ok()) return;
        m_fault = "column " + std::to_string(column + 1) + " (" + std::string(m_names[column]) +
                  "): " + describe(m_cells[column]) + " " + why;
    }

private:
    std::span<const Cell> m_cells;
    std::span<const std::string_view> m_names;
    std::string m_fault;
};

template <typename T>
Checked<T> finish(const RowReader& row, T value) {
    if (!row.ok()) return {std::nullopt, row.fault()};
    return {std::move(value), {}};
}

Cell nullable(const std::optional<std::int32_t>& value) {
    if (!value) return std::monostate{};
    return std::int64_t{*value};
}

Cell timeCell(Time time) { return std::int64_t{time.time_since_epoch().count()}; }

Cell pictureCell(TargetPicture picture) { return std::string(courses::pictureName(picture)); }

std::string_view outcomeName(RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Finished: return "finished";
    case RunOutcome::Stopped: return "stopped";
    case RunOutcome::Unended: break;
    }
    return "";
}

}  // namespace

std::vector<Cell> shotCells(const ShotRecord& shot) {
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

Checked<ShotRecord> checkShotRow(std::span<const Cell> cells) {
    RowReader row(cells, kShotNames);
    ShotRecord shot;
    training::FiredShot& fired = shot.fired;
    shot.id = row.integer(0, 1, kInt64Max);
    shot.time = row.time(1);
    shot.session = row.integer(2, 1, kInt64Max);
    shot.simulator = static_cast<std::int32_t>(row.integer(3, 1, bounds::kMaxSimulator));
    fired.range = row.real(4, bounds::kMinRange, bounds::kMaxRange);
    fired.settings.windSpeed = row.real(5, 0.0, bounds::kMaxWindSpeed);
    fired.settings.windDirection = row.real(6, 0.0, bounds::kWindDirectionEnd, false);
    shot.picture = row.picture(7);
    fired.settings.zeroRange = static_cast<std::int32_t>(row.integer(8, 100, 1000));
    if (fired.settings.zeroRange % 100 != 0) row.refuse(8, "is not a whole hundred metres");
    fired.settings.elevation = static_cast<std::int32_t>(
        row.integer(9, -training::kElevationLimit, training::kElevationLimit));
    fired.settings.windage = static_cast<std::int32_t>(
        row.integer(10, -training::kWindageLimit, training::kWindageLimit));
    fired.targetX = row.int32(11);
    fired.targetY = row.int32(12);
    shot.impact = {row.int32(13), row.int32(14)};
    fired.hit = row.flag(15);
    shot.dialFit.range = static_cast<std::int32_t>(row.integer(16, 100, 1000));
    shot.dialFit.dy = row.int32(17);
    if (const auto estimate = row.nullableInteger(18, bounds::kMinEstimate, bounds::kMaxEstimate)) {
        shot.estimate = static_cast<std::int32_t>(*estimate);
    }
    shot.solution.elevation = static_cast<std::int32_t>(
        row.integer(19, -training::kElevationLimit, training::kElevationLimit));
    shot.solution.windage = static_cast<std::int32_t>(
        row.integer(20, -training::kWindageLimit, training::kWindageLimit));
    shot.correction = {row.int32(21), row.int32(22)};
    if (row.ok() &&
        shot.correction.elevation != shot.solution.elevation - fired.settings.elevation) {
        row.refuse(21, "is not the solution's elevation less the elevation fired with");
    }
    if (row.ok() && shot.correction.windage != shot.solution.windage - fired.settings.windage) {
        row.refuse(22, "is not the solution's windage less the windage fired with");
    }
    fired.hostageHit = row.flag(23);
    if (row.ok() && fired.hostageHit && fired.hit) row.refuse(23, "but the shot counts as a hit");
    if (row.ok() && fired.hostageHit && shot.picture != TargetPicture::Hostage) {
        row.refuse(23, "but the picture has no hostage");
    }
    const bool called = !row.isNull(24);
    for (int column = 25; column <= 28; ++column) {
        if (row.ok() && row.isNull(column) == called) {
            row.refuseRow("a wind call has all of its five cells or none");
        }
    }
    if (row.ok() && called) {
        const training::WindCall call{
            static_cast<std::int32_t>(
                row.integer(24, training::kCalmestCall, training::kStrongestCall)),
            static_cast<std::int32_t>(row.integer(25, training::kFirstHour, training::kLastHour))};
        const std::int32_t calledDrift = row.int32(26);
        const std::int32_t windDrift = row.int32(27);
        const auto clicks = static_cast<std::int32_t>(row.integer(28, 0, kMostCallClicks));
        if (row.ok()) {
            // The score is the model's for the call and the shot's wind.
            const training::WindCallScore score =
                training::scoreWindCall(call, fired.settings, fired.range);
            if (calledDrift != score.calledDrift) {
                row.refuse(26, "is not the called wind's drift at the range");
            } else if (windDrift != score.windDrift) {
                row.refuse(27, "is not the wind's drift at the range");
            } else if (clicks != score.clicks) {
                row.refuse(28, "is not the clicks between the call's and the wind's");
            }
            shot.windCall = score;
        }
    }
    shot.shooter = row.integer(29, 1, kInt64Max);
    return finish(row, shot);
}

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

Checked<CourseRunRecord> checkRunRow(std::span<const Cell> cells) {
    RowReader row(cells, kRunNames);
    CourseRunRecord run;
    run.id = row.integer(0, 1, kInt64Max);
    run.session = row.integer(1, 1, kInt64Max);
    run.simulator = static_cast<std::int32_t>(row.integer(2, 1, bounds::kMaxSimulator));
    run.courseName = row.text(3);
    if (row.ok()) {
        if (const auto fault = courses::courseNameFault(run.courseName)) row.refuse(3, *fault);
    }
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
        if (row.ok() && *run.ended < run.started) row.refuse(7, "is before the run started");
    }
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
    if (row.ok() && run.ended.has_value() != (run.outcome != RunOutcome::Unended)) {
        row.refuseRow("a run has an end time exactly when it has an outcome");
    }
    run.shooter = row.integer(9, 1, kInt64Max);
    return finish(row, run);
}

std::vector<Cell> problemCells(std::int64_t run, const ProblemRecord& problem) {
    const courses::ProblemResult& result = problem.result;
    const courses::Problem& asked = result.problem;
    const std::optional<courses::WindCallResult>& call = result.windCall;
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

Checked<ProblemRow> checkProblemRow(std::span<const Cell> cells) {
    RowReader row(cells, kProblemNames);
    ProblemRow checked;
    checked.run = row.integer(0, 1, kInt64Max);
    ProblemRecord& problem = checked.problem;
    courses::ProblemResult& result = problem.result;
    courses::Problem& asked = result.problem;
    problem.index = static_cast<std::int32_t>(row.integer(1, 0, kMaxProblems - 1));
    asked.range = static_cast<int>(row.integer(2, kMinRange, kMaxRange));
    asked.windSpeed = static_cast<int>(row.integer(3, kMinWindSpeed, kMaxWindSpeed));
    asked.windDirection = static_cast<int>(row.integer(4, kMinWindDirection, kMaxWindDirection));
    asked.picture = row.picture(5);
    if (const auto limit = row.nullableInteger(6, kMinTimeLimit, kMaxTimeLimit)) {
        asked.timeLimitSeconds = static_cast<int>(*limit);
    }
    if (const auto estimate = row.nullableInteger(7, bounds::kMinEstimate, bounds::kMaxEstimate)) {
        result.estimate = static_cast<int>(*estimate);
    }
    result.hit = row.flag(8);
    result.outOfTime = row.flag(9);
    if (row.ok() && result.outOfTime && result.hit) row.refuse(8, "but the time ran out first");
    if (!row.isNull(10) || !row.isNull(11)) {
        result.impact = Point{row.int32(10), row.int32(11)};
    }
    if (row.ok() && result.impact.has_value() == result.outOfTime) {
        row.refuseRow("a problem has an impact exactly when its time did not run out");
    }
    result.timeTaken = std::chrono::milliseconds(row.integer(12, 0, bounds::kMaxTimeTaken));
    if (const auto shot = row.nullableInteger(13, 1, kInt64Max)) problem.shot = *shot;
    result.hostageHit = row.flag(14);
    if (row.ok() && result.hostageHit && (result.hit || result.outOfTime)) {
        row.refuse(14, "but the problem counts as a hit or ran out of time");
    }
    if (row.ok() && result.hostageHit && asked.picture != TargetPicture::Hostage) {
        row.refuse(14, "but the picture has no hostage");
    }
    const bool called = !row.isNull(15);
    for (int column = 16; column <= 18; ++column) {
        if (row.ok() && row.isNull(column) == called) {
            row.refuseRow("a wind call has all of its four cells or none");
        }
    }
    if (row.ok() && called) {
        courses::WindCallResult call;
        call.speed =
            static_cast<int>(row.integer(15, training::kCalmestCall, training::kStrongestCall));
        call.clock = static_cast<int>(row.integer(16, training::kFirstHour, training::kLastHour));
        call.driftError = row.int32(17);
        call.valueRight = row.flag(18);
        if (row.ok() && result.outOfTime) row.refuse(15, "but the time ran out before the shot");
        result.windCall = call;
    }
    return finish(row, checked);
}

std::optional<std::string> shotRecordFault(const ShotRecord& shot) {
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
    if (problem.index >= problems) {
        return "problem index " + std::to_string(problem.index) + " is past the course's " +
               std::to_string(problems) + " problems";
    }
    return std::nullopt;
}

}  // namespace history
