#pragma once
// The ballistic model, stage by stage. CSimulatorState::ComputeImpact is built
// from these; the range card tool and the tests use them to look inside a shot.
//
// How a shot is computed (every stage is IEEE double arithmetic, one rounded
// operation per operator in the order written, and every conversion to a
// whole pixel truncates toward zero):
//
//   vertical    y0 = truncate(drop polynomial less the compensator's b x d)
//               y1 = truncate(-0.0025 x d x elevation + y0)
//               dy = truncate(y1 x 0.955)
//   horizontal  x0 = truncate(drift polynomial x (wind speed x 0.2))
//               x1 = x0 scaled by the step factor of the wind's direction
//               x2 = truncate(0.0025 x d x windage + x1)
//               dx = truncate(x2 x 0.955)
//
// The truncation after every stage is the model: the same inputs computed in
// another order, or with a fused multiply-add, land a pixel away.
//
// Inputs in use: d 100 .. 1000 m, elevation -500 .. 500 and windage
// -1000 .. 1000 clicks, wind 0 .. 40 MPH at 0 .. 359 degrees. Within them
// every intermediate value is far inside the range of a 32-bit int.

#include <cstdint>
#include <span>

namespace ballistics {

// The bullet drop compensator's coefficient for a zero range in metres.
double zeroCoefficient(std::int32_t zeroRange);

// The drop below the line of sight less the compensator's correction, in view
// pixels, positive downwards, before its truncation to y0.
double dropExpression(double range, double coefficient);

// The wind drift per unit of (wind speed x 0.2) at `range` metres, in pixels.
double driftPolynomial(double range);

// How much of the full drift a sector of wind directions gives.
enum class DriftWeight { Quarter, Half, ThreeQuarters, NineTenths, Full };

// A sector of wind directions that moves the shot: from `from` degrees
// (included) up to `to` (excluded).
struct DirectionSector {
    double from;
    double to;
    DriftWeight weight;
    bool toTheLeft;  // the sectors from 195 on push the shot left
};

// The eighteen sectors in which the wind moves the shot, clockwise from 15
// degrees. Every direction outside them moves it not at all: below 15, from
// 165 up to 195, from 345 on, negative ones, 360 and beyond, and NaN.
std::span<const DirectionSector> directionSectors();

// The factor of a weight: 0.25, 0.5, 0.75, 0.9 or 1.0. The full sectors take
// x0 itself (or its negation) and are never multiplied.
double driftFactor(DriftWeight weight);

// x0 weighted by the step factor of `direction` degrees (the x1 of the model).
// Directions below 0 or from 360 on give 0, as do the sectors about 0 and 180.
std::int32_t directionDrift(std::int32_t x0, double direction);

// The last, linear stages: the only ones the clicks enter. A search over the
// clicks computes y0 and x1 once per range and only these per candidate, so
// they are defined here, where every caller can inline them.
// y1 = truncate(-0.0025 x range x elevation + y0); never rises as the clicks grow.
inline std::int32_t elevationStage(double range, std::int32_t y0, std::int32_t elevation) {
    return static_cast<std::int32_t>(((range * -0.0025) * static_cast<double>(elevation)) +
                                     static_cast<double>(y0));
}
// x2 = truncate(0.0025 x range x windage + x1); never falls as the clicks grow.
inline std::int32_t windageStage(double range, std::int32_t x1, std::int32_t windage) {
    return static_cast<std::int32_t>(((range * 0.0025) * static_cast<double>(windage)) +
                                     static_cast<double>(x1));
}
// dy from y1, or dx from x2: truncate(stage x 0.955).
inline std::int32_t finalStage(std::int32_t stage) {
    return static_cast<std::int32_t>(static_cast<double>(stage) * 0.955);
}

// Each stage of the vertical offset, for reading a shot back.
struct VerticalStages {
    double drop = 0.0;  // inside the truncation to y0
    std::int32_t y0 = 0;
    std::int32_t y1 = 0;
    std::int32_t dy = 0;  // downwards, view pixels
};
VerticalStages verticalStages(double range, std::int32_t zeroRange, std::int32_t elevation);

// Each stage of the horizontal offset.
struct HorizontalStages {
    double drift = 0.0;  // inside the truncation to x0
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    std::int32_t x2 = 0;
    std::int32_t dx = 0;  // to the right, view pixels
};
HorizontalStages horizontalStages(double range, std::int32_t windage, double windSpeed,
                                  double windDirection);

}  // namespace ballistics
