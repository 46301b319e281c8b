// Range estimates scored against the true range, and the session's tally.
#include "training/drill.h"

#include <cmath>
#include <cstdlib>

namespace training {

RangeScore scoreEstimate(std::int32_t estimate, double trueRange) {
    RangeScore score;
    score.estimate = estimate;
    score.trueRange = static_cast<std::int32_t>(trueRange);
    score.error = estimate - score.trueRange;
    // Guards the division below; estimate, trueRange and error are already filled, while
    // percentError and withinTenPercent keep their defaults.
    if (score.trueRange < 1) {
        return score;
    }
    // error x 100 is exact, so a whole per cent comes out whole (7, not
    // 7.000000000000001).
    score.percentError =
        (static_cast<double>(score.error) * 100.0) / static_cast<double>(score.trueRange);
    // The 10LL makes the product 64-bit, so a large error cannot overflow it. For a true range of
    // 410, 451 passes (410 <= 410) and 452 fails (420).
    score.withinTenPercent = 10LL * std::llabs(score.error) <= score.trueRange;
    return score;
}

void DrillTally::addShot(bool hit) {
    ++m_shots;
    if (hit) {
        ++m_hits;
    }
}

void DrillTally::addShot(bool hit, const RangeScore& estimate) {
    // Counts the shot itself, so a caller uses one overload per shot, not both.
    addShot(hit);
    ++m_drillShots;
    if (estimate.withinTenPercent) {
        ++m_withinTenPercent;
    }
    // Absolute values keep errors of +10 and -10 from cancelling: their mean is 10, not 0.
    m_sumAbsolutePercent += std::fabs(estimate.percentError);
}

void DrillTally::addWindCall(const WindCallScore& call) {
    // Leaves m_shots alone; the shot is counted by addShot.
    ++m_windCalls;
    m_valuesRight += call.valueRight() ? 1 : 0;
    m_sumDriftError += std::llabs(call.error());
}

std::optional<double> DrillTally::meanDriftError() const {
    if (m_windCalls == 0) {
        return std::nullopt;
    }
    // Converted before dividing, so a sum of 7 over 2 calls gives 3.5.
    return static_cast<double>(m_sumDriftError) / static_cast<double>(m_windCalls);
}

std::optional<double> DrillTally::hitRate() const {
    if (m_shots == 0) {
        return std::nullopt;
    }
    return static_cast<double>(m_hits) / static_cast<double>(m_shots);
}

std::optional<double> DrillTally::meanAbsolutePercentError() const {
    if (m_drillShots == 0) {
        return std::nullopt;
    }
    // Divides by drill shots, since shots without an estimate add nothing to the sum.
    return m_sumAbsolutePercent / static_cast<double>(m_drillShots);
}

}  // namespace training
