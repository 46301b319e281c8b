#pragma once
// What the history keeps: each shot as it was fired and what the coach said
// of it, and each course run with the result of every problem it reached.
// Plain values in the training layer's units (metres, MPH, degrees, clicks of
// 1/4 MOA, view pixels); times are milliseconds since 1970-01-01 UTC. The
// bounds of every value are checkShotRecord's (history/rowcheck.h): a record
// outside them is never written, and a row read back outside them is skipped.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/simulatorstate.h"
#include "courses/scoresheet.h"
#include "training/clicksearch.h"
#include "training/coach.h"
#include "training/windcall.h"

namespace history {

using Time = std::chrono::sys_time<std::chrono::milliseconds>;

// One shooter of the history: the name as it was typed, trimmed (1 to 60
// characters, UTF-8, history/shooters.h). Two names that fold to the same
// key are one shooter.
struct ShooterRecord {
    std::int64_t id = 0;  // the history's number for the shooter
    std::string name;
    friend bool operator==(const ShooterRecord&, const ShooterRecord&) = default;
};

// One shot, written before its report is shown.
struct ShotRecord {
    std::int64_t id = 0;       // the history's number for it; 0 until written
    Time time{};               // when it was fired
    std::int64_t session = 0;  // the program run that fired it; the history sets it when writing
    // Who fired it: a shooter of the history; 0 when writing stands for the
    // history's first shooter.
    std::int64_t shooter = 0;
    std::int32_t simulator = 1;  // which simulator window of that run, from 1
    training::FiredShot fired;   // zero, clicks, wind, true range, target anchor, hit
    TargetPicture picture = TargetPicture::SoldierStanding;
    training::Offset impact;      // from the point of aim, view pixels
    training::DialFit dialFit;    // the range the zero and elevation fit
    training::Clicks solution;    // the clicks that bring the shot nearest the point of aim
    training::Clicks correction;  // solution less the clicks fired with
    std::optional<std::int32_t> estimate;  // the drill's range estimate, metres
    // The wind drill's call and its score (fired.hostageHit is the third
    // verdict's flag).
    std::optional<training::WindCallScore> windCall = std::nullopt;
    friend bool operator==(const ShotRecord&, const ShotRecord&) = default;
};

// The record of a shot from what the coach computed for it. `impact` and the
// clicks come from the advice's solution.
ShotRecord shotRecordOf(const training::FiredShot& fired, const training::ShotAdvice& advice,
                        TargetPicture picture, std::optional<std::int32_t> estimate, Time time,
                        std::int32_t simulator);

// How a course run ended. A run that the program did not see end (it was
// closed or killed first, or the run is still on in another window) is
// Unended.
enum class RunOutcome { Unended, Finished, Stopped };

// One problem of a course run as it ended, and the shot it was shot with
// (none when the time ran out first, or when that shot was not written).
struct ProblemRecord {
    std::int32_t index = 0;  // in the course, from 0
    courses::ProblemResult result;
    std::optional<std::int64_t> shot;
    friend bool operator==(const ProblemRecord&, const ProblemRecord&) = default;
};

struct CourseRunRecord {
    std::int64_t id = 0;       // the history's number for it; 0 until written
    std::int64_t session = 0;  // set by the history when the run starts
    std::int64_t shooter = 0;  // who shot it, as a shot's shooter
    std::int32_t simulator = 1;
    std::string courseName;     // UTF-8, as the course has it
    std::string courseCode;     // the generated course's code; empty for a listed one
    std::int32_t problems = 0;  // how many the course has, 1 .. 100
    Time started{};
    std::optional<Time> ended;  // none while Unended
    RunOutcome outcome = RunOutcome::Unended;
    std::vector<ProblemRecord> results;  // in the order of their index
    friend bool operator==(const CourseRunRecord&, const CourseRunRecord&) = default;
};

// Which shots a read, an export or the progress figures take: fired at or
// after `from`, before `to`, of one picture, by one shooter; an empty field
// takes them all.
struct ShotQuery {
    std::optional<Time> from;
    std::optional<Time> to;
    std::optional<TargetPicture> picture;
    std::optional<std::int64_t> shooter;
};

}  // namespace history
