#pragma once
// A course of the trainee's weak spots: problems drawn, from a seed, more
// often in the bands of the range and at the pictures where the history says
// the hits were fewest or the ranging furthest off. It takes plain figures
// of each band and picture (the history adds them up) and gives a listed
// course, the same for the same figures and seed on every machine; it reads
// no history itself. docs/manual.md says how the weights are made.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "courses/course.h"

namespace courses {

// A weak-spot course has this many problems.
inline constexpr int kWeakSpotProblems = 10;
// A band counts once it has this many shots; a course needs this many such
// bands to weigh them against each other.
inline constexpr int kLeastShotsInBand = 5;
inline constexpr int kLeastBands = 3;
// A picture counts in its band once it has this many shots there.
inline constexpr int kLeastShotsAtPicture = 3;
// The ranging error, in per cent of the range, that weighs as much as
// missing every shot; a larger one weighs no more.
inline constexpr double kFullRangingError = 20.0;
// What every band weighs besides its weakness, so that a band shot well
// still comes up now and then.
inline constexpr double kBaseWeight = 0.25;

// What the history says of one band of the true range and one picture.
struct WeakSpotFigures {
    int from = 100;  // metres, the band's first
    int to = 199;    // metres, its last
    TargetPicture picture = TargetPicture::SoldierStanding;
    int shots = 0;
    int hits = 0;  // a hit on the hostage is no hit
    int estimates = 0;
    double meanAbsolutePercentError = 0.0;  // of the estimates, per cent of the true range
};

struct WeakSpotSettings {
    std::uint32_t seed = 0;
    int count = kWeakSpotProblems;        // 1 .. 100
    std::optional<int> timeLimitSeconds;  // for every problem, 1 .. 3600; none by default
};

// One band as the course weighs it.
struct WeakSpotBand {
    int from = 100;
    int to = 199;
    int shots = 0;
    int hits = 0;
    int estimates = 0;
    double meanAbsolutePercentError = 0.0;
    bool counted = false;   // it has kLeastShotsInBand shots
    double weakness = 0.0;  // 0 .. 2: the miss rate plus the ranging error's share
    double weight = 0.0;    // kBaseWeight + weakness
    int problems = 0;       // how many of the course's problems lie in it
};

struct WeakSpotPlan {
    std::vector<WeakSpotBand> bands;  // in the order of their ranges
    std::size_t weakest = 0;          // the index of the weakest counted band
    std::vector<Problem> problems;    // in the order to shoot them
};

// The plan for `figures` (one row a band and picture; rows of the same band
// are added up): none when fewer than kLeastBands bands have
// kLeastShotsInBand shots, or the settings break a course's bounds. `why`
// then says which.
std::optional<WeakSpotPlan> planWeakSpots(std::span<const WeakSpotFigures> figures,
                                          const WeakSpotSettings& settings,
                                          std::string* why = nullptr);

// The course's name for the day it was made (the day as "2024-05-01"):
// "Weak spots of 2024-05-01".
std::string weakSpotCourseName(std::string_view day);

}  // namespace courses
