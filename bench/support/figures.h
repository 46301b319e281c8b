#pragma once
// What the benchmarks share: one line per figure, in the form scripts/bench
// gathers into its closing table,
//
//   figure: NAME | NOW | BASELINE | RATIO | GOAL | met (or: not met)
//
// and the medians of Google Benchmark runs repeated and interleaved, so that
// a subject and its baseline meet the same moments of a busy machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quelvartest {

// Prints one figure. `now` and `baseline` are written as they should read
// ("19.9 us", "11.2 us, fill and copy"); `ratio` is now / baseline, or
// negative when the figure has none; `met` says whether `goal` holds. A
// figure without a goal ("-") is shown for its ratio alone: "-" again
// where met would stand.
inline void printFigure(const std::string& name, const std::string& now,
                        const std::string& baseline, double ratio, const std::string& goal,
                        bool met) {
    char ratioText[32] = "-";
    if (ratio >= 0.0) {
        std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
    }
    std::printf("figure: %s | %s | %s | %s | %s | %s\n", name.c_str(), now.c_str(),
                baseline.c_str(), ratioText, goal.c_str(),
                goal == "-" ? "-" : (met ? "met" : "not met"));
    std::fflush(stdout);
}

// A duration in the unit that reads best, to three figures.
inline std::string duration(double microseconds) {
    char text[32];
    if (microseconds >= 1000.0) {
        std::snprintf(text, sizeof text, "%.2f ms", microseconds / 1000.0);
    } else {
        std::snprintf(text, sizeof text, "%.1f us", microseconds);
    }
    return text;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The console report, keeping each benchmark's median real time.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_microseconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * perMicrosecond(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of `name` in microseconds; 0 if it did not run.
    double microseconds(const std::string& name) const {
        const auto found = m_microseconds.find(name);
        return found == m_microseconds.end() ? 0.0 : found->second;
    }

private:
    static double perMicrosecond(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-3;
        case benchmark::kMicrosecond: return 1.0;
        case benchmark::kMillisecond: return 1e3;
        case benchmark::kSecond: return 1e6;
        }
        return 1.0;
    }

    std::map<std::string, double> m_microseconds;
};

// Runs the registered benchmarks, each repeated (21 times of at least 50 ms
// unless the command line says otherwise) in random interleaving with the
// others, reporting the aggregates only; the command line's own flags come
// after these and win.
inline bool runInterleaved(int argc, char** argv, MedianReporter& reporter) {
    std::vector<std::string> words = {
        argv[0], "--benchmark_repetitions=21", "--benchmark_min_time=0.05",
        "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"};
    for (int index = 1; index < argc; ++index) {
        words.emplace_back(argv[index]);
    }
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace quelvartest
