// quelvar-table's whole run beside the least a C++ tool costs, in one run:
//
//   table_bench [--runs N]
//
// For each format, `quelvar-table --range 100:1000:1 --format F` and the
// one-line iostream baseline are started alternately, N times each (default
// 31, after one unmeasured start of each), their output into /dev/null. Each
// start is timed from just before the spawn to the reaped exit on the
// monotonic clock; the medians and their ratio are printed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One start of `program` with `arguments`, in milliseconds; negative when the
// program could not be started or did not exit with 0.
double timedRun(const char* program, std::vector<std::string> arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& word : arguments) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const long long started = monotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "table_bench: cannot start %s: %s\n", program, std::strerror(spawned));
        return -1.0;
    }
    int status = 0;
    waitpid(child, &status, 0);
    const long long ended = monotonicNanoseconds();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "table_bench: %s failed\n", program);
        return -1.0;
    }
    return static_cast<double>(ended - started) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 31;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: table_bench [--runs N]\n");
        return 2;
    }

    std::printf(
        "quelvar-table --range 100:1000:1, median of %d starts, beside a one-line "
        "iostream program\n",
        runs);
    std::printf("%-8s %12s %14s %8s\n", "format", "table (ms)", "baseline (ms)", "ratio");
    struct Result {
        const char* format;
        double table;
        double baseline;
    };
    std::vector<Result> results;
    for (const char* format : {"text", "csv", "json"}) {
        const std::vector<std::string> arguments = {"--range", "100:1000:1", "--format", format};
        if (timedRun(QUELVAR_TABLE, arguments) < 0 || timedRun(QUELVAR_TABLE_BASELINE, {}) < 0) {
            return 1;
        }
        std::vector<double> table;
        std::vector<double> baseline;
        for (int run = 0; run < runs; ++run) {
            table.push_back(timedRun(QUELVAR_TABLE, arguments));
            baseline.push_back(timedRun(QUELVAR_TABLE_BASELINE, {}));
            if (table.back() < 0 || baseline.back() < 0) {
                return 1;
            }
        }
        const double tableMedian = median(table);
        const double baselineMedian = median(baseline);
        std::printf("%-8s %12.2f %14.2f %7.2fx\n", format, tableMedian, baselineMedian,
                    tableMedian / baselineMedian);
        results.push_back({format, tableMedian, baselineMedian});
    }
    // The lines scripts/bench gathers: figure, now, baseline, ratio, goal.
    for (const Result& result : results) {
        const double ratio = result.table / result.baseline;
        std::printf(
            "figure: quelvar-table --range 100:1000:1, %s | %.2f ms | %.2f ms, a one-line "
            "iostream program | %.2fx | <= 1.5x | %s\n",
            result.format, result.table, result.baseline, ratio, ratio <= 1.5 ? "met" : "not met");
    }
    return 0;
}
