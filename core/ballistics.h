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

namespace ballistics {

// The bullet drop compensator's coefficient for a zero range in metres.
double zeroCoefficient(std::int32_t zeroRange);

// The drop below the line of sight less the compensator's correction, in view
// pixels, positive downwards, before its truncation to y0.
double dropExpression(double range, double coefficient);

// The wind drift per unit of (wind speed x 0.2) at `range` metres, in pixels.
double driftPolynomial(double range);

// x0 weighted by the step factor of `direction` degrees (the x1 of the model).
// Directions below 0 or from 360 on give 0, as do the sectors about 0 and 180.
std::int32_t directionDrift(std::int32_t x0, double direction);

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
