// The Progress window's figures, added up shot by shot.
#include "history/progress.h"

#include <cstdlib>
#include <utility>

#include "training/drill.h"
#include "training/windcall.h"

namespace history {

namespace {

// Qt counts milliseconds since 1970-01-01 UTC whatever the QDateTime's own time zone, the same
// count that Time holds, so no zone conversion is needed here.
Time timeOf(const QDateTime& moment) {
    return Time(std::chrono::milliseconds(moment.toMSecsSinceEpoch()));
}

// The number picks the noun, so 1 gives "1 hit" while 0 and 12 give "0 hits" and "12 hits". The
// words may carry a verb that must agree too, as totalsText does with its damaged rows.
QString plural(std::int32_t count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString percent(double value) { return QString::number(value, 'f', 1) + QStringLiteral(" %"); }

}  // namespace

// Sets just the start and the picture; `to` and `shooter` stay empty, and an empty field of a
// ShotQuery takes them all.
ShotQuery periodQuery(Period period, std::optional<TargetPicture> picture, const QDateTime& now) {
    ShotQuery query;
    query.picture = picture;
    const QDate today = now.toLocalTime().date();
    switch (period) {
    case Period::Today: query.from = timeOf(today.startOfDay()); break;
    // Today is itself one of the seven days, hence 6 and not 7: on the 10th the period starts with
    // the 4th. startOfDay() gives the day's first valid moment, which also holds where a clock
    // change skips midnight.
    case Period::SevenDays: query.from = timeOf(today.addDays(-6).startOfDay()); break;
    case Period::ThirtyDays: query.from = timeOf(today.addDays(-29).startOfDay()); break;
    case Period::All: break;
    }
    return query;
}

std::optional<int> bandOf(double range) {
    // Written as a negated range test so that NaN, which fails both comparisons, gets no band
    // instead of reaching the cast below.
    if (!(range >= 100.0 && range <= 1000.0)) return std::nullopt;
    // The cast drops the fraction: 199.9 m gives 1 - 1 = band 0, and 950 m gives 9 - 1 = band 8.
    // Exactly 1000 m gives 9, one past the last band, and the next line brings it back to 8.
    const int band = static_cast<int>(range / 100.0) - 1;
    return band < kBands ? band : kBands - 1;
}

std::optional<double> BandFigures::hitRate() const {
    // No shots is told apart from a rate of 0, and the division by zero is kept out.
    if (shots == 0) return std::nullopt;
    return static_cast<double>(hits) / static_cast<double>(shots);
}

QDate ProgressTally::localDay(Time time) {
    const std::int64_t ms = time.time_since_epoch().count();
    // The cached day is the half-open span from m_dayStart to m_dayEnd, so a shot at the next
    // midnight belongs to the next day. m_day starts out invalid, which forces the lookup on the
    // first call. Shots out of order still get the right day, at the cost of more lookups.
    if (!m_day.isValid() || ms < m_dayStart || ms >= m_dayEnd) {
        m_day = QDateTime::fromMSecsSinceEpoch(ms).date();
        m_dayStart = m_day.startOfDay().toMSecsSinceEpoch();
        // The end is the next day's own start rather than the start plus 24 hours, since a day
        // with a clock change is 23 or 25 hours long.
        m_dayEnd = m_day.addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    return m_day;
}

void ProgressTally::add(const ShotRecord& shot) {
    const bool hit = shot.fired.hit;
    const bool hostageHit = shot.fired.hostageHit;
    ++m_shots;
    m_hits += hit ? 1 : 0;
    m_hostageHits += hostageHit ? 1 : 0;
    // A shot outside the bands still counts in the totals, the impacts and the drill days, but not
    // in a band or for the coach.
    if (const std::optional<int> band = bandOf(shot.fired.range)) {
        ++m_bands[*band].shots;
        m_bands[*band].hits += hit ? 1 : 0;
        m_bands[*band].hostageHits += hostageHit ? 1 : 0;
        addForTheCoach(shot, *band);
    }
    // Compared both ways because the shots may come in any order.
    if (!m_first || shot.time < *m_first) m_first = shot.time;
    if (!m_last || shot.time > *m_last) m_last = shot.time;
    m_impacts.push_back({shot.id, shot.impact, hit, hostageHit});
    if (shot.estimate) {
        const training::RangeScore score =
            training::scoreEstimate(*shot.estimate, shot.fired.range);
        // Creates the day on its first drill shot, and the count goes up at once, so a day in the
        // map has at least one shot and figures() can divide by it.
        Day& day = m_days[localDay(shot.time)];
        ++day.drillShots;
        // Absolute values are summed so that an estimate 50 m long and one 50 m short give a mean
        // of 50 m, not 0.
        day.absoluteErrorSum += std::llabs(score.error);
        day.absolutePercentSum += std::abs(score.percentError);
        day.withinTenPercent += score.withinTenPercent ? 1 : 0;
    }
}

void ProgressTally::addForTheCoach(const ShotRecord& shot, int band) {
    training::BandErrors& errors = m_coach.errors[band];
    PictureFigures& picture = m_coach.pictures[band][training::chancePictureIndex(shot.picture)];
    ++picture.shots;
    picture.hits += shot.fired.hit ? 1 : 0;
    if (shot.estimate) {
        // An estimate of 440 m at a true 400 m is kept as 1.1. The division cannot meet a zero,
        // because add() calls this only for a range that has a band, 100 m or more.
        errors.rangingRatios.push_back(static_cast<double>(*shot.estimate) / shot.fired.range);
        ++picture.estimates;
        picture.absolutePercentSum +=
            std::abs(training::scoreEstimate(*shot.estimate, shot.fired.range).percentError);
    }
    if (shot.windCall) {
        errors.windErrors.push_back(training::windCallError(
            shot.windCall->call.speed, shot.windCall->call.clock, shot.fired.settings.windSpeed,
            shot.fired.settings.windDirection));
    }
}

ProgressFigures ProgressTally::figures() const {
    ProgressFigures figures;
    figures.bands = m_bands;
    figures.coach = m_coach;
    for (int band = 0; band < kBands; ++band) {
        // The tally's own bands keep their default bounds; the real ones are filled into the copy
        // here. Band 0 becomes 100 to 199, band 7 becomes 800 to 899, and the last 900 to 1000.
        figures.bands[band].from = (band + 1) * 100;
        figures.bands[band].to = band == kBands - 1 ? 1000 : (band + 1) * 100 + 99;
        figures.coach.errors[band].from = figures.bands[band].from;
        figures.coach.errors[band].to = figures.bands[band].to;
    }
    Totals& totals = figures.totals;
    totals.shots = m_shots;
    totals.hits = m_hits;
    totals.hostageHits = m_hostageHits;
    totals.skipped = m_skipped;
    totals.first = m_first;
    totals.last = m_last;
    if (m_shots > 0) totals.hitRate = static_cast<double>(m_hits) / static_cast<double>(m_shots);
    std::int64_t absoluteErrorSum = 0;
    double absolutePercentSum = 0.0;
    // The map is sorted by date, which puts the days in order. The totals add up the sums, not the
    // days' means, so that a day weighs by its shots: one shot 10 m off and then three with 90 m
    // together give 100 / 4 = 25 m, not the 20 m between the means 10 and 30.
    for (const auto& [date, day] : m_days) {
        figures.days.push_back({date, day.drillShots,
                                static_cast<double>(day.absoluteErrorSum) / day.drillShots,
                                day.absolutePercentSum / day.drillShots, day.withinTenPercent});
        totals.drillShots += day.drillShots;
        totals.withinTenPercent += day.withinTenPercent;
        absoluteErrorSum += day.absoluteErrorSum;
        absolutePercentSum += day.absolutePercentSum;
    }
    if (totals.drillShots > 0) {
        totals.meanAbsoluteError = static_cast<double>(absoluteErrorSum) / totals.drillShots;
        totals.meanAbsolutePercentError = absolutePercentSum / totals.drillShots;
    }
    figures.impacts = m_impacts;
    return figures;
}

void ProgressTally::reserve(std::int64_t shots) {
    // A negative count would turn into a huge size in the cast.
    if (shots > 0) m_impacts.reserve(static_cast<std::size_t>(shots));
}

ProgressFigures ProgressTally::takeFigures() {
    // Both are taken out before figures() runs, so it copies empty ones. The counts, bands and
    // days stay in the tally.
    std::vector<ImpactPoint> impacts = std::exchange(m_impacts, {});
    CoachFigures coach = std::exchange(m_coach, {});
    ProgressFigures figures = this->figures();
    figures.impacts = std::move(impacts);
    // The coach's errors taken out above never had their bounds set, as figures() writes them into
    // its own copy; they are carried over before that copy is replaced.
    for (int band = 0; band < kBands; ++band) {
        coach.errors[band].from = figures.coach.errors[band].from;
        coach.errors[band].to = figures.coach.errors[band].to;
    }
    figures.coach = std::move(coach);
    return figures;
}

ProgressFigures progressOf(std::span<const ShotRecord> shots) {
    ProgressTally tally;
    for (const ShotRecord& shot : shots) tally.add(shot);
    return tally.figures();
}

QString totalsText(const Totals& totals) {
    QString text;
    if (totals.shots == 0) {
        text = QStringLiteral("No shots.");
    } else {
        // The rate is read without a check: figures() sets it whenever there are shots, and a
        // Totals filled elsewhere must do the same. The three texts go into one arg() call, which
        // does not search the inserted text for markers.
        text = QStringLiteral("%1, %2 (%3)")
                   .arg(plural(totals.shots, "shot", "shots"), plural(totals.hits, "hit", "hits"),
                        percent(*totals.hitRate * 100.0));
        if (totals.hostageHits > 0) {
            text += QStringLiteral(", %1").arg(
                plural(totals.hostageHits, "hostage hit", "hostage hits"));
        }
        text += QLatin1Char('.');
    }
    // Stands apart from the shots' sentence; both means must be set when drillShots is above 0, as
    // figures() sees to.
    if (totals.drillShots > 0) {
        text += QStringLiteral(" %1: mean ranging error %2 m (%3), %4 within 10 %.")
                    .arg(plural(totals.drillShots, "drill shot", "drill shots"),
                         QString::number(*totals.meanAbsoluteError, 'f', 1),
                         percent(*totals.meanAbsolutePercentError))
                    .arg(totals.withinTenPercent);
    }
    if (totals.skipped > 0) {
        text += QStringLiteral(" %1 left out.")
                    .arg(plural(totals.skipped, "damaged row was", "damaged rows were"));
    }
    return text;
}

}  // namespace history
