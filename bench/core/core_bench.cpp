// A shot and a new situation, each beside the bare work it is built on:
//  - ComputeImpact against the drop polynomial alone (the one expression a
//    shot cannot do without), so the ratio is what the stages, the direction
//    table and the log cost on top;
//  - GenerateSituation against the C runtime's own share of it: the same
//    srand on the same seeds and five calls of rand, the fewest a situation
//    draws (it draws five or six), so that the floor is a part of the very
//    work measured and never more.
// Each runs repeated and interleaved with the others; the figures are the
// medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/figures.h"

#include "core/ballistics.h"
#include "core/randomsource.h"
#include "core/simulatorstate.h"

namespace {

void DropPolynomialBaseline(benchmark::State& state) {
    double range = 100.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(range);
        double drop = ballistics::dropExpression(range, 0.0482877);
        benchmark::DoNotOptimize(drop);
        range = range < 1000.0 ? range + 1.0 : 100.0;
    }
}
BENCHMARK(DropPolynomialBaseline);

void ComputeImpact(benchmark::State& state) {
    CSimulatorState simulator;
    simulator.m_nZeroRange = 300;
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
BENCHMARK(ComputeImpact);

void RuntimeDrawsBaseline(benchmark::State& state) {
    unsigned int seed = 1700000000u;
    for (auto _ : state) {
        std::srand(seed++);
        for (int draw = 0; draw < 5; ++draw) {
            int value = std::rand();
            benchmark::DoNotOptimize(value);
        }
    }
}
BENCHMARK(RuntimeDrawsBaseline);

void GenerateSituation(benchmark::State& state) {
    std::time_t now = 1700000000;
    RuntimeRandomSource source([&now] { return now++; });
    CSimulatorState simulator;
    for (auto _ : state) {
        simulator.GenerateSituation(source);
        benchmark::DoNotOptimize(simulator.m_dRange);
    }
}
BENCHMARK(GenerateSituation);

}  // namespace

int main(int argc, char** argv) {
    quelvartest::MedianReporter medians;
    if (!quelvartest::runInterleaved(argc, argv, medians)) {
        return 1;
    }
    const auto nanoseconds = [](double microseconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f ns", microseconds * 1000.0);
        return std::string(text);
    };
    const double impact = medians.microseconds("ComputeImpact");
    const double drop = medians.microseconds("DropPolynomialBaseline");
    if (impact > 0.0 && drop > 0.0) {
        quelvartest::printFigure("a shot's impact (core)", nanoseconds(impact),
                                 nanoseconds(drop) + ", the drop polynomial alone", impact / drop,
                                 "-", true);
    }
    const double situation = medians.microseconds("GenerateSituation");
    const double draws = medians.microseconds("RuntimeDrawsBaseline");
    if (situation > 0.0 && draws > 0.0) {
        quelvartest::printFigure("a new situation (core)", nanoseconds(situation),
                                 nanoseconds(draws) + ", srand and 5 rand on the same seeds",
                                 situation / draws, "-", true);
    }
    return 0;
}
