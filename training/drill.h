#pragma once
// The range-estimation drill: an estimate in whole metres (100 .. 1000)
// scored against the true range, and the running tally of a session's shots.
// Plain arithmetic on the values given; it never reads a simulator state.

#include <cstdint>
#include <optional>

#include "training/windcall.h"

namespace training {

struct RangeScore {
    std::int32_t estimate = 0;   // metres
    std::int32_t trueRange = 0;  // metres
    std::int32_t error = 0;      // estimate - true range, metres; + is too far
    double percentError = 0.0;   // (error x 100) / true range, signed
    // |error| <= 10 % of the true range, decided on whole metres as
    // 10 x |error| <= true range. The boundary counts as within: the drill
    // says "within 10 %", and in whole metres the comparison is exact, so a
    // guess exactly 10 % off (550 for 500) is not lost to a rounding of
    // 10 % to the nearest double.
    bool withinTenPercent = false;
    friend bool operator==(const RangeScore&, const RangeScore&) = default;
};

// `trueRange` is the state's range (whole metres, 100 .. 1000); its fraction,
// if any, is discarded toward zero as the model converts to whole numbers.
// A true range below 1 m scores a per-cent error of 0 and counts as not
// within.
RangeScore scoreEstimate(std::int32_t estimate, double trueRange);

// A session's shots so far. Every shot counts toward the hit rate (a hit on
// the hostage as no hit); the ones fired with a range estimate also count
// as drill shots, and the ones fired with a wind call as wind calls.
class DrillTally {
public:
    void addShot(bool hit);
    void addShot(bool hit, const RangeScore& estimate);
    // The shot just added hit the hostage.
    void addHostageHit() { ++m_hostageHits; }
    // The wind call of the shot just added.
    void addWindCall(const WindCallScore& call);

    std::int32_t shots() const { return m_shots; }
    std::int32_t hits() const { return m_hits; }
    std::int32_t drillShots() const { return m_drillShots; }
    std::int32_t withinTenPercent() const { return m_withinTenPercent; }
    std::int32_t hostageHits() const { return m_hostageHits; }
    std::int32_t windCalls() const { return m_windCalls; }
    std::int32_t valuesRight() const { return m_valuesRight; }
    // hits / shots; none before the first shot.
    std::optional<double> hitRate() const;
    // The mean of |per-cent error| over the drill shots; none before the first.
    std::optional<double> meanAbsolutePercentError() const;
    // The mean of |called drift - true drift| over the wind calls, view
    // pixels; none before the first.
    std::optional<double> meanDriftError() const;

private:
    std::int32_t m_shots = 0;
    std::int32_t m_hits = 0;
    std::int32_t m_drillShots = 0;
    std::int32_t m_withinTenPercent = 0;
    double m_sumAbsolutePercent = 0.0;
    std::int32_t m_hostageHits = 0;
    std::int32_t m_windCalls = 0;
    std::int32_t m_valuesRight = 0;
    std::int64_t m_sumDriftError = 0;
};

}  // namespace training
