#include "core/ballistics.h"

#include <array>

namespace ballistics {
namespace {

// Whole pixels are taken by discarding the fraction, toward zero.
std::int32_t truncate(double value) { return static_cast<std::int32_t>(value); }

// The compensator's coefficient for the zero ranges 100, 200, ..., 1000.
constexpr std::array<double, 10> kZeroCoefficients = {
    0.0482877, 0.0654448, 0.0954448, 0.128761, 0.165392,
    0.215445,  0.265445,  0.315445,  0.377047, 0.467148,
};

// The direction sectors, each [from, to) degrees, clockwise from 0. Outside
// every sector (below 15, from 345 on, 165 .. 195, or not a number) the wind
// moves the shot not at all.
enum class Weight { Quarter, Half, ThreeQuarters, NineTenths, Full };
struct Sector {
    double from;
    double to;
    Weight weight;
    bool toTheLeft;  // the sectors from 195 on push the shot left
};
constexpr std::array<Sector, 18> kSectors = {{
    {15.0, 30.0, Weight::Quarter, false},
    {30.0, 45.0, Weight::Half, false},
    {45.0, 65.0, Weight::ThreeQuarters, false},
    {65.0, 75.0, Weight::NineTenths, false},
    {75.0, 105.0, Weight::Full, false},
    {105.0, 115.0, Weight::NineTenths, false},
    {115.0, 135.0, Weight::ThreeQuarters, false},
    {135.0, 150.0, Weight::Half, false},
    {150.0, 165.0, Weight::Quarter, false},
    {195.0, 210.0, Weight::Quarter, true},
    {210.0, 225.0, Weight::Half, true},
    {225.0, 245.0, Weight::ThreeQuarters, true},
    {245.0, 255.0, Weight::NineTenths, true},
    {255.0, 285.0, Weight::Full, true},
    {285.0, 295.0, Weight::NineTenths, true},
    {295.0, 315.0, Weight::ThreeQuarters, true},
    {315.0, 330.0, Weight::Half, true},
    {330.0, 345.0, Weight::Quarter, true},
}};

double factor(Weight weight) {
    switch (weight) {
    case Weight::Quarter: return 0.25;
    case Weight::Half: return 0.5;
    case Weight::ThreeQuarters: return 0.75;
    case Weight::NineTenths: return 0.9;
    case Weight::Full: break;
    }
    return 1.0;
}

}  // namespace

double zeroCoefficient(std::int32_t zeroRange) {
    // Only the ten steps reach here through the zero range dialog. Any other
    // value is taken as the nearest step (halfway values go to the farther
    // one), and values beyond the steps as the first or the last, so a
    // stray zero still gives a compensator that is close to what was meant.
    if (zeroRange <= 100) {
        return kZeroCoefficients.front();
    }
    if (zeroRange >= 1000) {
        return kZeroCoefficients.back();
    }
    const std::int32_t step = (zeroRange + 50) / 100;
    return kZeroCoefficients[static_cast<std::size_t>(step - 1)];
}

double dropExpression(double range, double coefficient) {
    const double d = range;
    return ((((1.31119e-10 * d + 1.12666e-08) * d + 0.000301661) * d - coefficient) * d) + 0.664331;
}

double driftPolynomial(double range) {
    const double d = range;
    return ((((-7.28438e-12 * d + 3.75874e-08) * d + 2.16346e-05) * d + 0.0020833) * d) +
           1.95886e-09;
}

std::int32_t directionDrift(std::int32_t x0, double direction) {
    for (const Sector& sector : kSectors) {
        if (direction >= sector.from && direction < sector.to) {
            if (sector.weight == Weight::Full) {
                // The full sectors take x0 itself or its exact negation, with no
                // second truncation.
                return sector.toTheLeft ? -x0 : x0;
            }
            const double weight = sector.toTheLeft ? -factor(sector.weight) : factor(sector.weight);
            return truncate(static_cast<double>(x0) * weight);
        }
    }
    return 0;
}

VerticalStages verticalStages(double range, std::int32_t zeroRange, std::int32_t elevation) {
    VerticalStages stages;
    stages.drop = dropExpression(range, zeroCoefficient(zeroRange));
    stages.y0 = truncate(stages.drop);
    stages.y1 = truncate(((range * -0.0025) * static_cast<double>(elevation)) +
                         static_cast<double>(stages.y0));
    stages.dy = truncate(static_cast<double>(stages.y1) * 0.955);
    return stages;
}

HorizontalStages horizontalStages(double range, std::int32_t windage, double windSpeed,
                                  double windDirection) {
    HorizontalStages stages;
    stages.drift = driftPolynomial(range) * (windSpeed * 0.2);
    stages.x0 = truncate(stages.drift);
    stages.x1 = directionDrift(stages.x0, windDirection);
    stages.x2 = truncate(((range * 0.0025) * static_cast<double>(windage)) +
                         static_cast<double>(stages.x1));
    stages.dx = truncate(static_cast<double>(stages.x2) * 0.955);
    return stages;
}

}  // namespace ballistics
