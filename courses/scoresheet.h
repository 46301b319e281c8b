#pragma once
// The score sheet at the end of a course: one line per problem shot, and the
// totals. Built from the results a course run records; written as CSV here,
// drawn or printed by the app.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/simulatorstate.h"
#include "courses/course.h"

namespace courses {

// The wind drill's call of a problem's wind, and what it came to.
struct WindCallResult {
    int speed = 0;   // MPH, 0 .. 40
    int clock = 12;  // the hour it was called from, 1 .. 12
    // The called wind's drift less the true wind's at the problem's range,
    // view pixels; + is too far right.
    int driftError = 0;
    // The called direction's value in the model's table was the true one.
    bool valueRight = false;
    friend bool operator==(const WindCallResult&, const WindCallResult&) = default;
};

// What became of one problem of a course.
struct ProblemResult {
    Problem problem;
    bool hit = false;                        // false for a hit on the hostage: no hit
    bool outOfTime = false;                  // the time limit ran out first: a miss, no impact
    std::optional<int> estimate;             // the shooter's range estimate, metres
    std::optional<Point> impact;             // offset from the point of aim, view pixels
    std::chrono::milliseconds timeTaken{0};  // from the problem's start to the shot or the limit
    bool hostageHit = false;                 // the impact view's hit fell on the hostage
    std::optional<WindCallResult> windCall = std::nullopt;  // the wind drill's call, if on
    friend bool operator==(const ProblemResult&, const ProblemResult&) = default;
};

struct ScoreLine {
    int number = 0;  // the problem's number in the course, from 1
    int range = 0;   // true range, metres
    TargetPicture picture = TargetPicture::SoldierStanding;
    std::optional<int> estimate;  // metres
    bool hit = false;
    bool outOfTime = false;
    std::optional<int> rangingError;            // estimate - range, metres (+ is too far)
    std::optional<double> rangingErrorPercent;  // of the true range
    std::chrono::milliseconds timeTaken{0};
    bool hostageHit = false;
    std::optional<WindCallResult> windCall = std::nullopt;
};

struct ScoreTotals {
    int problems = 0;  // lines on the sheet
    int hits = 0;      // hostage hits not among them
    int hostageHits = 0;
    std::optional<double> hitRatePercent;                   // none when no problem was shot
    int estimated = 0;                                      // problems with an estimate
    std::optional<double> meanAbsoluteRangingError;         // metres, over the estimated
    std::optional<double> meanAbsoluteRangingErrorPercent;  // per cent, over the estimated
    int windCalls = 0;                                      // problems with a wind call
    int valuesRight = 0;                                    // of them, the value called right
    std::optional<double> meanAbsoluteDriftError;           // view pixels, over the calls
    std::chrono::milliseconds totalTime{0};
};

struct ScoreSheet {
    std::string courseName;
    int courseProblems = 0;  // as many as the course has; more than lines when stopped early
    std::vector<ScoreLine> lines;
    ScoreTotals totals;
    bool complete() const { return static_cast<int>(lines.size()) == courseProblems; }
    // A problem was shot with the wind drill on: the sheet shows the calls.
    bool hasWindCalls() const { return totals.windCalls > 0; }
};

// The sheet for `results`, the first results.size() problems of `course` in order.
ScoreSheet makeScoreSheet(const Course& course, const std::vector<ProblemResult>& results);

// The sheet as CSV (RFC 4180): a header row, one row per line, then a "Total"
// row; CRLF after every row; a field quoted when it holds a comma, a quote or
// a line break. Numbers in the C locale's form whatever the process's locale.
//   Course, Problem, Range (m), Picture, Estimate (m), Result,
//   Ranging error (m), Ranging error (%), Time (s)
// and, when a problem was shot with the wind drill on, before Time:
//   Wind call, Drift error (px), Value
// Result is "hit", "miss", "hostage hit" or "out of time"; in the Total row
// it is "<hits> of <problems> (<hit rate> %)", with ", <n> hostage hit(s)"
// after it when there were any, the error columns hold the mean absolute
// errors over the estimated (or called) problems and Time the total time.
// A wind call reads "10 at 9", its Value "right" or "wrong", and in the
// Total row "<right> of <calls> right". An empty field is a value that is
// not there (no estimate). Per cent and mean errors have one decimal; times
// are seconds to the millisecond.
std::string writeScoreSheetCsv(const ScoreSheet& sheet);

// The same rows as text, cell by cell: the header, one row per line, the
// Total row. The score sheet window, its PDF and its print show these texts,
// so they read as the CSV does.
std::vector<std::vector<std::string>> scoreSheetTable(const ScoreSheet& sheet);

// One CSV field, quoted when it needs to be.
std::string csvField(std::string_view text);

// A figure with one decimal, rounded to nearest, with a '.' whatever the
// locale ("4.2"), as the score sheet and the class results write them.
std::string oneDecimal(double value);

// A time in seconds with its milliseconds ("12.345", "-0.040").
std::string secondsText(std::chrono::milliseconds time);

}  // namespace courses
