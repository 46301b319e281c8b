#pragma once
// The figures of the Progress window, from checked shots: the hit rate in
// each 100 m band of the true range, the mean absolute ranging error of the
// drill shots day by day, the impacts around the point of aim, the totals,
// and what the coach plans from (each band's estimates and wind calls as
// errors, its shots at each picture). Days are the local calendar's.
// Computed shot by shot, so a history of any size needs no more memory than
// its impacts and its drill shots' errors.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "core/simulatorstate.h"
#include "history/records.h"
#include "training/clicksearch.h"
#include "training/hitchance.h"

namespace history {

// The periods the Progress window offers.
enum class Period { Today, SevenDays, ThirtyDays, All };

// The shots of `period` up to `now`, of one picture or of all: today from the
// last local midnight, 7 and 30 days from the local midnight that starts the
// seventh or thirtieth day counting today, all without a start.
ShotQuery periodQuery(Period period, std::optional<TargetPicture> picture, const QDateTime& now);

// The bands of the true range: 100-199, 200-299, ..., 800-899, and 900-1000,
// which takes 1000 m too.
inline constexpr int kBands = 9;
// The band of a true range from 100 to 1000 m; none outside them.
std::optional<int> bandOf(double range);

struct BandFigures {
    std::int32_t from = 100;  // metres, the band's first
    std::int32_t to = 199;    // metres, its last
    std::int32_t shots = 0;
    std::int32_t hits = 0;
    std::int32_t hostageHits = 0;           // not among the hits
    std::optional<double> hitRate() const;  // hits / shots, none without shots
};

// The drill shots (those fired with a range estimate) of one day.
struct DayFigures {
    QDate day;
    std::int32_t drillShots = 0;
    double meanAbsoluteError = 0.0;         // metres, |estimate - true range|
    double meanAbsolutePercentError = 0.0;  // of the true range
    std::int32_t withinTenPercent = 0;
};

struct ImpactPoint {
    std::int64_t shot = 0;  // the shot's id
    training::Offset impact;
    bool hit = false;
    bool hostageHit = false;  // a hit on the hostage, which is no hit
};

struct Totals {
    std::int32_t shots = 0;
    std::int32_t hits = 0;
    std::int32_t hostageHits = 0;
    std::int32_t drillShots = 0;
    std::int32_t withinTenPercent = 0;
    std::optional<double> hitRate;                   // hits / shots
    std::optional<double> meanAbsoluteError;         // metres, over the drill shots
    std::optional<double> meanAbsolutePercentError;  // per cent, over the drill shots
    std::optional<Time> first;                       // the earliest shot
    std::optional<Time> last;                        // the latest
    std::int32_t skipped = 0;  // rows that failed their check and were left out
};

// The shots of one band at one picture, for the weak-spot course.
struct PictureFigures {
    std::int32_t shots = 0;
    std::int32_t hits = 0;  // a hostage hit is no hit
    std::int32_t estimates = 0;
    double absolutePercentSum = 0.0;  // of the estimates' errors, per cent of the true range
};

// What the coach plans from: each band's errors (the drill's estimates as
// ratios to the true range, the wind calls as the call less the wind), for
// the hit chances, and its shots at each picture (training::kChancePictures'
// order), for the weak-spot course.
struct CoachFigures {
    std::array<training::BandErrors, kBands> errors;
    std::array<std::array<PictureFigures, 3>, kBands> pictures{};
};

struct ProgressFigures {
    std::array<BandFigures, kBands> bands;
    std::vector<DayFigures> days;  // in order, only days with drill shots
    std::vector<ImpactPoint> impacts;
    Totals totals;
    CoachFigures coach;
};

// Adds up the figures one shot at a time, in any order.
class ProgressTally {
public:
    void add(const ShotRecord& shot);
    void addSkipped(std::int32_t rows) { m_skipped += rows; }
    // Room for `shots` impacts at once, when it is known how many come.
    void reserve(std::int64_t shots);
    ProgressFigures figures() const;
    // The same figures, the impacts and the coach's errors moved out rather
    // than copied; the tally holds none of them afterwards.
    ProgressFigures takeFigures();

private:
    struct Day {
        std::int32_t drillShots = 0;
        std::int64_t absoluteErrorSum = 0;
        double absolutePercentSum = 0.0;
        std::int32_t withinTenPercent = 0;
    };
    QDate localDay(Time time);
    // The shot's errors and picture for the coach, in band `band`.
    void addForTheCoach(const ShotRecord& shot, int band);

    std::array<BandFigures, kBands> m_bands{};
    CoachFigures m_coach;
    std::map<QDate, Day> m_days;
    std::vector<ImpactPoint> m_impacts;
    std::int32_t m_shots = 0;
    std::int32_t m_hits = 0;
    std::int32_t m_hostageHits = 0;
    std::int32_t m_skipped = 0;
    std::optional<Time> m_first;
    std::optional<Time> m_last;
    // The local day last looked up and where it starts and ends, so shots in
    // time order convert a time to a date once a day, not once a shot.
    QDate m_day;
    std::int64_t m_dayStart = 0;
    std::int64_t m_dayEnd = 0;
};

ProgressFigures progressOf(std::span<const ShotRecord> shots);

// The totals in words: "12 shots, 9 hits (75.0 %). 4 drill shots: mean
// ranging error 31.5 m (6.3 %), 3 within 10 %." and "No shots." without any;
// hostage hits, when there were any, after the hits ("12 shots, 8 hits
// (66.7 %), 1 hostage hit."); rows left out are named last ("2 damaged rows
// were left out.").
QString totalsText(const Totals& totals);

}  // namespace history
