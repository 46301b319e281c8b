#pragma once
// The range card: for each range of a span, where a shot lands with one
// zero, clicks and wind, and the clicks to dial that bring it nearest the
// point of aim (the one click search, training/clicksearch.h). quelvar-table
// prints it on the command line and the range card window shows, prints and
// saves it; both take their rows and their CSV from here, so they agree to
// the pixel and to the byte.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "training/clicksearch.h"

namespace training {

// A card's ranges: from, from + step, ... up to `to`, in whole metres.
struct RangeSpan {
    std::int32_t from = 100;  // 100 .. 1000
    std::int32_t to = 1000;   // from .. 1000
    std::int32_t step = 100;  // 1 .. 900
    friend bool operator==(const RangeSpan&, const RangeSpan&) = default;
};

inline constexpr std::int32_t kNearestCardRange = 100;    // metres
inline constexpr std::int32_t kFarthestCardRange = 1000;  // metres
inline constexpr std::int32_t kLongestCardStep = kFarthestCardRange - kNearestCardRange;

// Why `span` makes no card, naming the value at fault ("from 99 is out of
// bounds (100 to 1000)", "from 800 is beyond to 700"); none when it makes one.
std::optional<std::string> rangeSpanFault(const RangeSpan& span);
// The ranges of `span`, in order; empty when rangeSpanFault finds a fault.
std::vector<std::int32_t> rangesOf(const RangeSpan& span);

struct RangeCardRow {
    std::int32_t range = 0;  // metres
    std::int32_t dx = 0;     // impact right of the point of aim, view pixels
    std::int32_t dy = 0;     // impact below the point of aim, view pixels
    // The clicks that put this shot nearest the point of aim with the card's
    // zero and wind: the smallest |dy| (|dx|), then the fewest clicks, then
    // the positive of two equal ones.
    std::int32_t elevationClicks = 0;
    std::int32_t windageClicks = 0;
    friend bool operator==(const RangeCardRow&, const RangeCardRow&) = default;
};

// One row: the simulator's own shot with `settings` at `range` (metres, above
// 0) and the click search's clicks.
RangeCardRow rangeCardRow(const ShotSettings& settings, std::int32_t range);
// The rows of every range of `span`; empty when the span makes no card.
std::vector<RangeCardRow> rangeCard(const ShotSettings& settings, const RangeSpan& span);

// The rows as CSV, the form `quelvar-table --format csv` prints: the header
// "range,dx,dy,elevation_clicks,windage_clicks", one row per range, every
// field a whole decimal number, LF after every line.
std::string writeRangeCardCsv(const std::vector<RangeCardRow>& rows);

}  // namespace training
