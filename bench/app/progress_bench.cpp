// The Progress window over a large file history, beside the floor of its
// read, in the same run:
//
// - the window made, shown and read until its figures are charted and
//   painted, over 100 000 and over 1 000 000 recorded shots, beside the bare
//   SELECT of the same rows through SQLite's C API (the statement its reader
//   runs, every cell fetched, nothing checked or kept);
// - the longest the window's event loop went without turning while it
//   opened (making and showing the window, the read's progress, charting
//   the figures), the median over the openings, beside one frame at 60 Hz:
//   what the shooter would see as a freeze.
//
// The histories are files in a temporary folder; QUELVAR_HISTORY points
// there too. Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/windows/progresswindow.h"
#include "app/windows/traininghistory.h"
#include "bench/history/bareselect.h"
#include "bench/support/figures.h"
#include "history/history.h"

namespace {

// The longest pauses of the event loop in one opening of the window: while
// it is made and shown, while its figures are read, and while they are
// charted and painted (milliseconds).
struct Pauses {
    double making = 0.0;
    double reading = 0.0;
    double charting = 0.0;
};

struct Recorded {
    int shots = 0;
    QString path;
    std::unique_ptr<TrainingHistory> history;
    std::vector<Pauses> pauses;  // of each opening
};

std::unique_ptr<QTemporaryDir> folder;
std::map<int, Recorded> recorded;  // by their shots

// The window made, shown and read until its figures are on the screen, then
// closed; meanwhile a timer of 1 ms sees how long the event loop is away
// each time. A pause that began before the window was shown is the making's,
// one after which the window has its figures (the load finished, then each
// chart made and painted) is the charting's, any other the reading's.
void openProgressWindow(benchmark::State& state, Recorded& history) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        qint64 shown = -1;
        ProgressWindow* window = nullptr;
        Pauses pauses;
        const auto pause = [&](qint64 now) {
            const double milliseconds = static_cast<double>(now - lastTick) / 1e6;
            const bool arrived = window != nullptr && window->figures().totals.shots > 0;
            double& into = shown < 0 || lastTick < shown ? pauses.making
                           : arrived                     ? pauses.charting
                                                         : pauses.reading;
            into = std::max(into, milliseconds);
            lastTick = now;
        };
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] { pause(clock.nsecsElapsed()); });
        ticker.start(1);
        window = new ProgressWindow(*history.history);
        window->show();
        shown = clock.nsecsElapsed();
        while (window->isLoading()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QApplication::processEvents();
        // The last stretch, from the last tick to the window painted.
        pause(clock.nsecsElapsed());
        ticker.stop();
        if (window->figures().totals.shots != history.shots) {
            state.SkipWithError("the window did not count every shot");
        }
        state.counters["rows"] = window->figures().totals.shots;
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        history.pauses.push_back(pauses);
    }
}

void bareSelect(benchmark::State& state, const Recorded& history) {
    for (auto _ : state) {
        const std::int64_t rows = quelvarbench::bareSelect(history.path);
        if (rows != history.shots) {
            state.SkipWithError("the SELECT did not read every row");
            break;
        }
        state.counters["rows"] = static_cast<double>(rows);
    }
}

constexpr int kHundredThousand = 100000;
constexpr int kMillion = 1000000;

void OpenProgressWindow(benchmark::State& state) {
    openProgressWindow(state, recorded[kHundredThousand]);
}
void BareSelect(benchmark::State& state) { bareSelect(state, recorded[kHundredThousand]); }
void OpenProgressWindowMillion(benchmark::State& state) {
    openProgressWindow(state, recorded[kMillion]);
}
void BareSelectMillion(benchmark::State& state) { bareSelect(state, recorded[kMillion]); }

}  // namespace

BENCHMARK(OpenProgressWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSelect)->Unit(benchmark::kMillisecond);
// A million rows take about a second a read: one a repetition, fewer of them.
BENCHMARK(OpenProgressWindowMillion)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BareSelectMillion)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    folder = std::make_unique<QTemporaryDir>();
    qputenv(history::kPathVariable,
            folder->filePath(QStringLiteral("program.sqlite")).toLocal8Bit());
    for (const int shots : {kHundredThousand, kMillion}) {
        Recorded& one = recorded[shots];
        one.shots = shots;
        one.path = folder->filePath(QStringLiteral("recorded-%1.sqlite").arg(shots));
        history::OpenOptions options;
        options.path = one.path;
        one.history = std::make_unique<TrainingHistory>();
        one.history->setOpenOptions(options);
        if (!quelvarbench::fillShots(one.path, shots) || !one.history->open()) {
            std::fprintf(stderr, "app_progress_bench: cannot make the history of %d shots in %s\n",
                         shots, qPrintable(folder->path()));
            return 1;
        }
    }

    quelvartest::MedianReporter medians;
    const bool ran = quelvartest::runInterleaved(argc, argv, medians);
    if (!ran) {
        return 1;
    }
    using quelvartest::duration;
    constexpr double kFrameMs = 1000.0 / 60.0;
    const struct {
        int shots;
        const char* rows;
        const char* window;
        const char* select;
    } sizes[] = {{kHundredThousand, "100 000", "OpenProgressWindow", "BareSelect"},
                 {kMillion, "1 000 000", "OpenProgressWindowMillion", "BareSelectMillion"}};
    for (const auto& size : sizes) {
        const double window = medians.microseconds(size.window);
        const double select = medians.microseconds(size.select);
        if (window > 0.0 && select > 0.0) {
            quelvartest::printFigure(std::string("Progress window over ") + size.rows + " shots",
                                     duration(window),
                                     duration(select) + ", bare C-API SELECT of the rows",
                                     window / select, "<= 1.5x", window <= 1.5 * select);
        }
        // The longest pauses of the event loop while the window opens (the
        // medians over the openings), beside a frame.
        if (recorded[size.shots].pauses.empty()) {
            continue;
        }
        std::vector<double> making;
        std::vector<double> reading;
        std::vector<double> charting;
        for (const Pauses& pauses : recorded[size.shots].pauses) {
            making.push_back(pauses.making);
            reading.push_back(pauses.reading);
            charting.push_back(pauses.charting);
        }
        const struct {
            const char* what;
            double milliseconds;
        } pauses[] = {{"reading", quelvartest::median(reading)},
                      {"charting", quelvartest::median(charting)},
                      {"made and shown", quelvartest::median(making)}};
        for (const auto& pause : pauses) {
            quelvartest::printFigure(std::string("Progress window's longest pause ") + pause.what +
                                         ", " + size.rows + " shots",
                                     duration(pause.milliseconds * 1000.0),
                                     duration(kFrameMs * 1000.0) + ", one frame at 60 Hz",
                                     pause.milliseconds / kFrameMs, "<= 1x",
                                     pause.milliseconds <= kFrameMs);
        }
    }
    recorded.clear();
    folder.reset();
    return 0;
}
