// The Progress window's figures from shots made here, worked out by hand:
// the bands' edges, the hit rates, the ranging error day by local day, the
// periods and the totals in words.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "history/progress.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"

using namespace history;

namespace {

using quelvartest::madeShot;
using quelvartest::timeOf;

TEST(Progress, EachRangeFallsInItsBand) {
    struct Case {
        double range;
        std::optional<int> band;
    };
    // Comparisons of order with NaN are false, so a range that is not a number must end up in no
    // band.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c :
         {Case{100.0, 0}, Case{199.0, 0}, Case{199.99, 0}, Case{200.0, 1}, Case{555.0, 4},
          Case{899.0, 7}, Case{900.0, 8}, Case{999.0, 8}, Case{1000.0, 8}, Case{99.99, {}},
          Case{1000.01, {}}, Case{0.0, {}}, Case{nan, {}}}) {
        SCOPED_TRACE(c.range);
        EXPECT_EQ(bandOf(c.range), c.band);
    }
}

// A shot at `range` metres, hit or not, at `time`, with an estimate or none.
ShotRecord shotAt(double range, bool hit, QDateTime time, std::optional<int> estimate = {},
                  std::int64_t id = 1) {
    // The id also serves as madeShot's n, so shots with different ids differ in their settings
    // too. Range and hit are then replaced by the ones the test asks for.
    ShotRecord shot = madeShot(static_cast<int>(id), timeOf(time), estimate);
    shot.id = id;
    shot.fired.range = range;
    shot.fired.hit = hit;
    return shot;
}

