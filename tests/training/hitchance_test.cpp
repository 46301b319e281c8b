// The coach's hit chances: a trainee without errors is the model itself,
// a larger error never helps, the draws are fixed by their seed, and a band
// without enough of the trainee's own errors says so instead of guessing.
#include "training/hitchance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/simulatorstate.h"
#include "display/geometry/geometry.h"
#include "tests/training/printers.h"
#include "training/rangecard.h"

namespace {

using display::ImpactVerdict;
using training::BandChance;
using training::BandErrors;
using training::ChanceStatus;
using training::DrawnSituation;
using training::Judgement;
using training::WindCallError;

constexpr TargetPicture kStanding = TargetPicture::SoldierStanding;
constexpr TargetPicture kKneeling = TargetPicture::SoldierKneeling;
constexpr TargetPicture kHostage = TargetPicture::Hostage;

// The last metre of the band that starts at `from`, as the Progress window
// bands the range.
std::int32_t bandEnd(std::int32_t from) { return from == 900 ? 1000 : from + 99; }

// `count` ratios spread evenly from 1 - spread to 1 + spread.
std::vector<double> spreadRatios(double spread, int count = 11) {
    std::vector<double> ratios;
    for (int index = 0; index < count; ++index) {
        ratios.push_back(1.0 + spread * (2.0 * index / (count - 1) - 1.0));
    }
    return ratios;
}

BandErrors bandOf(std::int32_t from, std::vector<double> ratios,
                  std::vector<WindCallError> wind = {}) {
    return {from, bandEnd(from), std::move(ratios), std::move(wind)};
}

// The shot a shooter who knows the range and the wind fires, worked through
// the simulator state itself: the zero at the range's nearest 100 m, the
// range card's clicks for the range in the true wind, the target's anchor
// under the crosshair; and the impact view's verdict on it.
ImpactVerdict exactVerdict(const DrawnSituation& situation, TargetPicture picture) {
    CSimulatorState state;
    const auto range = static_cast<std::int32_t>(situation.range);
    state.m_nZeroRange = std::clamp((range + 50) / 100 * 100, 100, 1000);
    state.m_dWindSpeed = situation.windSpeed;
    state.m_dWindDir = situation.windDirection;
    state.m_dRange = situation.range;
    state.m_dScale = display::sceneScale(situation.range);
    const training::RangeCardRow row =
        training::rangeCardRow(training::settingsOf(state), static_cast<std::int32_t>(range));
    state.m_nElevation = row.elevationClicks;
    state.m_nWindage = row.windageClicks;
    const Point impact = state.ComputeImpact(state.m_dRange);
    const Point anchor{state.m_nTargetX, state.m_nTargetY};
    return display::impactVerdict(picture, impact, anchor, state.m_dScale,
                                  Point{state.m_nCenterX, state.m_nCenterY});
}

// The band's draws made again in the computation's order (the situation,
// then an estimate, then a wind call when there are any), each judged shot's
// verdict counted at `picture`.
struct Replay {
    int hits = 0;
    int hostageHits = 0;
    int exactHits = 0;  // of the same situations shot with the range and wind known
};
Replay replay(const BandErrors& errors, TargetPicture picture, int draws,
              std::uint64_t seed = training::kDefaultChanceSeed) {
    training::ChanceDraws source(seed, errors.from);
    Replay counted;
    for (int draw = 0; draw < draws; ++draw) {
        const DrawnSituation situation = training::drawSituation(errors.from, errors.to, source);
        Judgement judgement;
        judgement.rangingRatio = errors.rangingRatios[source.draw(errors.rangingRatios.size())];
        if (!errors.windErrors.empty()) {
            judgement.wind = errors.windErrors[source.draw(errors.windErrors.size())];
        }
        const ImpactVerdict verdict = training::judgedVerdict(
            training::judgedShot(situation, judgement), situation.range, picture);
        counted.hits += verdict == ImpactVerdict::Hit ? 1 : 0;
        counted.hostageHits += verdict == ImpactVerdict::HostageHit ? 1 : 0;
        counted.exactHits += exactVerdict(situation, picture) == ImpactVerdict::Hit ? 1 : 0;
    }
    return counted;
}

TEST(JudgedShot, WithoutErrorsIsTheModelsOwnShotWithTheExactSettings) {
    // Ranges across the bands, calm and strong winds from every side, each
    // picture: the judged shot of a trainee without error is the shot the
    // simulator fires with the zero nearest the range and the range card's
    // clicks, and its verdict the impact view's.
    const DrawnSituation situations[] = {
        {100, 0, 0},     {149, 12, 90},  {150, 30, 270}, {199, 7, 20},   {250, 15, 300},
        {299, 3, 355},   {300, 15, 180}, {437, 10, 84},  {550, 0, 45},   {612, 15, 254},
        {700, 9, 255},   {749, 30, 105}, {800, 15, 14},  {851, 22, 330}, {950, 30, 90},
        {1000, 30, 270}, {1000, 0, 0},   {333, 11, 165}, {888, 28, 195}, {999, 17, 64},
    };
    for (const DrawnSituation& situation : situations) {
        SCOPED_TRACE(::testing::Message() << situation.range << " m, " << situation.windSpeed
                                          << " MPH at " << situation.windDirection);
        const training::JudgedShot shot = training::judgedShot(situation, Judgement{});
        EXPECT_EQ(shot.judgedRange, static_cast<std::int32_t>(situation.range));
        EXPECT_EQ(shot.calledSpeed, situation.windSpeed);
        EXPECT_EQ(shot.calledDirection, situation.windDirection);
        for (const TargetPicture picture : training::kChancePictures) {
            EXPECT_EQ(training::judgedVerdict(shot, situation.range, picture),
                      exactVerdict(situation, picture))
                << "picture " << static_cast<int>(picture);
        }
    }
}

TEST(BandChance, WithoutErrorsIsTheExactSettingsHitRateOfTheSameSituations) {
    for (const std::int32_t from : {100, 200, 300, 400, 500, 600, 700, 800, 900}) {
        SCOPED_TRACE(from);
        const BandErrors errors = bandOf(from, std::vector<double>(12, 1.0),
                                         std::vector<WindCallError>(10, WindCallError{}));
        const training::ChanceSettings settings{2000, training::kDefaultChanceSeed,
                                                training::kSmallestSample};
        const BandChance chance = training::bandChance(errors, settings);
        ASSERT_EQ(chance.status, ChanceStatus::Computed);
        EXPECT_EQ(chance.draws, 2000);
        for (const TargetPicture picture : training::kChancePictures) {
            const Replay counted = replay(errors, picture, 2000);
            EXPECT_EQ(counted.hits, counted.exactHits);
            EXPECT_EQ(chance.chance(picture), counted.exactHits / 2000.0)
                << "picture " << static_cast<int>(picture);
        }
    }
}

TEST(BandChance, AHitOnTheHostageIsNoHit) {
    // Ranged a tenth short or long at 200 m, some shots at the hostage scene
    // land on the hostage: they count as the misses do.
    const BandErrors errors = bandOf(200, spreadRatios(0.3));
    const BandChance chance =
        training::bandChance(errors, {4000, training::kDefaultChanceSeed, 10});
    const Replay counted = replay(errors, kHostage, 4000);
    ASSERT_GT(counted.hostageHits, 0);
    EXPECT_EQ(chance.chance(kHostage), counted.hits / 4000.0);
}

TEST(BandChance, ALargerRangingErrorNeverRaisesTheChance) {
    // Each row the same pattern of errors, wider: from none to 30 % either way.
    const double spreads[] = {0.0, 0.01, 0.02, 0.05, 0.1, 0.2, 0.3};
    for (const std::int32_t from : {100, 200, 300, 500, 700, 900}) {
        SCOPED_TRACE(from);
        BandChance previous;
        for (std::size_t row = 0; row < std::size(spreads); ++row) {
            SCOPED_TRACE(spreads[row]);
            const BandChance chance =
                training::bandChance(bandOf(from, spreadRatios(spreads[row])));
            ASSERT_EQ(chance.status, ChanceStatus::Computed);
            if (row == 0) {
                // Without error every shot by the book hits a soldier.
                EXPECT_EQ(chance.chance(kStanding), 1.0);
                EXPECT_EQ(chance.chance(kKneeling), 1.0);
            } else {
                EXPECT_LE(chance.overall, previous.overall);
                for (std::size_t picture = 0; picture < 3; ++picture) {
                    EXPECT_LE(chance.byPicture[picture], previous.byPicture[picture]);
                }
            }
            previous = chance;
        }
        // A third off either way is plainly worse than none, beyond 200 m.
        if (from > 200) {
            EXPECT_LT(previous.overall, 0.9);
        }
    }
}

TEST(BandChance, ALargerWindCallErrorNeverRaisesTheChance) {
    // The range known, the wind called off by a spread of speeds and of
    // directions either way.
    struct Spread {
        double speed;
        double direction;
    };
    const Spread spreads[] = {{0, 0}, {1, 0}, {3, 15}, {5, 30}, {10, 60}, {15, 90}};
    for (const std::int32_t from : {300, 600, 900}) {
        SCOPED_TRACE(from);
        BandChance previous;
        for (std::size_t row = 0; row < std::size(spreads); ++row) {
            SCOPED_TRACE(row);
            std::vector<WindCallError> wind;
            for (const double speed : {-1.0, 0.0, 1.0}) {
                for (const double direction : {-1.0, 0.0, 1.0, 0.5}) {
                    wind.push_back(
                        {speed * spreads[row].speed, direction * spreads[row].direction});
                }
            }
            const BandChance chance =
                training::bandChance(bandOf(from, std::vector<double>(10, 1.0), wind));
            ASSERT_EQ(chance.status, ChanceStatus::Computed);
            EXPECT_EQ(chance.windCalls, 12);
            if (row > 0) {
                EXPECT_LE(chance.overall, previous.overall);
                for (std::size_t picture = 0; picture < 3; ++picture) {
                    EXPECT_LE(chance.byPicture[picture], previous.byPicture[picture]);
                }
            }
            previous = chance;
        }
        EXPECT_LT(previous.overall, 0.9);
    }
}

TEST(BandChance, AFixedSeedGivesFixedNumbers) {
    const BandErrors errors = bandOf(
        600, spreadRatios(0.08, 14),
        {{2, 30}, {-3, 0}, {0, -30}, {5, 60}, {1, 0}, {0, 0}, {-2, 30}, {4, -30}, {0, 0}, {3, 0}});
    const BandChance first = training::bandChance(errors);
    const BandChance again = training::bandChance(errors);
    EXPECT_EQ(first.overall, again.overall);
    EXPECT_EQ(first.byPicture, again.byPicture);
    EXPECT_EQ(first.draws, training::kDefaultDraws);
    // The numbers themselves, which the standard fixes for this seed with
    // every standard library: the engine, the seed sequence and our own
    // reduction of its draws.
    EXPECT_EQ(first.byPicture[0], 0.3713);
    EXPECT_EQ(first.byPicture[1], 0.276);
    EXPECT_EQ(first.byPicture[2], 0.3449);
    // Another seed draws other situations and errors: near, not the same.
    const BandChance other =
        training::bandChance(errors, {training::kDefaultDraws, 7, training::kSmallestSample});
    EXPECT_NE(other.byPicture, first.byPicture);
    EXPECT_NEAR(other.overall, first.overall, 0.03);
    // Each band draws from its own stream: a band's chance does not depend
    // on the bands computed before it.
    const std::vector<BandErrors> bands = {bandOf(300, spreadRatios(0.2)), errors};
    EXPECT_EQ(training::hitChances(bands)[1].byPicture, first.byPicture);
}

TEST(ChanceDraws, AreFixedBySeedAndBandAndEvenlySpread) {
    training::ChanceDraws one(11, 300);
    training::ChanceDraws same(11, 300);
    training::ChanceDraws otherBand(11, 400);
    std::vector<int> counts(7, 0);
    bool differs = false;
    for (int draw = 0; draw < 7000; ++draw) {
        const std::uint64_t value = one.draw(7);
        ASSERT_EQ(value, same.draw(7));
        differs = differs || value != otherBand.draw(7);
        ++counts[value];
    }
    EXPECT_TRUE(differs);
    for (const int count : counts) {
        EXPECT_NEAR(count, 1000, 120);
    }
    EXPECT_EQ(one.draw(0), 0U);
    EXPECT_EQ(one.draw(1), 0U);
}

TEST(BandChance, TooSmallASampleIsToldAndNotDrawn) {
    struct Case {
        int estimates;
        int windCalls;
        ChanceStatus status;
    };
    const Case cases[] = {
        {0, 0, ChanceStatus::NotEnoughEstimates},  {9, 0, ChanceStatus::NotEnoughEstimates},
        {9, 20, ChanceStatus::NotEnoughEstimates}, {10, 0, ChanceStatus::Computed},
        {10, 1, ChanceStatus::NotEnoughWindCalls}, {25, 9, ChanceStatus::NotEnoughWindCalls},
        {10, 10, ChanceStatus::Computed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.estimates << " estimates, " << c.windCalls << " calls");
        const BandChance chance = training::bandChance(
            bandOf(400, std::vector<double>(static_cast<std::size_t>(c.estimates), 1.0),
                   std::vector<WindCallError>(static_cast<std::size_t>(c.windCalls))));
        EXPECT_EQ(chance.status, c.status);
        EXPECT_EQ(chance.estimates, c.estimates);
        EXPECT_EQ(chance.windCalls, c.windCalls);
        if (c.status == ChanceStatus::Computed) {
            EXPECT_EQ(chance.chance(std::nullopt), 1.0);
            EXPECT_EQ(chance.draws, training::kDefaultDraws);
        } else {
            EXPECT_FALSE(chance.chance(std::nullopt).has_value());
            EXPECT_FALSE(chance.chance(kStanding).has_value());
            EXPECT_EQ(chance.draws, 0);
        }
    }
    // The smallest sample is a setting.
    EXPECT_EQ(training::bandChance(bandOf(400, {1.0, 1.0, 1.0}), {100, 1, 3}).status,
              ChanceStatus::Computed);
}

TEST(HitChances, ABandWithFewWindCallsOfItsOwnDrawsFromEveryBands) {
    // Reading the flag does not depend on the range: 600 m with 3 calls of
    // its own and 900 m with none draw from all 15; 300 m from its own 12.
    const std::vector<WindCallError> twelve(12, WindCallError{2, 30});
    const std::vector<WindCallError> three(3, WindCallError{-1, 0});
    const std::vector<BandErrors> bands = {bandOf(300, std::vector<double>(10, 1.0), twelve),
                                           bandOf(600, std::vector<double>(10, 1.0), three),
                                           bandOf(900, std::vector<double>(10, 1.0))};
    const std::vector<BandChance> chances = training::hitChances(bands);
    ASSERT_EQ(chances.size(), 3U);
    const int drawnFrom[] = {12, 15, 15};
    const int own[] = {12, 3, 0};
    for (std::size_t band = 0; band < 3; ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(chances[band].status, ChanceStatus::Computed);
        EXPECT_EQ(chances[band].windCalls, drawnFrom[band]);
        EXPECT_EQ(chances[band].ownWindCalls, own[band]);
    }
    // The 300 m band's own calls: as if it were alone.
    EXPECT_EQ(chances[0].byPicture, training::bandChance(bands[0]).byPicture);
    // Called 2 MPH and an hour off every time, 300 m hits less than with
    // the wind read as told.
    EXPECT_LT(chances[0].overall,
              training::bandChance(bandOf(300, std::vector<double>(10, 1.0))).overall);

    // Five calls in all are too few for every band, those without any too.
    const std::vector<BandErrors> few = {
        bandOf(300, std::vector<double>(10, 1.0), std::vector<WindCallError>(2)),
        bandOf(600, std::vector<double>(10, 1.0), three),
        bandOf(900, std::vector<double>(10, 1.0))};
    for (const BandChance& chance : training::hitChances(few)) {
        EXPECT_EQ(chance.status, ChanceStatus::NotEnoughWindCalls);
        EXPECT_EQ(chance.windCalls, 5);
    }
}

TEST(JudgedShot, JudgesZerosAndCallsAsTheDrillAndTheDialsAllow) {
    struct Case {
        DrawnSituation situation;
        Judgement judgement;
        std::int32_t judgedRange;
        std::int32_t zero;
        double calledSpeed;
        double calledDirection;
    };
    const Case cases[] = {
        {{500, 10, 90}, {1.1, {}}, 550, 600, 10, 90},    // half a step goes up
        {{500, 10, 90}, {1.098, {}}, 549, 500, 10, 90},  // 549 is nearer 500
        {{437, 0, 0}, {1.0, {}}, 437, 400, 0, 0},
        {{900, 5, 10}, {1.3, {}}, 1000, 1000, 5, 10},  // no estimate beyond 1000
        {{150, 5, 10}, {0.5, {}}, 100, 100, 5, 10},    // nor short of 100
        {{300, 10, 90}, {NAN, {}}, 100, 100, 10, 90},
        {{300, 38, 350}, {1.0, {5, 20}}, 300, 300, 40, 10},  // 43 MPH is called 40
        {{300, 3, 10}, {1.0, {-5, -30}}, 300, 300, 0, 340},  // a speed below 0 is calm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.situation.range << " m x " << c.judgement.rangingRatio);
        const training::JudgedShot shot = training::judgedShot(c.situation, c.judgement);
        EXPECT_EQ(shot.judgedRange, c.judgedRange);
        EXPECT_EQ(shot.settings.zeroRange, c.zero);
        EXPECT_EQ(shot.calledSpeed, c.calledSpeed);
        EXPECT_EQ(shot.calledDirection, c.calledDirection);
        // The range card's clicks for the judged range in the called wind,
        // fired in the true wind at the true range.
        const training::RangeCardRow card =
            training::rangeCardRow({c.zero, 0, 0, c.calledSpeed, c.calledDirection}, c.judgedRange);
        EXPECT_EQ(shot.settings,
                  (training::ShotSettings{c.zero, card.elevationClicks, card.windageClicks,
                                          c.situation.windSpeed, c.situation.windDirection}));
        EXPECT_EQ(shot.impact, training::ShotAtRange(shot.settings, c.situation.range)
                                   .impact({card.elevationClicks, card.windageClicks}));
    }
}

TEST(WindCallError, IsTheCallLessTheWindTheShortWayRound) {
    struct Case {
        std::int32_t speed;
        std::int32_t clock;
        double windSpeed;
        double windDirection;
        WindCallError error;
    };
    const Case cases[] = {
        {10, 9, 13, 84, {-3, 6}}, {10, 12, 10, 350, {0, 10}}, {10, 12, 10, 10, {0, -10}},
        {5, 3, 5, 90, {0, 180}},  {0, 6, 4, 200, {-4, -20}},  {20, 1, 15, 359, {5, -29}},
        {15, 11, 15, 30, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " at " << c.clock);
        EXPECT_EQ(training::windCallError(c.speed, c.clock, c.windSpeed, c.windDirection), c.error);
    }
}

TEST(DrawSituation, DrawsTheBandAsNewSituationDoes) {
    struct Case {
        std::int32_t from;
        std::int32_t to;
        double meanWind;  // of New Situation's kinds in the band
        int hardestWind;  // the strongest wind a kind there has
    };
    // Below 200 m and beyond 800 m only far situations (winds 0 .. 30, mean
    // 15); in between near ones too, 7 x 901 against 3 x 601 for each
    // metre, so 0.778 of them near (winds 0 .. 15, mean 7.5).
    const double mixed = 0.7777 * 7.5 + 0.2223 * 15.0;
    const Case cases[] = {
        {100, 199, 15.0, 30},
        {200, 299, mixed, 30},
        {500, 599, mixed, 30},
        // Only 800 m itself is a near range here: 7 x 1 x 901 against 3 x 100 x 601.
        {800, 899, 0.0338 * 7.5 + 0.9662 * 15.0, 30},
        {900, 1000, 15.0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        training::ChanceDraws draws(3, c.from);
        double windSum = 0.0;
        int hardest = 0;
        for (int draw = 0; draw < 20000; ++draw) {
            const DrawnSituation situation = training::drawSituation(c.from, c.to, draws);
            ASSERT_GE(situation.range, c.from);
            ASSERT_LE(situation.range, c.to);
            ASSERT_EQ(situation.range, std::floor(situation.range));
            ASSERT_GE(situation.windDirection, 0.0);
            ASSERT_LE(situation.windDirection, 359.0);
            windSum += situation.windSpeed;
            hardest = std::max(hardest, static_cast<int>(situation.windSpeed));
        }
        EXPECT_NEAR(windSum / 20000, c.meanWind, 0.3);
        EXPECT_EQ(hardest, c.hardestWind);
    }
}

TEST(PictureShares, AreNewSituationsPicturesAtTheRange) {
    EXPECT_EQ(training::pictureShares(299), (std::array<double, 3>{0.25, 0.25, 0.5}));
    EXPECT_EQ(training::pictureShares(300), (std::array<double, 3>{0.5, 0.5, 0.0}));
    for (const TargetPicture picture : training::kChancePictures) {
        EXPECT_EQ(training::kChancePictures[training::chancePictureIndex(picture)], picture);
    }
}

}  // namespace
