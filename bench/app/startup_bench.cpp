// Start-up and memory of the real application beside two baselines, all
// started the same way, as separate processes, in one run: a program of Qt
// alone with the same widgets (a menu bar, a toolbar of icons, a status bar
// with its indicators, a dock of labels, an MDI child with a painted
// 400 x 350 view and four push buttons, and a modal box shown and accepted
// before the window, as the About box is) and a bare MDI main window
// without text.
//
//   app_startup_bench [--runs N]
//
// Each start is timed from just before the process is spawned to the first
// paint of its scope (the probe) or of its child window (the baselines), on
// the system's monotonic clock; the three take turns, N starts each (default
// 21), and the medians are compared. Then the probe opens 20 simulator
// windows and reports its resident memory with 1 and with 20. The programs
// run on the offscreen platform unless QT_QPA_PLATFORM says otherwise;
// scripts/bench runs this once so and once under an X server of its own
// (Xvfb), and the figures name the platform they were measured on.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "bench/support/figures.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The steps every start reports, in order, ending with its first paint.
const char* const kPhases[] = {"main", "application", "shown", "first-paint"};

struct Start {
    bool ok = false;
    double milliseconds = 0.0;
    std::map<std::string, double> phases;   // milliseconds from the spawn
    std::map<int, long> residentKilobytes;  // by number of windows
};

Start runOnce(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long spawned = monotonicNanoseconds();
    process.start(program, arguments);
    Start start;
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return start;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "first-paint") {
            start.milliseconds = static_cast<double>(words[1].toLongLong() - spawned) / 1e6;
            start.phases["first-paint"] = start.milliseconds;
            start.ok = true;
        } else if (words.size() == 3 && words[0] == "phase") {
            start.phases[words[1].toStdString()] =
                static_cast<double>(words[2].toLongLong() - spawned) / 1e6;
        } else if (words.size() == 3 && words[0] == "rss") {
            start.residentKilobytes[words[1].toInt()] = words[2].toLong();
        }
    }
    return start;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The probe writes its training history: into a scratch file, never the
    // user's, when scripts/bench has not named one.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("QUELVAR_HISTORY")) {
        qputenv("QUELVAR_HISTORY",
                QFile::encodeName(scratch.filePath(QStringLiteral("history.sqlite"))));
    }
    const QStringList arguments = application.arguments();
    const qsizetype option = arguments.indexOf(QStringLiteral("--runs"));
    const int runs =
        option >= 0 && option + 1 < arguments.size() ? arguments[option + 1].toInt() : 21;

    const QDir here(QCoreApplication::applicationDirPath());
    const QString probe = here.filePath(QStringLiteral("app_startup_probe"));
    const QString baseline = here.filePath(QStringLiteral("app_startup_baseline"));

    const QStringList bare = {QStringLiteral("--bare")};
    std::vector<double> probeTimes;
    std::vector<double> sameTimes;
    std::vector<double> bareTimes;
    std::vector<double> baselineMemory;
    std::map<std::string, std::vector<double>> probePhases;
    std::map<std::string, std::vector<double>> samePhases;
    std::map<std::string, std::vector<double>> barePhases;
    const auto keepPhases = [](const Start& start,
                               std::map<std::string, std::vector<double>>& into) {
        for (const auto& [name, milliseconds] : start.phases) {
            into[name].push_back(milliseconds);
        }
    };
    // One start of each first, unmeasured, so all find the libraries cached.
    runOnce(baseline, bare);
    runOnce(baseline, {});
    runOnce(probe, {});
    for (int run = 0; run < runs; ++run) {
        const Start ours = runOnce(probe, {});
        const Start same = runOnce(baseline, {});
        const Start minimal = runOnce(baseline, bare);
        if (!ours.ok || !same.ok || !minimal.ok) {
            return 1;
        }
        probeTimes.push_back(ours.milliseconds);
        sameTimes.push_back(same.milliseconds);
        bareTimes.push_back(minimal.milliseconds);
        baselineMemory.push_back(static_cast<double>(same.residentKilobytes.at(1)));
        keepPhases(ours, probePhases);
        keepPhases(same, samePhases);
        keepPhases(minimal, barePhases);
    }
    using quelvartest::median;
    const double ours = median(probeTimes);
    const double same = median(sameTimes);
    const double minimal = median(bareTimes);
    std::printf("start-up to the first painted scope, median of %d starts each\n", runs);
    std::printf("  quelvar (About answered at once)  %8.1f ms\n", ours);
    std::printf("  the same widgets, Qt alone        %8.1f ms   ratio %.2f\n", same, ours / same);
    std::printf("  bare MDI main window, no text     %8.1f ms   ratio %.2f\n", minimal,
                ours / minimal);
    // Where each start spends its time: the median time spent in each step,
    // from the spawn to main, to the application, to the window shown, to
    // its first paint.
    std::printf("each step, median ms      quelvar   same widgets   bare window\n");
    const char* previous = nullptr;
    for (const char* phase : kPhases) {
        const auto step = [&](std::map<std::string, std::vector<double>>& phases) {
            std::vector<double> lengths;
            for (std::size_t run = 0; run < phases[phase].size(); ++run) {
                const double from = previous == nullptr ? 0.0 : phases[previous].at(run);
                lengths.push_back(phases[phase][run] - from);
            }
            return median(lengths);
        };
        std::printf("  to %-20s %8.2f %14.2f %13.2f\n", phase, step(probePhases), step(samePhases),
                    step(barePhases));
        previous = phase;
    }

    std::vector<double> one;
    std::vector<double> twenty;
    for (int run = 0; run < 3; ++run) {
        const Start many = runOnce(probe, {QStringLiteral("--windows"), QStringLiteral("20")});
        if (!many.ok || many.residentKilobytes.count(20) == 0) {
            std::fprintf(stderr, "the probe did not open 20 windows\n");
            return 1;
        }
        one.push_back(static_cast<double>(many.residentKilobytes.at(1)));
        twenty.push_back(static_cast<double>(many.residentKilobytes.at(20)));
    }
    const double withOne = median(one);
    const double withTwenty = median(twenty);
    std::printf("resident memory, median of 3\n");
    std::printf("  the same widgets, Qt alone        %8.0f kB\n", median(baselineMemory));
    std::printf("  quelvar, 1 simulator window       %8.0f kB\n", withOne);
    std::printf("  quelvar, 20 simulator windows     %8.0f kB\n", withTwenty);
    std::printf("  growth per window                 %8.0f kB\n", (withTwenty - withOne) / 19.0);

    char text[32];
    const auto milliseconds = [&text](double value) {
        std::snprintf(text, sizeof text, "%.1f ms", value);
        return std::string(text);
    };
    // The platform the starts ran on, as the figures name it.
    const QByteArray platform = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                                    ? QByteArray("offscreen")
                                    : qgetenv("QT_QPA_PLATFORM");
    const std::string on = platform == "xcb" ? "under X" : platform.toStdString();
    quelvartest::printFigure("start-up beside a bare MDI window, " + on, milliseconds(ours),
                             milliseconds(minimal) + ", QMainWindow + QMdiArea, no text",
                             ours / minimal, "<= 1.3x", ours <= 1.3 * minimal);
    quelvartest::printFigure(
        "start-up beside the same widgets, " + on, milliseconds(ours),
        milliseconds(same) + ", Qt alone: MDI, dock, icon toolbar, status bar, box first",
        ours / same, "<= 1.1x", ours <= 1.1 * same);
    return 0;
}
