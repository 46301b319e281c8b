// The hit chances' cost: 10 000 draws a band over ten bands (and over the
// Progress window's nine), beside what the draws are made of:
//  - one shot's computation (the core's ComputeImpact) times the draws, the
//    least a draw can cost, so the ratio is what a draw costs on top of a
//    bare shot: the situation and the errors drawn, the range card's click
//    search for the judged range, and the impact view's verdict at each of
//    the three pictures;
//  - one judged shot with its three verdicts times the draws, which shows
//    that the cost is the draws' own and nothing besides.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/figures.h"
#include "core/simulatorstate.h"
#include "training/hitchance.h"

namespace {

constexpr int kDraws = training::kDefaultDraws;

// A trainee's errors in each band: 20 estimates up to 8 % off either way,
// and 12 wind calls a few MPH and up to an hour off.
std::vector<training::BandErrors> bandsOf(const std::vector<std::pair<int, int>>& spans) {
    std::vector<training::BandErrors> bands;
    for (const auto& [from, to] : spans) {
        training::BandErrors band{from, to, {}, {}};
        for (int index = 0; index < 20; ++index) {
            band.rangingRatios.push_back(1.0 + 0.08 * (index - 10) / 10.0);
        }
        for (int index = 0; index < 12; ++index) {
            band.windErrors.push_back({static_cast<double>(index % 5 - 2), 30.0 * (index % 3 - 1)});
        }
        bands.push_back(band);
    }
    return bands;
}

// The Progress window's bands: 100-199 .. 800-899 and 900-1000.
std::vector<std::pair<int, int>> programBands() {
    std::vector<std::pair<int, int>> spans;
    for (int from = 100; from <= 900; from += 100) {
        spans.emplace_back(from, from == 900 ? 1000 : from + 99);
    }
    return spans;
}

// Ten bands of the same ranges: 100-189, 190-279, ..., 910-1000.
std::vector<std::pair<int, int>> tenBands() {
    std::vector<std::pair<int, int>> spans;
    for (int band = 0; band < 10; ++band) {
        spans.emplace_back(100 + 90 * band, band == 9 ? 1000 : 189 + 90 * band);
    }
    return spans;
}

void HitChancesTenBands(benchmark::State& state) {
    const std::vector<training::BandErrors> bands = bandsOf(tenBands());
    for (auto _ : state) {
        std::vector<training::BandChance> chances = training::hitChances(bands);
        benchmark::DoNotOptimize(chances.data());
    }
}
BENCHMARK(HitChancesTenBands)->Unit(benchmark::kMillisecond);

void HitChancesNineBands(benchmark::State& state) {
    const std::vector<training::BandErrors> bands = bandsOf(programBands());
    for (auto _ : state) {
        std::vector<training::BandChance> chances = training::hitChances(bands);
        benchmark::DoNotOptimize(chances.data());
    }
}
BENCHMARK(HitChancesNineBands)->Unit(benchmark::kMillisecond);

void OneShotBaseline(benchmark::State& state) {
    CSimulatorState simulator;
    simulator.m_nZeroRange = 500;
    simulator.m_nElevation = 12;
    simulator.m_nWindage = -40;
    simulator.m_dWindSpeed = 15.0;
    simulator.m_dWindDir = 250.0;
    double range = 100.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(range);
        Point impact = simulator.ComputeImpact(range);
        benchmark::DoNotOptimize(impact);
        range = range < 1000.0 ? range + 1.0 : 100.0;
    }
}
BENCHMARK(OneShotBaseline);

void OneJudgedShot(benchmark::State& state) {
    double range = 100.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(range);
        const training::JudgedShot shot =
            training::judgedShot({range, 12.0, 250.0}, {1.05, {2.0, 30.0}});
        for (const TargetPicture picture : training::kChancePictures) {
            display::ImpactVerdict verdict = training::judgedVerdict(shot, range, picture);
            benchmark::DoNotOptimize(verdict);
        }
        range = range < 1000.0 ? range + 1.0 : 100.0;
    }
}
BENCHMARK(OneJudgedShot);

}  // namespace

int main(int argc, char** argv) {
    quelvartest::MedianReporter medians;
    if (!quelvartest::runInterleaved(argc, argv, medians)) {
        return 1;
    }
    using quelvartest::duration;
    // A single shot takes some nanoseconds.
    const auto nanoseconds = [](double microseconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f ns", microseconds * 1000.0);
        return std::string(text);
    };
    const double shot = medians.microseconds("OneShotBaseline");
    const double judged = medians.microseconds("OneJudgedShot");
    const auto figure = [&](const char* name, double now, int bands) {
        if (now <= 0.0 || shot <= 0.0) return;
        const double draws = static_cast<double>(kDraws) * bands;
        const std::string baseline = duration(shot * draws) + ", " + std::to_string(bands) +
                                     " x 10000 shots' ComputeImpact (" + nanoseconds(shot) +
                                     " each)";
        // Worked out off the event loop once per change of the history: it
        // has to be done before the shooter has read the shot's report.
        quelvartest::printFigure(name, duration(now), baseline, now / (shot * draws), "<= 0.5 s",
                                 now <= 500000.0);
        if (judged > 0.0) {
            quelvartest::printFigure(std::string(name) + ", per judged shot", duration(now),
                                     duration(judged * draws) + ", " + std::to_string(bands) +
                                         " x 10000 judged shots with 3 verdicts (" +
                                         nanoseconds(judged) + " each)",
                                     now / (judged * draws), "<= 2x", now <= 2.0 * judged * draws);
        }
    };
    figure("hit chances, 10 bands", medians.microseconds("HitChancesTenBands"), 10);
    figure("hit chances, the 9 bands", medians.microseconds("HitChancesNineBands"), 9);
    return 0;
}
