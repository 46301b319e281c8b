#pragma once
// The group of the shots kept in the log: offsets in view pixels from the
// point of aim (x right, y down), each also in clicks at its own range; the
// mean point of impact, the extreme spread, and the whole clicks that would
// move the mean onto the point of aim. Reads plain values; never edits a log.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "training/clicksearch.h"
#include "training/miss.h"

class CSimulatorState;

namespace training {

// One kept shot: its absolute view point and the range it was fired at.
struct LoggedShot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    double range = 0.0;  // metres
};

// The log's filled slots, oldest first (a shot at view x = 0 included).
std::vector<LoggedShot> loggedShots(const CSimulatorState& state);

struct GroupShot {
    Offset offset;       // the point less the point of aim
    ClickOffset clicks;  // the offset at this shot's own range
};

struct Group {
    std::vector<GroupShot> shots;  // in the log's order: those the figures are over
    double meanDx = 0.0;           // mean point of impact, view pixels
    double meanDy = 0.0;
    ClickOffset meanClicks;      // the mean of the shots' click offsets
    double extremeSpread = 0.0;  // the largest distance between two shots, view pixels
    // The clicks that move the mean onto the point of aim, each rounded to a
    // whole click, halves away from zero: elevation = mean y clicks (up
    // clicks raise a low group), windage = -mean x clicks. Not bounded by
    // the dial's limits.
    Clicks correction;
    // The shots kept in the log, and how many situations they come from;
    // the figures above are over the latest situation's shots.
    std::size_t kept = 0;
    std::size_t situations = 0;
};

// Clicks rounded to a whole click, halves away from zero (2.5 -> 3,
// -2.5 -> -3), as the group's correction takes them.
std::int32_t wholeClicks(double clicks);

// Every figure is 0 for no shots; the spread is 0 for fewer than two. All
// the shots count as one situation.
Group groupOf(std::span<const LoggedShot> shots);

// What makes a situation: a shot is in the same situation as another when
// both were fired after the same New Situation (or course problem), the
// `serial` a session counts them by, at the same range and in the same wind.
struct Situation {
    std::uint64_t serial = 0;
    double range = 0.0;  // metres
    double windSpeed = 0.0;
    double windDirection = 0.0;
    friend bool operator==(const Situation&, const Situation&) = default;
};

// The group of the latest situation's shots among `shots`: `situations`
// holds the situation of each of the newest shots, oldest first and aligned
// with the end of `shots` (a session keeps the last ten); the shots older
// than those it holds count as one situation of their own, unknown. The
// figures are over the shots in the newest shot's situation; `kept` and
// `situations` tell how many shots and situations there are in all.
Group situationGroupOf(std::span<const LoggedShot> shots, std::span<const Situation> situations);

}  // namespace training
