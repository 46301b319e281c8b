#pragma once
// The shot report in words: the texts of the Shot Report panel, one line
// per '\n', UTF-8, in the simulator's units (metres, MPH, degrees, clicks of
// 1/4 MOA, view pixels as "px"). Decimals are written with a point whatever
// the locale, to one place; every figure is the coach's own, only rounded
// for showing.

#include <string>

#include "training/clicksearch.h"
#include "training/drill.h"
#include "training/group.h"
#include "training/hitchance.h"
#include "training/session.h"

namespace training {

// The zero, the clicks and the wind, and what the wind does to a shot:
//   Zero: 300 m
//   Elevation: Up 11 clicks
//   Windage: Left 4 clicks
//   Wind: 10 MPH at 90°, pushes right, full value
// A calm wind (0 MPH) says "no drift" whatever its direction. With
// `windShown` false (the wind drill is on) the wind's line says only
// "Wind: read the range flag".
std::string settingsWords(const ShotSettings& settings, bool windShown = true);

// "Hit" or "Miss", as the impact view decided.
std::string verdictWords(bool hit);
// "Hostage hit" for a hit on the hostage, else as above.
std::string verdictWords(const FiredShot& shot);

// Everything else the coach says of a shot:
//   True range: 437 m
//   The dial fits: 273 to 313 m
//   From the aim: 3 px right, 4 px low (clicks: 4.2 right, 5.6 low)
//   From the target's centre: 8 px right, 6 px high (clicks: 11.2 right, 8.4 high)
//   Solution: Up 17, Left 7
//   Correction: Up 6: type 17 in Up; Left 3: type 7 in Left
// and, when the drill scored an estimate for it, with the drill's running
// mean from `score`:
//   Your estimate: 450 m, 13 m too far (+3.0 %), within 10 %
//   Mean ranging error so far: 3.0 %
// and, when the wind drill scored a call for it, with its running mean:
//   Your wind call: 10 at 9
//   Your call: 12 px right, the wind: 18 px right, 6 px short, 8 clicks
//   Value called: 3/4 (it was full)
//   The wind was: 13 MPH at 84°, about 9 o'clock
//   Mean drift error so far: 6.0 px
// The drift error reads "N px short" (the call gave less drift the same
// way, or none), "N px too much" (more, or some where there was none), "N px
// the wrong way" (drift the other way) or "exact".
// A dial that no range from 100 to 1000 m fits level says where it comes
// nearest: "The dial fits: 100 m at best, 118 px low there".
// The dial fits the runs of ranges where the shot lands level ("159 to 229
// m", a single range as "475 m", two runs as "100 to 195 m and 201 to 207
// m"), or where it comes nearest as above. The Correction follows the clicks
// and the zero set now, `now`, as correctionWords says
// (training/correction.h); without `now`, it is the correction from the
// settings the shot was fired with.
std::string shotWords(const ShotReport& report, const DrillTally& score, const ShotSettings& now);
std::string shotWords(const ShotReport& report, const DrillTally& score);

// The magnified picture of the shot in words, for its accessible name and
// description:
//   name         "Miss, 3 px right and 4 px low of the aim"
//   description  "The impact view around the shot, four times enlarged: the
//                 shot, ringed, is a miss 3 px right and 4 px low of the point
//                 of aim, which is marked with a cross; 8 px right and 6 px
//                 high of the target's centre."
// ("dead on" where the shot is at the aim). `aimInPicture` says whether the
// point of aim lies inside the picture; when it does not, the description
// says so instead of naming the cross.
std::string shotPictureName(const ShotReport& report);
std::string shotPictureDescription(const ShotReport& report, bool aimInPicture);

// The kept shots' figures:
//   Shots kept: 3
//   Mean point of impact: 1.7 px right, 3.3 px high (clicks: 5.6 right, 11.2 low)
//   Extreme spread: 30.4 px
//   To centre it: Up 11, Left 6
// or "No shots kept yet." for an empty log. When the kept shots span more
// than one situation, the figures are the latest situation's, and the words
// say so:
//   Shots kept: 10, from 3 situations
//   The figures are over the latest situation's 4 shots.
std::string groupWords(const Group& group);

// The session's score: "Shots: 5, hits: 3 (60 %)" (", hostage hits: 1"
// after it once one was hit), and with the drill on "Estimates: 4, 3
// within 10 %" and "Mean ranging error: 6.1 %", with the wind drill on
// "Wind calls: 4, 3 of the right value" and "Mean drift error: 5.5 px".
std::string scoreWords(const DrillTally& score, bool drillOn, bool windDrillOn = false);

// The coach's chance at a shot's band and picture, from the trainee's own
// errors, in whole per cent:
//   Expected: with your ranging, a hit here is 43 % likely.
//   Expected: with your ranging and wind calls, a hit here is 43 % likely.
// or, without enough of them, how many there are of how many it takes (the
// estimates the band's, the wind calls all the bands'):
//   Expected: not enough estimates yet from 300 to 399 m (4 of 10).
//   Expected: not enough wind calls yet (3 of 10).
std::string chanceWords(const BandChance& chance, TargetPicture picture,
                        std::int32_t smallestSample = kSmallestSample);

}  // namespace training
