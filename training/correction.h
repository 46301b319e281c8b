#pragma once
// A shot's correction as the Adjust Scope dialog takes it, followed as the
// clicks and the zero are changed after the shot: what is still to dial,
// and what to type in which of the dialog's four fields (Up takes the
// clicks up, Down the clicks down written negative, Left and Right counts).
// Clicks of 1/4 MOA; plain values, nothing here reads or changes a state.

#include <cstdint>
#include <string>

#include "training/clicksearch.h"
#include "training/coach.h"

namespace training {

// How far the dialling of one axis has come since the shot.
enum class Dialling {
    Nothing,  // no click wanted on this axis, and none turned
    NotYet,   // the clicks are still those the shot was fired with
    Partly,   // turned, and still short of the clicks wanted (or turned the other way)
    Dialled,  // the clicks wanted are set
    TooFar,   // turned past the clicks wanted
};

struct AxisCorrection {
    std::int32_t target = 0;  // the clicks the solution wants on this axis
    std::int32_t wanted = 0;  // target less the clicks the shot was fired with
    std::int32_t left = 0;    // target less the clicks set now: still to dial
    Dialling dialling = Dialling::Nothing;
    friend bool operator==(const AxisCorrection&, const AxisCorrection&) = default;
};

struct FollowedCorrection {
    AxisCorrection elevation;  // + up
    AxisCorrection windage;    // + right
    // The zero the solution is for: the one set now. When it is not the
    // one the shot was fired with, the elevation wanted is that zero's.
    std::int32_t zeroRange = 100;
    bool zeroChanged = false;
    friend bool operator==(const FollowedCorrection&, const FollowedCorrection&) = default;
};

// `shot`, whose solution as fired is `solution`, followed to the settings
// set now, `now`: the clicks that bring the shot nearest the point of aim at
// its true range and wind with the zero set now, and where the clicks set
// now stand against them. The wind of `now` plays no part: the correction
// is for the shot that was fired.
FollowedCorrection followCorrection(const FiredShot& shot, const Solution& solution,
                                    const ShotSettings& now);

// The correction in the dialog's words, axis by axis (elevation first),
// joined by "; ", with `now` the settings set now (the dialog opens with
// them):
//   not yet dialled  "Down 7: type -7 in Down", "Left 3: type 3 in Left"
//   partly dialled   "Down 3 to go: type -7 in Down"
//   past it          "Down 2 too far: type -7 in Down"
//   dialled          "Up 6 dialled"; "Dialled" once every axis is
// and "No change" when nothing was wanted and nothing turned. A field that
// holds clicks of the other way is named to be cleared where the dialog
// would otherwise keep them ("type 0 in Up and -4 in Down": Up wins over
// Down, Right over Left). With the zero changed since the shot, the words
// begin "For the zero of 400 m: ".
std::string correctionWords(const FollowedCorrection& correction, const ShotSettings& now);

}  // namespace training
