#pragma once
// The coach's hit chances: how often a trainee hits in a 100 m band of the
// range with their own ranging and wind-call errors, if everything else is
// done by the book. Each draw takes a situation of the band as New Situation
// draws it, an error of the trainee's drawn back from their own (resampled),
// and fires the shot they would fire: aimed at the target's anchor, the
// zero at the 100 m step nearest the range they judge, the range card's
// clicks for that judged range and the wind they would call, at the true
// range and in the true wind, decided as the impact view decides it on the
// pictures' masks (a hit on the hostage is no hit). Seeded, so the same
// errors and seed give the same chances everywhere; standard C++ only, and
// it never reads a simulator state. docs/manual.md says how it is drawn.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "core/simulatorstate.h"
#include "display/geometry/picturemask.h"
#include "training/clicksearch.h"

namespace training {

// Draws a band by default, and the fewest estimates (and, once there are
// any, wind calls) a chance is drawn from.
inline constexpr std::int32_t kDefaultDraws = 10000;
inline constexpr std::int32_t kSmallestSample = 10;
inline constexpr std::uint64_t kDefaultChanceSeed = 0x51564C52;  // "QVLR"

// The three pictures in the order the chances hold them.
inline constexpr std::array<TargetPicture, 3> kChancePictures = {
    TargetPicture::SoldierStanding, TargetPicture::SoldierKneeling, TargetPicture::Hostage};
// The index of `picture` in kChancePictures.
std::size_t chancePictureIndex(TargetPicture picture);

// A wind call's error: the called speed less the true one (MPH) and the
// called direction less the true one (degrees, -180 exclusive .. 180).
struct WindCallError {
    double speed = 0.0;
    double direction = 0.0;
    friend bool operator==(const WindCallError&, const WindCallError&) = default;
};
// The error of calling `call` (speed at o'clock) in a wind of `speed` MPH
// from `direction` degrees.
WindCallError windCallError(std::int32_t callSpeed, std::int32_t callClock, double speed,
                            double direction);

// A band's errors, as the history keeps them: every estimate of the drill as
// its ratio to the true range (1.1 is 10 % too far) and every wind call's
// error, of shots whose true range lies in from .. to.
struct BandErrors {
    std::int32_t from = 100;  // metres, the band's first
    std::int32_t to = 199;    // metres, its last
    std::vector<double> rangingRatios;
    std::vector<WindCallError> windErrors;
};

// A situation drawn for a chance: the true range (whole metres, 100 .. 1000)
// and wind.
struct DrawnSituation {
    double range = 100.0;
    double windSpeed = 0.0;      // MPH
    double windDirection = 0.0;  // degrees
    friend bool operator==(const DrawnSituation&, const DrawnSituation&) = default;
};

// What the trainee makes of a situation: their ranging ratio and wind call's
// error, as drawn from their own.
struct Judgement {
    double rangingRatio = 1.0;
    WindCallError wind;
};

// The shot a judgement fires, by the book.
struct JudgedShot {
    std::int32_t judgedRange = 100;  // the range they judge, whole metres 100 .. 1000
    double calledSpeed = 0.0;        // the wind they hold for
    double calledDirection = 0.0;
    ShotSettings settings;  // zero, clicks and the true wind, as fired
    Offset impact;          // from the point of aim, which is on the target's anchor
};
// The range judged is the true range times the ratio, to the nearest whole
// metre (halves away from zero) within 100 .. 1000; the zero is its nearest
// step of 100 (a half step goes up); the called wind is the true one plus
// the error, its speed within 0 .. 40 and its direction within 0 .. 360.
JudgedShot judgedShot(const DrawnSituation& situation, const Judgement& judgement);

// The impact view's verdict on `shot` at `range` metres at `picture`, the
// target's anchor under the crosshair.
display::ImpactVerdict judgedVerdict(const JudgedShot& shot, double range, TargetPicture picture);

// The draws: one std::mt19937_64 (whose output the C++ standard fixes),
// seeded through std::seed_seq with the seed's two halves and the band's
// first metre, each raw draw reduced to 0 .. n-1 by rejection (so every
// value is equally likely, with any standard library).
class ChanceDraws {
public:
    ChanceDraws(std::uint64_t seed, std::int32_t band);
    // 0 .. n-1 for n from 1; n = 0 gives 0 and takes no draw.
    std::uint64_t draw(std::uint64_t n);

private:
    std::mt19937_64 m_engine;
};

// A situation of the band from .. to (within 100 .. 1000) as New Situation
// would give it there: near or far in the generator's proportions for the
// band, its range evenly among the kind's ranges in the band, its wind
// speed the kind's (0 .. 15 or 0 .. 30 MPH) and its direction 0 .. 359.
DrawnSituation drawSituation(std::int32_t from, std::int32_t to, ChanceDraws& draws);

// The share of each picture in a situation at `range` metres as New
// Situation draws them: below 300 m half the hostage scene and a quarter
// each soldier, from 300 m half each soldier. In kChancePictures' order.
std::array<double, 3> pictureShares(double range);

enum class ChanceStatus {
    Computed,
    NotEnoughEstimates,  // fewer than the smallest sample of estimates
    NotEnoughWindCalls,  // some wind calls, but fewer than the smallest sample in all
};

struct BandChance {
    std::int32_t from = 100;
    std::int32_t to = 199;
    ChanceStatus status = ChanceStatus::NotEnoughEstimates;
    std::int32_t estimates = 0;  // the errors the chance was drawn from
    // The wind calls it was drawn from, or found too few: the band's own,
    // or every band's; none: the wind was read as told.
    std::int32_t windCalls = 0;
    std::int32_t ownWindCalls = 0;  // of them, the band's own
    std::int32_t draws = 0;
    // The chance of a hit at each picture (kChancePictures' order), and over
    // the pictures as New Situation mixes them in the band; 0 unless Computed.
    std::array<double, 3> byPicture{};
    double overall = 0.0;
    // The chance at `picture`, or over all of them; none unless Computed.
    std::optional<double> chance(std::optional<TargetPicture> picture) const;
};

struct ChanceSettings {
    std::int32_t draws = kDefaultDraws;  // a band
    std::uint64_t seed = kDefaultChanceSeed;
    std::int32_t smallestSample = kSmallestSample;
};

// The chance in one band: `draws` situations of the band, each with one of
// the band's estimates' ratios and, once there are wind calls, a wind
// call's error, each fired as judgedShot fires it. The wind calls are the
// band's own when it has the smallest sample of them; else those of every
// band (`everyCall`; empty: the band's own), since reading the flag does
// not depend on the range. A band with fewer estimates than the smallest
// sample, or with wind calls but fewer than it in all, is told so and not
// drawn.
BandChance bandChance(const BandErrors& errors, const ChanceSettings& settings = {},
                      std::span<const WindCallError> everyCall = {});
// Every band's wind calls, one after the other.
std::vector<WindCallError> everyWindCall(std::span<const BandErrors> bands);
// Each band's chance, its wind calls drawn as bandChance draws them with
// every band's calls at hand.
std::vector<BandChance> hitChances(std::span<const BandErrors> bands,
                                   const ChanceSettings& settings = {});

}  // namespace training
