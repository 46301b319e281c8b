#pragma once
// The range flag of the wind drill: how a flag on a pole downrange looks in
// a wind, by the field rule. Its angle from the pole tells the speed (in
// degrees about four times the speed in MPH, straight out from about 22
// MPH); the side it streams to and how much of its length shows tell the
// direction: it streams right in a wind that pushes the shot right and
// shows short when the wind blows along the line of fire, and its fly end
// looks wider when it points at the shooter (a wind from the target) and
// narrower when it points away. Plain numbers; the Shot Report draws them.

#include "training/windwords.h"

namespace training {

// The least share of its length a flag shows, end on.
inline constexpr double kShortestFlag = 0.2;
// The speed from which the flag stands straight out, MPH.
inline constexpr double kStraightOutSpeed = 22.5;

struct FlagPose {
    // Degrees from the pole: 0 hanging straight down, 90 straight out.
    double angle = 0.0;
    // Which way it streams: to the right in a wind from the left (15 to 165
    // degrees in the model's terms, and any direction between 0 and 180),
    // to the left in one from the right; along the pole when calm or
    // blowing straight along the line of fire.
    WindSide side = WindSide::None;
    // The share of its full length that shows: |sin| of the direction,
    // never below kShortestFlag; 1 when calm (it hangs at its length).
    double length = 1.0;
    // cos of the direction: +1 pointing at the shooter (a wind from the
    // target), -1 pointing away; 0 when calm.
    double towardShooter = 0.0;
    friend bool operator==(const FlagPose&, const FlagPose&) = default;
};

// The flag in a wind of `speed` MPH from `direction` degrees (the model's
// degrees; see training/windcall.h for the clock).
FlagPose flagPose(double speed, double direction);

}  // namespace training
