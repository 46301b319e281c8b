// "New Situation": CSimulatorState::GenerateSituation with fixed and with real draws.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "core/randomsource.h"
#include "core/simulatorstate.h"
#include "tests/support/core/listeddraws.h"
#include "tests/support/core/printers.h"

namespace {

using quelvartest::ListedDraws;

struct Situation {
    double range;
    double windSpeed;
    double windDirection;
    TargetPicture picture;
};

void expectSituation(const CSimulatorState& state, const Situation& expected) {
    EXPECT_EQ(state.m_dRange, expected.range);
    EXPECT_EQ(state.m_dWindSpeed, expected.windSpeed);
    EXPECT_EQ(state.m_dWindDir, expected.windDirection);
    EXPECT_EQ(state.m_bmpTarget, expected.picture);
}

TEST(Situation, FixedDrawsGiveTheirSituation) {
    struct Case {
        const char* name;
        std::vector<int> draws;
        Situation expected;
    };
    const Case cases[] = {
        {"near, hostage", {0, 0, 0, 0, 0}, {200, 0, 0, TargetPicture::Hostage}},
        {"near at exactly 300 m", {3, 100, 7, 90, 4}, {300, 7, 90, TargetPicture::SoldierKneeling}},
        {"far below 300 m, six draws",
         {8, 50, 40, 400, 1, 2},
         {150, 9, 40, TargetPicture::SoldierKneeling}},
        {"far, farthest", {9, 900, 30, 359, 7}, {1000, 30, 359, TargetPicture::SoldierStanding}},
        {"near at 299 m, hostage", {6, 99, 15, 719, 2}, {299, 15, 359, TargetPicture::Hostage}},
        {"below 300 m, odd then odd",
         {17, 5, 61, 360, 3, 9},
         {105, 30, 0, TargetPicture::SoldierStanding}},
        {"near at the largest draws",
         {2146, 600 + 601 * 3, 15 + 16 * 9, 359, 1},
         {800, 15, 359, TargetPicture::SoldierStanding}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimulatorState state;
        ListedDraws draws(c.draws);
        state.GenerateSituation(draws);
        expectSituation(state, c.expected);
        // Seeded once, first, then exactly one draw per decision.
        EXPECT_EQ(draws.calls(), "S" + std::string(c.draws.size(), 'D'));
    }
}

TEST(Situation, KeepsTheSettingsTheAimAndTheLog) {
    CSimulatorState state;
    state.m_nElevation = -37;
    state.m_nWindage = 412;
    state.m_nZeroRange = 700;
    state.m_nTargetX = 233;
    state.m_nTargetY = 87;
    state.m_dScale = 4.25;
    state.ComputeImpact(300.0);
    state.ComputeImpact(600.0);
    const CSimulatorState before = state;

    ListedDraws draws({9, 900, 30, 359, 7});
    state.GenerateSituation(draws);

    EXPECT_EQ(state.m_nElevation, before.m_nElevation);
    EXPECT_EQ(state.m_nWindage, before.m_nWindage);
    EXPECT_EQ(state.m_nZeroRange, before.m_nZeroRange);
    EXPECT_EQ(state.m_nTargetX, before.m_nTargetX);
    EXPECT_EQ(state.m_nTargetY, before.m_nTargetY);
    EXPECT_EQ(state.m_nCenterX, 200);
    EXPECT_EQ(state.m_nCenterY, 140);
    // The scale changes only with the scene drawing that follows.
    EXPECT_EQ(state.m_dScale, before.m_dScale);
    EXPECT_EQ(state.shotCount(), 2);
    EXPECT_EQ(state.m_aShotPos, before.m_aShotPos);
    EXPECT_EQ(state.m_aShotRange, before.m_aShotRange);

    // A shot fired next uses the new range and wind with the old settings:
    // 1000 m, 30 MPH at 359 degrees (no drift), zero 700, -37 and 412 clicks:
    // y0 = 179 (444.710931 - 265.445), y1 = 92.5 + 179 -> 271, dy = 258.805 -> 258;
    // x2 = 2.5 x 412 = 1030, dx = 983.65 -> 983.
    EXPECT_EQ(state.ComputeImpact(state.m_dRange), (Point{983, 258}));
}

// A clock that ticks one second per reading from a fixed start, so the
// generator's run is the same on every machine that shares the C runtime.
class TickingClock {
public:
    explicit TickingClock(std::time_t start) : m_now(start) {}
    std::time_t operator()() { return m_now++; }

private:
    std::time_t m_now;
};

TEST(Situation, RealGeneratorStaysInItsBoundsAndShowsEveryPicture) {
    RuntimeRandomSource source(TickingClock(1700000000));
    CSimulatorState state;
    std::set<TargetPicture> pictures;
    int below300 = 0;
    int farOnly = 0;
    for (int call = 0; call < 5000; ++call) {
        state.GenerateSituation(source);
        SCOPED_TRACE(testing::Message() << "call " << call << ": " << state.m_dRange << " m, "
                                        << state.m_dWindSpeed << " MPH at " << state.m_dWindDir);
        ASSERT_GE(state.m_dRange, 100.0);
        ASSERT_LE(state.m_dRange, 1000.0);
        ASSERT_GE(state.m_dWindSpeed, 0.0);
        ASSERT_LE(state.m_dWindSpeed, 30.0);
        ASSERT_GE(state.m_dWindDir, 0.0);
        ASSERT_LE(state.m_dWindDir, 359.0);
        ASSERT_EQ(std::trunc(state.m_dRange), state.m_dRange);
        ASSERT_EQ(std::trunc(state.m_dWindSpeed), state.m_dWindSpeed);
        ASSERT_EQ(std::trunc(state.m_dWindDir), state.m_dWindDir);
        // Far situations alone reach past 800 m, and only they blow above 15 MPH.
        if (state.m_dRange > 800.0 || state.m_dRange < 200.0) {
            ++farOnly;
        }
        if (state.m_dRange < 300.0) {
            ++below300;
        } else {
            ASSERT_NE(state.m_bmpTarget, TargetPicture::Hostage);
        }
        pictures.insert(state.m_bmpTarget);
    }
    EXPECT_EQ(pictures.size(), 3u);
    EXPECT_GT(below300, 0);
    EXPECT_GT(farOnly, 0);
}

TEST(Situation, WithoutASourceTwoCallsInOneSecondAreTheSame) {
    // Seeded from the clock at every call: within one second of the clock
    // two situations are equal. Retry if a second boundary falls between.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::time_t before = std::time(nullptr);
        CSimulatorState first;
        CSimulatorState second;
        first.GenerateSituation();
        second.GenerateSituation();
        if (std::time(nullptr) != before) {
            continue;
        }
        expectSituation(second,
                        {first.m_dRange, first.m_dWindSpeed, first.m_dWindDir, first.m_bmpTarget});

        // And the no-argument form is the C runtime seeded with that second.
        CSimulatorState seeded;
        RuntimeRandomSource fixed([before] { return before; });
        seeded.GenerateSituation(fixed);
        if (std::time(nullptr) != before) {
            continue;
        }
        expectSituation(seeded,
                        {first.m_dRange, first.m_dWindSpeed, first.m_dWindDir, first.m_bmpTarget});
        return;
    }
    FAIL() << "the clock's second changed during every attempt";
}

}  // namespace
