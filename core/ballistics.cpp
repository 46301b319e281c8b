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

// Sectors [from, to) degrees, clockwise from 0: mirror images about 90 and
// 270, of widths 15, 15, 20, 10 and 30 from the edge of a calm sector to the
// full one.
constexpr std::array<DirectionSector, 18> kSectors = {{
    {15.0, 30.0, DriftWeight::Quarter, false},
    {30.0, 45.0, DriftWeight::Half, false},
    {45.0, 65.0, DriftWeight::ThreeQuarters, false},
    {65.0, 75.0, DriftWeight::NineTenths, false},
    {75.0, 105.0, DriftWeight::Full, false},
    {105.0, 115.0, DriftWeight::NineTenths, false},
    {115.0, 135.0, DriftWeight::ThreeQuarters, false},
    {135.0, 150.0, DriftWeight::Half, false},
    {150.0, 165.0, DriftWeight::Quarter, false},
    {195.0, 210.0, DriftWeight::Quarter, true},
    {210.0, 225.0, DriftWeight::Half, true},
    {225.0, 245.0, DriftWeight::ThreeQuarters, true},
    {245.0, 255.0, DriftWeight::NineTenths, true},
    {255.0, 285.0, DriftWeight::Full, true},
    {285.0, 295.0, DriftWeight::NineTenths, true},
    {295.0, 315.0, DriftWeight::ThreeQuarters, true},
    {315.0, 330.0, DriftWeight::Half, true},
    {330.0, 345.0, DriftWeight::Quarter, true},
}};

}  // namespace

std::span<const DirectionSector> directionSectors() { return kSectors; }

double driftFactor(DriftWeight weight) {
    switch (weight) {
    case DriftWeight::Quarter: return 0.25;
    case DriftWeight::Half: return 0.5;
    case DriftWeight::ThreeQuarters: return 0.75;
    case DriftWeight::NineTenths: return 0.9;
    case DriftWeight::Full: break;
    }
    return 1.0;
}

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
    for (const DirectionSector& sector : kSectors) {
        if (direction >= sector.from && direction < sector.to) {
            if (sector.weight == DriftWeight::Full) {
                // The full sectors take x0 itself or its exact negation, with no
                // second truncation.
                return sector.toTheLeft ? -x0 : x0;
            }
            const double factor = driftFactor(sector.weight);
            const double weight = sector.toTheLeft ? -factor : factor;
            return truncate(static_cast<double>(x0) * weight);
        }
    }
    return 0;
}

VerticalStages verticalStages(double range, std::int32_t zeroRange, std::int32_t elevation) {
    VerticalStages stages;
    stages.drop = dropExpression(range, zeroCoefficient(zeroRange));
    stages.y0 = truncate(stages.drop);
    stages.y1 = elevationStage(range, stages.y0, elevation);
    stages.dy = finalStage(stages.y1);
    return stages;
}

HorizontalStages horizontalStages(double range, std::int32_t windage, double windSpeed,
                                  double windDirection) {
    HorizontalStages stages;
    stages.drift = driftPolynomial(range) * (windSpeed * 0.2);
    stages.x0 = truncate(stages.drift);
    stages.x1 = directionDrift(stages.x0, windDirection);
    stages.x2 = windageStage(range, stages.x1, windage);
    stages.dx = finalStage(stages.x2);
    return stages;
}

}  // namespace ballistics
