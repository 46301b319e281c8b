#pragma once
// The one click search: the scope clicks that bring a shot nearest the point
// of aim, shared by the range card and the coach. Ranges in metres (whole,
// 100 .. 1000 in use), clicks of 1/4 MOA (elevation -500 .. 500, windage
// -1000 .. 1000), offsets in view pixels; it never changes a simulator
// state and never logs a shot.
//
// A shot's stages up to the clicks (y0 and x1 of the model) do not depend on
// the clicks, so they are computed once per range; each candidate costs only
// the last linear stage of its axis. On each axis that stage never rises
// (dy with the elevation) or never falls (dx with the windage) as the clicks
// grow, so the nearest clicks are found by halving instead of trying all:
// steps of 1, 2, 4, ... from the clicks at which the last stage cancels the
// shot bracket the crossing of zero, and halving the bracket finds it. That
// holds for any range above 0, not only those in use.

#include <cstdint>

class CSimulatorState;

namespace training {

// The point of aim, the scope centre, in view pixels; it never moves.
inline constexpr std::int32_t kAimX = 200;
inline constexpr std::int32_t kAimY = 140;

// The bounds of the scope's clicks, as the scope adjustment dialog keeps them.
inline constexpr std::int32_t kElevationLimit = 500;  // -500 .. 500
inline constexpr std::int32_t kWindageLimit = 1000;   // -1000 .. 1000

// What a shot is fired with, in the dialogs' units.
struct ShotSettings {
    std::int32_t zeroRange = 100;  // metres, 100, 200, ..., 1000
    std::int32_t elevation = 0;    // clicks; + moves the impact up
    std::int32_t windage = 0;      // clicks; + moves the impact right
    double windSpeed = 0.0;        // MPH, whole 0 .. 40
    double windDirection = 0.0;    // degrees, whole 0 .. 359
    friend bool operator==(const ShotSettings&, const ShotSettings&) = default;
};

// The zero, clicks and wind of a simulator state.
ShotSettings settingsOf(const CSimulatorState& state);

// An offset in view pixels: dx to the right, dy downwards.
struct Offset {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    friend bool operator==(const Offset&, const Offset&) = default;
};

// Scope clicks on both axes, or a difference of them.
struct Clicks {
    std::int32_t elevation = 0;  // + moves the impact up
    std::int32_t windage = 0;    // + moves the impact right
    friend bool operator==(const Clicks&, const Clicks&) = default;
};

// A shot at one range (metres, above 0) with one zero and wind, for any clicks.
class ShotAtRange {
public:
    ShotAtRange(const ShotSettings& settings, double range);

    // The impact with these clicks, to the pixel what CSimulatorState's
    // ComputeImpact gives for the same settings and range.
    Offset impact(Clicks clicks) const;
    std::int32_t dy(std::int32_t elevation) const;
    std::int32_t dx(std::int32_t windage) const;

    // The clicks within the bounds whose shot lands nearest the point of aim:
    // on each axis the smallest |dy| (|dx|), then the fewest clicks, then the
    // positive of two equal ones. The settings' own clicks play no part.
    Clicks nearestClicks() const;

private:
    double m_range;
    std::int32_t m_y0;  // the drop less the compensator, truncated
    std::int32_t m_x1;  // the drift weighted by the direction
};

}  // namespace training
