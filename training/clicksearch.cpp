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

// The clicks from -limit to limit that bring `offset` nearest zero, for an
// offset that never falls as the clicks grow. The clicks of one offset value
// form one run; the nearest values are the first at or above zero and the
// last below it, and in each run the fewest clicks are the ones nearest 0.
template <typename Offset>
std::int32_t nearestOnRisingOffset(std::int32_t limit, Offset offset) {
    // The first clicks whose offset is at least `value`; limit + 1 if none.
    const auto firstAtLeast = [&](std::int32_t value) {
        std::int32_t low = -limit;
        std::int32_t high = limit + 1;
        while (low < high) {
            const std::int32_t middle = low + (high - low) / 2;
            if (offset(middle) >= value) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    };
    const auto fewestWithin = [](std::int32_t first, std::int32_t last) {
        return std::clamp<std::int32_t>(0, first, last);
    };

    const std::int32_t crossing = firstAtLeast(0);
    bool found = false;
    Candidate best{};
    if (crossing <= limit) {
        const std::int32_t above = offset(crossing);
        const std::int32_t last = firstAtLeast(above + 1) - 1;
        best = {fewestWithin(crossing, last), above};
        found = true;
    }
    if (crossing > -limit) {
        const std::int32_t below = offset(crossing - 1);
        const std::int32_t first = firstAtLeast(below);
        const Candidate candidate{fewestWithin(first, crossing - 1), -below};
        best = found ? better(best, candidate) : candidate;
    }
    return best.clicks;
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
    return {nearestOnRisingOffset(kElevationLimit, [this](std::int32_t clicks) { return -dy(clicks); }),
            nearestOnRisingOffset(kWindageLimit, [this](std::int32_t clicks) { return dx(clicks); })};
}

}  // namespace training
