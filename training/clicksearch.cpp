// The one click search: stepping and halving over the last linear stage of each axis.
#include "training/clicksearch.h"

#include <algorithm>
#include <cstdlib>

#include "core/ballistics.h"
#include "core/simulatorstate.h"

namespace training {
namespace {

struct Candidate {
    std::int32_t clicks;
    std::int32_t miss;  // |offset|
};

// The better of two candidates: the smaller miss, then the fewer clicks,
// then the positive. (The two runs compared are neighbours, so with equal
// misses their fewest clicks never differ in sign alone; the last rule is
// there so the search says the whole rule it keeps.)
Candidate better(Candidate first, Candidate second) {
    if (first.miss != second.miss) {
        return first.miss < second.miss ? first : second;
    }
    if (std::abs(first.clicks) != std::abs(second.clicks)) {
        return std::abs(first.clicks) < std::abs(second.clicks) ? first : second;
    }
    return first.clicks > second.clicks ? first : second;
}

// The first clicks from `low` to `high` whose offset is at least `value`, or
// high + 1 if there are none, by halving; `offset` never falls as the
// clicks grow.
template <typename Offset>
std::int32_t firstAtLeast(const Offset& offset, std::int32_t value, std::int32_t low,
                          std::int32_t high) {
    ++high;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (offset(middle) >= value) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// The same, starting from a guess: steps of 1, 2, 4, ... away from it until
// the answer is passed, then halving of the last step. A guess a few clicks
// off costs a few candidates; any guess gives the same answer.
template <typename Offset>
std::int32_t firstAtLeastNear(const Offset& offset, std::int32_t value, std::int32_t low,
                              std::int32_t high, std::int32_t guess) {
    std::int32_t known = std::clamp(guess, low, high);
    if (offset(known) >= value) {
        // The answer is `known` or below it.
        for (std::int32_t step = 1;; step *= 2) {
            if (known - low <= step) {
                return firstAtLeast(offset, value, low, known - 1);
            }
            const std::int32_t probe = known - step;
            if (offset(probe) < value) {
                return firstAtLeast(offset, value, probe + 1, known - 1);
            }
            known = probe;
        }
    }
    // The answer is above `known`, or there is none.
    for (std::int32_t step = 1;; step *= 2) {
        if (high - known <= step) {
            return firstAtLeast(offset, value, known + 1, high);
        }
        const std::int32_t probe = known + step;
        if (offset(probe) >= value) {
            return firstAtLeast(offset, value, known + 1, probe - 1);
        }
        known = probe;
    }
}

// The clicks from -limit to limit that bring `offset` nearest zero, for an
// offset that never falls as the clicks grow; `guess` is where it is thought
// to cross zero. The clicks of one offset value form one run; the nearest
// values are the first at or above zero and the last below it, and in each
// run the fewest clicks are those nearest 0, so only the run that holds the
// crossing's far side from 0 needs its end found.
template <typename Offset>
std::int32_t nearestOnRisingOffset(std::int32_t limit, const Offset& offset, std::int32_t guess) {
    const std::int32_t crossing = firstAtLeastNear(offset, 0, -limit, limit, guess);
    bool found = false;
    Candidate best{};
    if (crossing <= limit) {
        // The run from the crossing up: its fewest clicks are the crossing
        // itself, or when it lies below 0, the run's last clicks up to 0.
        const std::int32_t above = offset(crossing);
        const std::int32_t fewest =
            crossing >= 0 ? crossing
                          : firstAtLeastNear(offset, above + 1, crossing + 1, 0, crossing + 1) - 1;
        best = {fewest, above};
        found = true;
    }
    if (crossing > -limit) {
        // The run below the crossing: its last clicks, or when they lie above
        // 0, the run's first clicks down to 0.
        const std::int32_t last = crossing - 1;
        const std::int32_t below = offset(last);
        const std::int32_t fewest =
            last <= 0 ? last : firstAtLeastNear(offset, below, 0, last, last);
        const Candidate candidate{fewest, -below};
        best = found ? better(best, candidate) : candidate;
    }
    return best.clicks;
}

// Where a linear stage of `perClick` pixels a click cancels `pixels`, as
// whole clicks within the bounds: the search's first guess.
std::int32_t cancellingClicks(double pixels, double perClick, std::int32_t limit) {
    const double clicks = pixels / perClick;
    if (!(clicks > -limit)) {  // also NaN
        return -limit;
    }
    return clicks < limit ? static_cast<std::int32_t>(clicks) : limit;
}

}  // namespace

ShotSettings settingsOf(const CSimulatorState& state) {
    return {state.m_nZeroRange, state.m_nElevation, state.m_nWindage, state.m_dWindSpeed,
            state.m_dWindDir};
}

ShotAtRange::ShotAtRange(const ShotSettings& settings, double range)
    : m_range(range),
      m_y0(ballistics::verticalStages(range, settings.zeroRange, 0).y0),
      m_x1(ballistics::horizontalStages(range, 0, settings.windSpeed, settings.windDirection).x1) {}

Offset ShotAtRange::impact(Clicks clicks) const {
    return {dx(clicks.windage), dy(clicks.elevation)};
}

std::int32_t ShotAtRange::dy(std::int32_t elevation) const {
    return ballistics::finalStage(ballistics::elevationStage(m_range, m_y0, elevation));
}

std::int32_t ShotAtRange::dx(std::int32_t windage) const {
    return ballistics::finalStage(ballistics::windageStage(m_range, m_x1, windage));
}

Clicks ShotAtRange::nearestClicks() const {
    // dy falls as the elevation grows (up clicks raise the impact), so the
    // search runs on -dy; |dy| is the same.
    const auto lower = [this](std::int32_t clicks) { return -dy(clicks); };
    const auto right = [this](std::int32_t clicks) { return dx(clicks); };
    // The first guesses: where the click term alone would cancel y0 and x1.
    const double perClick = m_range * 0.0025;
    const std::int32_t elevationGuess =
        cancellingClicks(static_cast<double>(m_y0), perClick, kElevationLimit);
    const std::int32_t windageGuess =
        cancellingClicks(-static_cast<double>(m_x1), perClick, kWindageLimit);
    return {nearestOnRisingOffset(kElevationLimit, lower, elevationGuess),
            nearestOnRisingOffset(kWindageLimit, right, windageGuess)};
}

}  // namespace training
