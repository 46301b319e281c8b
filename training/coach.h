#pragma once
// The coach's word on one shot, gathered: its solution and correction, the
// range the dial fits, the miss and the wind, each computed as its own
// header says (clicks of 1/4 MOA, metres, view pixels). Works on the values
// given (firedShotOf copies them out of a state and changes nothing); the
// hit is the impact view's decision, never recomputed.

#include <cstdint>
#include <vector>

#include "training/clicksearch.h"
#include "training/miss.h"
#include "training/solution.h"
#include "training/windwords.h"

class CSimulatorState;

namespace training {

// A shot as it was fired.
struct FiredShot {
    ShotSettings settings;         // zero, clicks and wind at the moment of the shot
    double range = 100.0;          // the true range, metres
    std::int32_t targetX = kAimX;  // the target's anchor, view pixels
    std::int32_t targetY = kAimY;
    // As the impact view decided it; false for a hit on the hostage, which
    // counts as no hit.
    bool hit = false;
    // The impact view's hit fell on the hostage of the hostage scene.
    bool hostageHit = false;
    friend bool operator==(const FiredShot&, const FiredShot&) = default;
};

// The shot just fired from `state` (its settings, range and anchor), whose
// impact view decided `hit`, or a hit on the hostage (`hostageHit`, which
// then counts as no hit).
FiredShot firedShotOf(const CSimulatorState& state, bool hit, bool hostageHit = false);

struct ShotAdvice {
    Solution solution;                 // impact, the clicks that centre it, the correction
    DialFit dialFit;                   // the range the zero and elevation fit
    std::vector<LevelRun> levelSpans;  // where they fit level, shortest first
    Miss miss;                         // from the point of aim and from the anchor
    WindPush wind;                     // what the wind's direction does to the shot
};

ShotAdvice adviseShot(const FiredShot& shot);

}  // namespace training
