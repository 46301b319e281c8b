// The range flag's pose from the wind, by the field rule.
#include "training/rangeflag.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace training {

FlagPose flagPose(double speed, double direction) {
    FlagPose pose;
    if (!(speed > 0.0) || !std::isfinite(direction)) {
        return pose;  // calm: it hangs down the pole
    }
    pose.angle = std::min(4.0 * speed, 90.0);
    const double radians = direction * std::numbers::pi / 180.0;
    const double across = std::sin(radians);
    pose.towardShooter = std::cos(radians);
    // A hair's breadth off the line of fire is still along it.
    if (across > 1e-9) {
        pose.side = WindSide::Right;
    } else if (across < -1e-9) {
        pose.side = WindSide::Left;
    }
    pose.length = std::max(std::fabs(across), kShortestFlag);
    return pose;
}

}  // namespace training
