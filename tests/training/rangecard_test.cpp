// The range card: the spans it takes and refuses, its rows against the
// simulator's own shot and the click search it shares with the coach, and its
// CSV against rows quelvar-table wrote before the card moved here.
#include "training/rangecard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/simulatorstate.h"
#include "tests/training/printers.h"

namespace {

using training::RangeCardRow;
using training::RangeSpan;
using training::ShotSettings;

TEST(RangeCard, SpansAreTakenOrRefusedNamingTheValue) {
    struct Case {
        RangeSpan span;
        const char* fault;  // nullptr: taken
        std::vector<std::int32_t> ranges;
    };
    const Case cases[] = {
        {{100, 1000, 100}, nullptr, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        {{250, 437, 100}, nullptr, {250, 350}},  // the step need not reach `to`
        {{300, 300, 1}, nullptr, {300}},
        {{100, 1000, 900}, nullptr, {100, 1000}},
        {{100, 1000, 901}, "step 901 is out of bounds (1 to 900)", {}},
        {{100, 1000, 0}, "step 0 is out of bounds (1 to 900)", {}},
        {{99, 1000, 100}, "from 99 is out of bounds (100 to 1000)", {}},
        {{100, 1001, 100}, "to 1001 is out of bounds (100 to 1000)", {}},
        {{800, 700, 10}, "from 800 is beyond to 700", {}},
        {{-5, 2000, -1}, "from -5 is out of bounds (100 to 1000)", {}},  // the first fault
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message()
                     << each.span.from << ":" << each.span.to << ":" << each.span.step);
        const auto fault = training::rangeSpanFault(each.span);
        if (each.fault == nullptr) {
            EXPECT_EQ(fault, std::nullopt);
        } else {
            EXPECT_EQ(fault, std::string(each.fault));
        }
        EXPECT_EQ(training::rangesOf(each.span), each.ranges);
        EXPECT_EQ(training::rangeCard({}, each.span).size(), each.ranges.size());
    }
    // Every metre is the longest card.
    EXPECT_EQ(training::rangesOf({100, 1000, 1}).size(), 901u);
}

TEST(RangeCard, EachRowIsTheSimulatorsShotAndTheClicksThatCentreIt) {
    const ShotSettings settingsList[] = {
        {100, 0, 0, 0, 0},      {300, -12, 35, 25, 250},    {600, 500, -1000, 13, 165},
        {1000, 7, -40, 40, 20}, {200, -500, 1000, 40, 105},
    };
    for (const ShotSettings& settings : settingsList) {
        SCOPED_TRACE(::testing::PrintToString(settings));
        for (const RangeCardRow& row : training::rangeCard(settings, {100, 1000, 37})) {
            SCOPED_TRACE(row.range);
            CSimulatorState state;
            state.m_nZeroRange = settings.zeroRange;
            state.m_nElevation = settings.elevation;
            state.m_nWindage = settings.windage;
            state.m_dWindSpeed = settings.windSpeed;
            state.m_dWindDir = settings.windDirection;
            const Point shot = state.ComputeImpact(row.range);
            EXPECT_EQ(row.dx, shot.x);
            EXPECT_EQ(row.dy, shot.y);
            // The clicks to dial land the shot as near the aim as the search says.
            state.m_nElevation = row.elevationClicks;
            state.m_nWindage = row.windageClicks;
            const training::ShotAtRange atRange(settings, row.range);
            const training::Clicks nearest = atRange.nearestClicks();
            EXPECT_EQ((training::Clicks{row.elevationClicks, row.windageClicks}), nearest);
            const Point dialled = state.ComputeImpact(row.range);
            EXPECT_LE(std::abs(dialled.y), std::abs(shot.y));
            EXPECT_LE(std::abs(dialled.x), std::abs(shot.x));
        }
    }
}

TEST(RangeCard, TheCsvIsWhatQuelvarTableWrote) {
    // The first rows of tests/tools/fixtures/extreme-clicks.csv, written by
    // quelvar-table before its rows came from here.
    const std::string expected =
        "range,dx,dy,elevation_clicks,windage_clicks\n"
        "100,-238,-135,-61,0\n"
        "137,-326,-185,-62,0\n"
        "174,-415,-233,-58,0\n"
        "211,-503,-279,-54,0\n";
    const ShotSettings settings{600, 500, -1000, 13, 165};
    EXPECT_EQ(training::writeRangeCardCsv(training::rangeCard(settings, {100, 211, 37})), expected);
    EXPECT_EQ(training::writeRangeCardCsv({}), "range,dx,dy,elevation_clicks,windage_clicks\n");
}

}  // namespace
