#pragma once
// The rows of the history as plain values, and the check every row read
// back passes before anything uses it. SQLite keeps whatever a hand edit or
// another tool puts in a column, so a row is taken only when every cell has
// the type and lies within the bounds of what the program writes; any other
// row is refused with the reason, never half taken. Standard C++ only: the
// checks take plain cells, so a fuzzer can feed them anything.
//
// The cells of each row are in the order of its table's columns
// (docs/history.md): kShotColumns for a shot, kRunColumns for a course run,
// kProblemColumns for a problem of a run (its run's id first).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "history/records.h"

namespace history {

// A BLOB cell: bytes that are not text.
struct Blob {
    std::string bytes;
    friend bool operator==(const Blob&, const Blob&) = default;
};

// One cell as SQLite holds it: NULL, INTEGER, REAL, TEXT (UTF-8) or BLOB.
using Cell = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

// What a check gives: the value, or why the row was refused
// ("column 8 (picture): \"square\" is not a picture").
template <typename T>
struct Checked {
    std::optional<T> value;
    std::string fault;
    explicit operator bool() const { return value.has_value(); }
};

// The bounds of what the program writes.
namespace bounds {
inline constexpr std::int64_t kMinTime = 0;                // 1970-01-01T00:00:00Z, in ms
inline constexpr std::int64_t kMaxTime = 253402300799999;  // 9999-12-31T23:59:59.999Z
inline constexpr std::int64_t kMaxSimulator = 1000000;
inline constexpr double kMinRange = 100.0;  // metres
inline constexpr double kMaxRange = 1000.0;
inline constexpr double kMaxWindSpeed = 40.0;        // MPH
inline constexpr double kWindDirectionEnd = 360.0;   // degrees, 0 up to (not including) 360
inline constexpr std::int32_t kMinEstimate = 1;      // metres
inline constexpr std::int32_t kMaxEstimate = 10000;  // the course run's bound
inline constexpr std::int64_t kMaxTimeTaken = 366LL * 24 * 3600 * 1000;  // ms, a year
}  // namespace bounds

inline constexpr int kShotColumns = 30;
inline constexpr int kRunColumns = 10;
inline constexpr int kProblemColumns = 19;

// The shot as the cells of its row; checkShotRow gives it back.
std::vector<Cell> shotCells(const ShotRecord& shot);
// A shot's row: id, time, session, simulator, true range, wind speed, wind
// direction, picture, zero range, elevation, windage, target x, target y,
// impact dx, impact dy, hit, dial range, dial dy, estimate, solution
// elevation, solution windage, correction elevation, correction windage,
// hostage hit, wind call speed, wind call clock, wind call drift, wind
// drift, wind call clicks, shooter. The solution's clicks must be within
// the scope's bounds and the correction must be the solution less the
// clicks fired with; a hostage hit is no hit and only in the hostage scene;
// the wind call's five cells are all NULL or none, and its drifts and
// clicks are the model's for the call and the shot's wind at its range.
Checked<ShotRecord> checkShotRow(std::span<const Cell> cells);

// A run's row without its results: id, session, simulator, course name,
// course code (NULL for a listed course), problems, started, ended (NULL
// while Unended), outcome ("finished", "stopped"; NULL while Unended),
// shooter.
std::vector<Cell> runCells(const CourseRunRecord& run);
Checked<CourseRunRecord> checkRunRow(std::span<const Cell> cells);

// A problem's row: run, index, then its problem (true range, wind speed,
// wind direction, picture, time limit in seconds or NULL), estimate or NULL,
// hit, out of time, impact dx and dy (both NULL when out of time), time
// taken in ms, shot or NULL, hostage hit, then the wind call (speed, clock,
// drift error, value right: all NULL or none). An out-of-time problem is a
// miss without an impact or a call; a hostage hit is no hit.
struct ProblemRow {
    std::int64_t run = 0;
    ProblemRecord problem;
};
std::vector<Cell> problemCells(std::int64_t run, const ProblemRecord& problem);
Checked<ProblemRow> checkProblemRow(std::span<const Cell> cells);

// Whether a record is one the program may write: the check of its cells,
// with the id, session and shooter it will get put in when it has none yet.
std::optional<std::string> shotRecordFault(const ShotRecord& shot);
std::optional<std::string> runRecordFault(const CourseRunRecord& run);
std::optional<std::string> problemRecordFault(const ProblemRecord& problem, std::int32_t problems);

}  // namespace history
