#pragma once
// The wind in words, from the model's own direction table: which way a wind
// from a direction (degrees) pushes the shot and what share of the full
// drift it gives. Speaks of the direction only; the speed sets how much
// the full drift is.

#include <cstdint>
#include <span>
#include <string>

namespace training {

enum class WindSide { None, Left, Right };

// The share of the full drift, as a fraction: 0/1 (no drift), 1/4, 1/2,
// 3/4, 9/10 or 1/1 (the full value).
struct DriftShare {
    std::int32_t numerator = 0;
    std::int32_t denominator = 1;
    friend bool operator==(const DriftShare&, const DriftShare&) = default;
};

struct WindPush {
    WindSide side = WindSide::None;
    DriftShare share;
    friend bool operator==(const WindPush&, const WindPush&) = default;
};

// How a wind from `direction` degrees pushes the shot. Directions below 0,
// from 360 on, and NaN push it not at all, as in the model.
WindPush windPush(double direction);

// "pushes right, full value", "pushes left, 3/4 value", "no drift".
std::string windWords(WindPush push);
std::string windWords(double direction);

// The whole table, 0 up to 360 degrees in order, each sector from `from`
// (included) up to `to` (excluded); the calm sectors included.
struct WindSector {
    double from;
    double to;
    WindPush push;
};
std::span<const WindSector> windSectors();

}  // namespace training
