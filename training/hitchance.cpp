// The coach's hit chances: situations drawn, the trainee's errors drawn back,
// and each judged shot decided on the pictures' masks.
#include "training/hitchance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/geometry/geometry.h"
#include "training/windcall.h"

namespace training {

namespace {

// Estimates hit chances by firing many random shots per band. hitChances pools the wind calls of
// all bands and runs bandChance on each band, which checks the sample sizes, then repeats one
// round: draw a situation, draw a ranging ratio and a wind error, let judgedShot turn them into an
// impact, and ask judgedVerdict about each picture. One ChanceDraws serves a whole band, so the
// order of its draws is part of the result: adding or moving one changes the chances for the same
// seed. Bands share no generator, so one band's draws do not disturb another's.
constexpr std::int32_t kNearestRange = 100;
constexpr std::int32_t kFarthestRange = 1000;
constexpr std::int32_t kZeroStep = 100;
constexpr double kStrongestWind = 40.0;
// New Situation's kinds: near 70 % of situations, ranges 200 .. 800 and
// winds 0 .. 15 MPH; far 30 %, ranges 100 .. 1000 and winds 0 .. 30 MPH.
constexpr std::int32_t kNearShare = 7;  // tenths
constexpr std::int32_t kFarShare = 3;
constexpr std::int32_t kNearFrom = 200;
constexpr std::int32_t kNearTo = 800;
constexpr std::int32_t kNearWinds = 16;
constexpr std::int32_t kFarFrom = 100;
constexpr std::int32_t kFarTo = 1000;
constexpr std::int32_t kFarWinds = 31;
constexpr std::int32_t kDirections = 360;
// The hostage scene only comes up below this range.
constexpr double kHostageBelow = 300.0;

const Point kCentre{kAimX, kAimY};

// The ranges two spans share: none when they do not meet.
std::int32_t overlap(std::int32_t from, std::int32_t to, std::int32_t otherFrom,
                     std::int32_t otherTo) {
    // Both ends count, hence the 1: 700 .. 900 meets 200 .. 800 in 101 ranges. Spans that lie
    // apart come out at 0 or below and are held at 0.
    return std::max(0, std::min(to, otherTo) - std::max(from, otherFrom) + 1);
}

// A direction within 0 up to 360 degrees.
double wrapDirection(double degrees) {
    // std::fmod keeps the sign of its first argument, so -30 stays -30 and needs the turn added to
    // become 330.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    // A tiny negative such as -1e-20 plus 360 rounds to exactly 360, which must read as 0.
    return wrapped >= 360.0 ? 0.0 : wrapped;
}

bool isHit(display::ImpactVerdict verdict) { return verdict == display::ImpactVerdict::Hit; }

}  // namespace

std::size_t chancePictureIndex(TargetPicture picture) {
    for (std::size_t index = 0; index < kChancePictures.size(); ++index) {
        if (kChancePictures[index] == picture) {
            return index;
        }
    }
    return 0;
}

WindCallError windCallError(std::int32_t callSpeed, std::int32_t callClock, double speed,
                            double direction) {
    double turn = wrapDirection(clockDirection(callClock) - direction);
    // Takes the short way round: a call of 350 in a wind from 10 gives 340, then -20. Exactly 180
    // stays positive.
    if (turn > 180.0) {
        turn -= 360.0;
    }
    return {static_cast<double>(callSpeed) - speed, turn};
}

JudgedShot judgedShot(const DrawnSituation& situation, const Judgement& judgement) {
    JudgedShot shot;
    const double judged = situation.range * judgement.rangingRatio;
    // The finite test and the clamp come before the cast, since casting a NaN or a value too large
    // for the integer is undefined. A judged range that is not finite becomes 100.
    shot.judgedRange = std::isfinite(judged)
                           ? static_cast<std::int32_t>(
                                 std::clamp(std::round(judged), static_cast<double>(kNearestRange),
                                            static_cast<double>(kFarthestRange)))
                           : kNearestRange;
    // Whole division drops the remainder: 649 + 50 gives 600, 650 + 50 gives 700.
    const std::int32_t zero = std::clamp((shot.judgedRange + kZeroStep / 2) / kZeroStep * kZeroStep,
                                         kNearestRange, kFarthestRange);
    // An error can exceed the wind itself: -5 in a wind of 3 is held as 0, not as a negative
    // speed.
    shot.calledSpeed = std::clamp(situation.windSpeed + judgement.wind.speed, 0.0, kStrongestWind);
    shot.calledDirection = wrapDirection(situation.windDirection + judgement.wind.direction);
    // The range card of the zero and the called wind, at the judged range.
    const ShotSettings card{zero, 0, 0, shot.calledSpeed, shot.calledDirection};
    const Clicks clicks = ShotAtRange(card, static_cast<double>(shot.judgedRange)).nearestClicks();
    // The clicks found for the judged range and called wind are kept, while the wind goes back to
    // the true one. Firing at the true range then turns the misjudgement into a miss.
    shot.settings = {zero, clicks.elevation, clicks.windage, situation.windSpeed,
                     situation.windDirection};
    shot.impact = ShotAtRange(shot.settings, situation.range).impact(clicks);
    return shot;
}

display::ImpactVerdict judgedVerdict(const JudgedShot& shot, double range, TargetPicture picture) {
    // kCentre is given twice: the target's anchor and the point of aim coincide.
    return display::impactVerdict(picture, Point{shot.impact.dx, shot.impact.dy}, kCentre,
                                  display::sceneScale(range), kCentre);
}

ChanceDraws::ChanceDraws(std::uint64_t seed, std::int32_t band) {
    // The band's first metre is part of the seed, so bands under one seed get sequences of their
    // own. The order of these three words matters to every draw.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(band)};
    m_engine.seed(sequence);
}

std::uint64_t ChanceDraws::draw(std::uint64_t n) {
    if (n == 0) {
        return 0;
    }
    // 2^64 mod n: the raw draws from 2^64 - that on would favour the low values.
    const std::uint64_t rest = (std::numeric_limits<std::uint64_t>::max() % n + 1) % n;
    // Leaves a whole multiple of n raw values. For n = 10 the rest is 6, so the top six values are
    // drawn again; for a power of two the rest is 0 and the first draw stands.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - rest;
    std::uint64_t raw = m_engine();
    while (rest != 0 && raw > limit) {
        raw = m_engine();
    }
    return raw % n;
}

DrawnSituation drawSituation(std::int32_t from, std::int32_t to, ChanceDraws& draws) {
    // The kinds in the proportions New Situation gives them inside the band:
    // each kind's share of all situations times the part of its ranges that
    // lie in the band, in whole numbers (7 x near ranges x 901 against 3 x
    // far ranges x 601).
    const std::int32_t nearRanges = overlap(from, to, kNearFrom, kNearTo);
    const std::int32_t farRanges = overlap(from, to, kFarFrom, kFarTo);
    // Each weight carries the other kind's full span, which avoids fractions. For 200 .. 299 it is
    // 7 x 100 x 901 = 630700 against 3 x 100 x 601 = 180300, so near comes up about 78 % of the
    // time.
    const std::uint64_t nearWeight = std::uint64_t{kNearShare} *
                                     static_cast<std::uint64_t>(nearRanges) *
                                     static_cast<std::uint64_t>(kFarTo - kFarFrom + 1);
    const std::uint64_t farWeight = std::uint64_t{kFarShare} *
                                    static_cast<std::uint64_t>(farRanges) *
                                    static_cast<std::uint64_t>(kNearTo - kNearFrom + 1);
    // For 100 .. 199 the near weight is 0, and no draw lies below 0, so the kind is always far.
    const bool near = draws.draw(nearWeight + farWeight) < nearWeight;
    const std::int32_t first = near ? std::max(from, kNearFrom) : std::max(from, kFarFrom);
    const std::int32_t count = near ? nearRanges : farRanges;
    DrawnSituation situation;
    // Range, speed and direction are drawn in separate statements, which fixes their order for a
    // given seed.
    situation.range = static_cast<double>(
        first +
        static_cast<std::int32_t>(draws.draw(static_cast<std::uint64_t>(std::max(count, 1)))));
    situation.windSpeed = static_cast<double>(draws.draw(near ? kNearWinds : kFarWinds));
    situation.windDirection = static_cast<double>(draws.draw(kDirections));
    return situation;
}

std::array<double, 3> pictureShares(double range) {
    if (range < kHostageBelow) {
        return {0.25, 0.25, 0.5};
    }
    return {0.5, 0.5, 0.0};
}

std::optional<double> BandChance::chance(std::optional<TargetPicture> picture) const {
    // Keeps a chance that was never drawn apart from one drawn and found to be 0.
    if (status != ChanceStatus::Computed) {
        return std::nullopt;
    }
    return picture ? byPicture[chancePictureIndex(*picture)] : overall;
}

BandChance bandChance(const BandErrors& errors, const ChanceSettings& settings,
                      std::span<const WindCallError> everyCall) {
    BandChance chance;
    chance.from = errors.from;
    chance.to = errors.to;
    chance.estimates = static_cast<std::int32_t>(errors.rangingRatios.size());
    chance.ownWindCalls = static_cast<std::int32_t>(errors.windErrors.size());
    std::span<const WindCallError> calls = errors.windErrors;
    // With a smallest sample of 10, a band with 4 calls of its own and 25 in all draws from the
    // 25, while ownWindCalls still says 4.
    if (chance.ownWindCalls < settings.smallestSample && !everyCall.empty()) {
        calls = everyCall;
    }
    chance.windCalls = static_cast<std::int32_t>(calls.size());
    // The counts are filled in before the refusals, so a refused band still reports them.
    // Estimates are checked first: a band short of both is reported as short of estimates.
    if (chance.estimates < settings.smallestSample) {
        chance.status = ChanceStatus::NotEnoughEstimates;
        return chance;
    }
    // No wind calls at all is let through: the judgement's wind error then stays 0 in both parts.
    if (chance.windCalls > 0 && chance.windCalls < settings.smallestSample) {
        chance.status = ChanceStatus::NotEnoughWindCalls;
        return chance;
    }
    const std::int32_t from = std::clamp(errors.from, kNearestRange, kFarthestRange);
    // The lower bound is the clamped start, so the band holds at least one metre: 950 .. 1200 is
    // drawn as 950 .. 1000.
    const std::int32_t to = std::clamp(errors.to, from, kFarthestRange);
    ChanceDraws draws(settings.seed, from);
    std::array<std::int64_t, 3> hits{};
    double overall = 0.0;
    // At least one draw, as the chances are divided by this count.
    const std::int32_t count = std::max(settings.draws, 1);
    for (std::int32_t draw = 0; draw < count; ++draw) {
        const DrawnSituation situation = drawSituation(from, to, draws);
        Judgement judgement;
        // Ratio and wind error are picked independently and put back, so they may come from
        // different shots and come up repeatedly.
        judgement.rangingRatio = errors.rangingRatios[draws.draw(errors.rangingRatios.size())];
        if (!calls.empty()) {
            judgement.wind = calls[draws.draw(calls.size())];
        }
        const JudgedShot shot = judgedShot(situation, judgement);
        const std::array<double, 3> shares = pictureShares(situation.range);
        // The same shot is tried at all three pictures instead of drawing one. At 250 m a shot
        // that hits only the hostage picture adds 0.5 to the overall sum; at 300 m or more it adds
        // 0 there but still counts in that picture's own chance.
        for (std::size_t picture = 0; picture < kChancePictures.size(); ++picture) {
            if (isHit(judgedVerdict(shot, situation.range, kChancePictures[picture]))) {
                ++hits[picture];
                overall += shares[picture];
            }
        }
    }
    chance.status = ChanceStatus::Computed;
    chance.draws = count;
    for (std::size_t picture = 0; picture < kChancePictures.size(); ++picture) {
        chance.byPicture[picture] = static_cast<double>(hits[picture]) / count;
    }
    chance.overall = overall / count;
    return chance;
}

std::vector<WindCallError> everyWindCall(std::span<const BandErrors> bands) {
    std::vector<WindCallError> calls;
    for (const BandErrors& band : bands) {
        // Calls are picked by index, so the order of the bands affects which errors a seed draws.
        calls.insert(calls.end(), band.windErrors.begin(), band.windErrors.end());
    }
    return calls;
}

std::vector<BandChance> hitChances(std::span<const BandErrors> bands,
                                   const ChanceSettings& settings) {
    // Gathered once and kept alive through the loop, since bandChance only receives a span over
    // it.
    const std::vector<WindCallError> everyCall = everyWindCall(bands);
    std::vector<BandChance> chances;
    chances.reserve(bands.size());
    for (const BandErrors& band : bands) {
        chances.push_back(bandChance(band, settings, everyCall));
    }
    return chances;
}

}  // namespace training