// A moment in March 2024 in the machine's own time zone, because the figures group shots by local
// day.
QDateTime local(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

TEST(Progress, HitRatesPerBand) {
    const std::vector<ShotRecord> shots = {
        shotAt(100, true, local(1, 9)),   shotAt(150, false, local(1, 9)),
        shotAt(199, true, local(1, 9)),   shotAt(200, false, local(1, 9)),
        shotAt(950, true, local(1, 9)),   shotAt(1000, true, local(1, 9)),
        shotAt(1000, false, local(1, 9)),
    };
    const ProgressFigures figures = progressOf(shots);
    // The shots at 100, 150 and 199 m, of which the one at 150 missed.
    const BandFigures& first = figures.bands[0];
    EXPECT_EQ(first.from, 100);
    EXPECT_EQ(first.to, 199);
    EXPECT_EQ(first.shots, 3);
    EXPECT_EQ(first.hits, 2);
    EXPECT_DOUBLE_EQ(*first.hitRate(), 2.0 / 3.0);
    EXPECT_EQ(figures.bands[1].shots, 1);
    // A band with shots but no hit has a rate of 0.0; a band without shots, as in the loop below,
    // has no rate at all.
    EXPECT_EQ(figures.bands[1].hitRate(), 0.0);
    for (int band = 2; band < 8; ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(figures.bands[band].from, (band + 1) * 100);
        EXPECT_EQ(figures.bands[band].to, (band + 1) * 100 + 99);
        EXPECT_EQ(figures.bands[band].shots, 0);
        EXPECT_EQ(figures.bands[band].hitRate(), std::nullopt);
    }
    // 950 m and both shots at 1000 m: the last band is the one that reaches a full hundred.
    const BandFigures& last = figures.bands[8];
    EXPECT_EQ(last.from, 900);
    EXPECT_EQ(last.to, 1000);
    EXPECT_EQ(last.shots, 3);
    EXPECT_EQ(last.hits, 2);
    EXPECT_EQ(figures.totals.shots, 7);
    EXPECT_EQ(figures.totals.hits, 4);
    EXPECT_DOUBLE_EQ(*figures.totals.hitRate, 4.0 / 7.0);
}

TEST(Progress, RangingErrorDayByLocalDay) {
    // Out of time order, and at both ends of a day.
    const std::vector<ShotRecord> shots = {
        shotAt(500, true, local(2, 23, 59), 550, 1),  // +50 m, 10 %: within
        shotAt(400, false, local(1, 12), std::nullopt, 2),
        shotAt(400, false, local(2, 0, 0), 300, 3),  // -100 m, 25 %
        shotAt(800, true, local(5, 8), 792, 4),      // -8 m, 1 %
        shotAt(300, true, local(1, 7), 330, 5),      // +30 m, 10 %: within
    };
    const ProgressFigures figures = progressOf(shots);
    // Days without an estimated shot get no entry, so the 3rd and 4th are missing. The check is
    // fatal because the lines below index into the list.
    ASSERT_EQ(figures.days.size(), 3u);
    EXPECT_EQ(figures.days[0].day, QDate(2024, 3, 1));
    // Two shots were fired on the 1st, but the one at 400 m has no estimate and is not a drill
    // shot.
    EXPECT_EQ(figures.days[0].drillShots, 1);
    EXPECT_DOUBLE_EQ(figures.days[0].meanAbsoluteError, 30.0);
    EXPECT_DOUBLE_EQ(figures.days[0].meanAbsolutePercentError, 10.0);
    EXPECT_EQ(figures.days[1].day, QDate(2024, 3, 2));
    EXPECT_EQ(figures.days[1].drillShots, 2);
    // The shots at 0:00 and 23:59 fall on the same day: (100 + 50) / 2 = 75 m, and (25 + 10) / 2 =
    // 17.5 %.
    EXPECT_DOUBLE_EQ(figures.days[1].meanAbsoluteError, 75.0);
    EXPECT_DOUBLE_EQ(figures.days[1].meanAbsolutePercentError, 17.5);
    EXPECT_EQ(figures.days[1].withinTenPercent, 1);
    EXPECT_EQ(figures.days[2].day, QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(figures.days[2].meanAbsoluteError, 8.0);

    const Totals& totals = figures.totals;
    EXPECT_EQ(totals.shots, 5);
    EXPECT_EQ(totals.drillShots, 4);
    EXPECT_EQ(totals.withinTenPercent, 3);
    // The mean is taken over the shots, (50 + 100 + 8 + 30) / 4 = 47 m, and not over the daily
    // means, which would give about 37.7.
    EXPECT_DOUBLE_EQ(*totals.meanAbsoluteError, 188.0 / 4.0);
    EXPECT_DOUBLE_EQ(*totals.meanAbsolutePercentError, (10.0 + 25.0 + 1.0 + 10.0) / 4.0);
    // The earliest shot stands last in the list, so first and last must come from the times and
    // not from the positions.
    EXPECT_EQ(totals.first, timeOf(local(1, 7)));
    EXPECT_EQ(totals.last, timeOf(local(5, 8)));

    // Impacts keep the order of the shots given, and take in the shot without an estimate.
    ASSERT_EQ(figures.impacts.size(), 5u);
    EXPECT_EQ(figures.impacts[1].shot, 2);
    EXPECT_EQ(figures.impacts[1].impact, shots[1].impact);
    EXPECT_FALSE(figures.impacts[1].hit);
}

TEST(Progress, TheCoachsFiguresHoldEachBandsErrorsAndPictures) {
    // 400 m judged 440 (a ratio of 1.1) at the kneeling rifleman with a call
    // of 10 at 9 in 13 MPH at 84 degrees; 450 m judged 405 at the standing
    // soldier, no call, a miss; 250 m, no estimate, a hostage hit.
    std::vector<ShotRecord> shots = {shotAt(400, true, local(1, 9), 440, 1),
                                     shotAt(450, false, local(1, 9), 405, 2),
                                     shotAt(250, false, local(1, 9), std::nullopt, 3)};
    shots[0].picture = TargetPicture::SoldierKneeling;
    shots[0].fired.settings.windSpeed = 13;
    shots[0].fired.settings.windDirection = 84;
    // The call is scored against the shot's own wind, so this has to follow the lines that set
    // speed and direction.
    shots[0].windCall = training::scoreWindCall({10, 9}, shots[0].fired.settings, 400);
    shots[1].picture = TargetPicture::SoldierStanding;
    // Cleared here and on the third shot so that only the first brings a wind error.
    shots[1].windCall.reset();
    shots[2].picture = TargetPicture::Hostage;
    shots[2].fired.hostageHit = true;
    shots[2].windCall.reset();
    const CoachFigures coach = progressOf(shots).coach;

    const training::BandErrors& fourHundred = coach.errors[3];
    EXPECT_EQ(fourHundred.from, 400);
    EXPECT_EQ(fourHundred.to, 499);
    // Each ratio is the estimate over the true range, in the order of the shots: 1.1 for 440 at
    // 400 m and 0.9 for 405 at 450 m.
    EXPECT_EQ(fourHundred.rangingRatios, (std::vector<double>{440.0 / 400.0, 405.0 / 450.0}));
    // Calling 10 against 13 MPH is 3 too low. 84 degrees is nearest to 3 on the clock, six hours
    // from the 9 called.
    EXPECT_EQ(fourHundred.windErrors, (std::vector<training::WindCallError>{{-3, 6}}));
    const auto kneeling =
        coach.pictures[3][training::chancePictureIndex(TargetPicture::SoldierKneeling)];
    EXPECT_EQ(kneeling.shots, 1);
    EXPECT_EQ(kneeling.hits, 1);
    EXPECT_EQ(kneeling.estimates, 1);
    // A sum of the percentages, not their mean; with one estimate here the two are equal. 40 m off
    // at 400 m is 10 %.
    EXPECT_DOUBLE_EQ(kneeling.absolutePercentSum, 10.0);
    const auto standing =
        coach.pictures[3][training::chancePictureIndex(TargetPicture::SoldierStanding)];
    EXPECT_EQ(standing.shots, 1);
    EXPECT_EQ(standing.hits, 0);
    EXPECT_DOUBLE_EQ(standing.absolutePercentSum, 10.0);
    // A hostage hit is no hit, and a shot without an estimate no error.
    const auto hostage = coach.pictures[1][training::chancePictureIndex(TargetPicture::Hostage)];
    EXPECT_EQ(hostage.shots, 1);
    EXPECT_EQ(hostage.hits, 0);
    EXPECT_EQ(hostage.estimates, 0);
    EXPECT_TRUE(coach.errors[1].rangingRatios.empty());
    EXPECT_EQ(coach.errors[8].to, 1000);
}

// With nothing to divide by, rates and means are empty rather than zero. The bands still have
// their edges, so a chart can be drawn without shots.
TEST(Progress, NoShotsGiveNoRatesAndNoDays) {
    const ProgressFigures figures = progressOf({});
    EXPECT_EQ(figures.totals.shots, 0);
    EXPECT_EQ(figures.totals.hitRate, std::nullopt);
    EXPECT_EQ(figures.totals.meanAbsoluteError, std::nullopt);
    EXPECT_EQ(figures.totals.first, std::nullopt);
    EXPECT_TRUE(figures.days.empty());
    EXPECT_TRUE(figures.impacts.empty());
    EXPECT_EQ(figures.bands[8].to, 1000);
}

TEST(Progress, PeriodsStartAtLocalMidnight) {
    const QDateTime now = local(10, 15, 30);
    struct Case {
        Period period;
        std::optional<QDateTime> from;
    };
    // Today counts as one of the days: seven days back from the 10th begin on the 4th, and thirty
    // on 10 February, as 2024 has a 29 February. The time of day, 15:30, is dropped.
    for (const Case& c : {Case{Period::Today, local(10, 0)}, Case{Period::SevenDays, local(4, 0)},
                          Case{Period::ThirtyDays, QDateTime(QDate(2024, 2, 10), QTime(0, 0))},
                          Case{Period::All, std::nullopt}}) {
        SCOPED_TRACE(static_cast<int>(c.period));
        const ShotQuery query = periodQuery(c.period, TargetPicture::Hostage, now);
        EXPECT_EQ(query.from, c.from ? std::optional(timeOf(*c.from)) : std::nullopt);
        // No period sets an upper end, so a shot fired after the query was made still falls in it.
        EXPECT_EQ(query.to, std::nullopt);
        EXPECT_EQ(query.picture, TargetPicture::Hostage);
    }
    EXPECT_EQ(periodQuery(Period::All, std::nullopt, now).picture, std::nullopt);
}

TEST(Progress, TotalsInWords) {
    struct Case {
        std::vector<ShotRecord> shots;
        std::int32_t skipped;
        const char* text;
    };
    // In the third case 440 at 400 m is 40 m or 10 % off and 480 at 500 m is 20 m or 4 %, which
    // makes the means 30.0 m and 7.0 %. Exactly 10 % counts as within. The cases with one and with
    // several also hold the singular and plural wording.
    const Case cases[] = {
        {{}, 0, "No shots."},
        {{shotAt(300, true, local(1, 9))}, 0, "1 shot, 1 hit (100.0 %)."},
        {{shotAt(300, false, local(1, 9)), shotAt(400, true, local(1, 9), 440),
          shotAt(500, false, local(1, 9), 480)},
         2,
         "3 shots, 1 hit (33.3 %). 2 drill shots: mean ranging error 30.0 m (7.0 %), 2 within "
         "10 %. 2 damaged rows were left out."},
        {{}, 1, "No shots. 1 damaged row was left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProgressTally tally;
        for (const ShotRecord& shot : c.shots) tally.add(shot);
        // Skipped rows are counted apart from the shots, so one damaged row alone still reads "No
        // shots."
        tally.addSkipped(c.skipped);
        EXPECT_EQ(totalsText(tally.figures().totals).toStdString(), c.text);
    }
}

}  // namespace
