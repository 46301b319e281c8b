#pragma once
// The wind drill: the trainee's call of the wind, as shooters make it (a
// speed in whole MPH and the clock hour it comes from, "10 at 9"), read from
// the report's field by the dialogs' integer rule, and scored by what it
// would have done: the drift the called wind gives at the true range
// against the true wind's, in view pixels and in windage clicks, and
// whether the called direction's value in the model's direction table (none,
// 1/4, 1/2, 3/4, 9/10, full) was the true one. Plain arithmetic on the
// model's own stages; it never reads a simulator state.
//
// The clock is the shooter's, seen from above with the target at 12: a
// 9 o'clock wind comes from the left and pushes the shot right, a 3 o'clock
// one from the right pushes it left, 12 blows from the target and 6 from
// behind. Hour h is the model's direction (12 - h) x 30 degrees: 9 is 90,
// 3 is 270, 12 is 0 and 6 is 180.

#include <cstdint>
#include <string>
#include <string_view>

#include "training/clicksearch.h"
#include "training/windwords.h"

namespace training {

inline constexpr std::int32_t kCalmestCall = 0;     // MPH, the Wind dialog's bounds
inline constexpr std::int32_t kStrongestCall = 40;  // MPH
inline constexpr std::int32_t kFirstHour = 1;
inline constexpr std::int32_t kLastHour = 12;

struct WindCall {
    std::int32_t speed = 0;   // MPH, 0 .. 40
    std::int32_t clock = 12;  // the hour it comes from, 1 .. 12
    friend bool operator==(const WindCall&, const WindCall&) = default;
};

// The model's direction, in whole degrees 0 .. 330, of a clock hour; any
// hour outside 1 .. 12 is taken modulo 12.
double clockDirection(std::int32_t clock);
// The clock hour nearest a direction in degrees; halfway between two, the
// one of the larger degrees (15 is 11 o'clock, 105 is 8).
std::int32_t clockOf(double direction);

// "10 at 9".
std::string windCallText(WindCall call);

enum class CallRefusal {
    None,              // a call within the bounds
    Missing,           // nothing typed but blanks
    Malformed,         // "Please enter the wind as speed at o'clock, as in 10 at 9."
    SpeedOutOfBounds,  // "Please enter a speed between 0 and 40."
    ClockOutOfBounds,  // "Please enter an o'clock between 1 and 12."
};

struct WindCallEntry {
    CallRefusal refusal = CallRefusal::None;
    WindCall call;  // meaningful only when refusal is None
    // The refusal's message, empty when accepted and when missing (the
    // report asks for a call in its own words).
    std::string_view message() const;
};

// A speed, "at" in any case, and an hour, each a whole number by the
// dialogs' rule (blanks around, an optional sign, ASCII digits); blanks
// around "at" may be left out ("10at9"). Reads any bytes, never throws.
WindCallEntry readWindCall(std::string_view text);

// The drift of a wind alone at `range` metres, in view pixels to the right:
// the model's horizontal stages with no windage clicks.
std::int32_t windDrift(double range, double speed, double direction);

// A call scored against the wind the shot was fired in.
struct WindCallScore {
    WindCall call;
    std::int32_t calledDrift = 0;  // the called wind's drift at the true range, px right
    std::int32_t windDrift = 0;    // the true wind's, px right
    // The windage clicks between the ones that would cancel the called
    // wind and the ones that cancel the true wind, the one click search's,
    // at the true range: how far off the dial the call would have put the
    // shooter.
    std::int32_t clicks = 0;
    DriftShare calledValue;  // of the called direction; none for a calm call
    DriftShare windValue;    // of the true direction; none for a calm wind
    bool valueRight() const { return calledValue == windValue; }
    // calledDrift - windDrift: + is too far right.
    std::int32_t error() const { return calledDrift - windDrift; }
    friend bool operator==(const WindCallScore&, const WindCallScore&) = default;
};

// `settings` holds the true wind; `range` is the true range in metres.
WindCallScore scoreWindCall(WindCall call, const ShotSettings& settings, double range);

// The value of a direction in the model's table, as a share of the full
// drift; none (0/1) for a calm wind whatever its direction.
DriftShare windValue(double speed, double direction);
// "none", "1/4", "1/2", "3/4", "9/10", "full".
std::string valueWords(DriftShare share);

}  // namespace training
