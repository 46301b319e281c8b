#pragma once
// The solution of a shot and the range the dial fits: clicks of 1/4 MOA,
// ranges in metres, offsets in view pixels, all by the simulator's own
// model and the one click search; nothing here reads or changes a state.

#include <cstdint>
#include <string>
#include <vector>

#include "training/clicksearch.h"

namespace training {

// A shot at its true range with the settings it was fired with.
struct Solution {
    Offset impact;       // where it landed from the point of aim
    Clicks clicks;       // the clicks that bring it nearest the point of aim
    Clicks correction;   // clicks less the settings' clicks: what to dial
    std::string advice;  // the correction in words, as correctionText gives it
};
Solution solutionOf(const ShotSettings& settings, double range);

// The correction in the shooter's words: the elevation first, "Up N" for
// more clicks and "Down N" for fewer, then the windage, "Right N" or
// "Left N", joined by ", "; an axis that needs none is left out, and "No
// change" when neither does. "Up 6, Left 3", "Down 12", "No change".
std::string correctionText(Clicks correction);

// The range the dial fits: the whole range from 100 to 1000 m at which a
// shot with this zero and elevation lands nearest level with the point of
// aim (the smallest |dy|, ties to the shorter range), and that dy. It
// describes the dial, not the target: the windage and wind play no part.
struct DialFit {
    std::int32_t range = 100;  // metres
    std::int32_t dy = 0;       // view pixels, + below the point of aim
    friend bool operator==(const DialFit&, const DialFit&) = default;
};
DialFit dialFitOf(std::int32_t zeroRange, std::int32_t elevation);

// A run of whole ranges, both ends included, in metres.
struct LevelRun {
    std::int32_t from = 100;
    std::int32_t to = 100;
    friend bool operator==(const LevelRun&, const LevelRun&) = default;
};

// Where the dial fits level: the runs of whole ranges from 100 to 1000 m at
// which a shot with this zero and elevation lands level with the point of
// aim (dy 0), shortest first; empty when it lands level nowhere. A dial that
// fits level mostly does so over one run (zero 200, no clicks: 159 to 229
// m); the whole pixels of the model's stages may break a run where the shot
// lands a pixel off for a few metres (zero 100, Up 2: 100 to 195 and 201 to
// 207 m). The first run starts at dialFitOf's range whenever its dy is 0.
std::vector<LevelRun> levelSpans(std::int32_t zeroRange, std::int32_t elevation);

}  // namespace training
