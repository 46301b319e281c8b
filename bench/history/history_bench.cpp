// What the history costs: writing one shot beside handling the shot through
// the real main window without history; the Progress window's figures over
// 100 000 and 1 000 000 recorded shots (read, checked and added up) beside
// the bare SELECT of the same rows through SQLite's C API; and the class
// results of 100 000 shots of 30 shooters beside that SELECT. All run in the
// same process, on files in a temporary folder, interleaved; each figure is
// the median of its repetitions.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <memory>
#include <string>

#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/simulator/shotdialog1.h"
#include "bench/history/bareselect.h"
#include "bench/history/recordedshots.h"
#include "bench/support/figures.h"
#include "history/history.h"
#include "history/rowcheck.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

constexpr int kRecordedShots = 100000;
constexpr int kMillionShots = 1000000;
constexpr int kClassShooters = 30;

std::unique_ptr<CQuelvarApp> theApp;
std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<history::History> writing;  // the history the shots are written to
QString recordedPath;                       // the one of 100 000 shots
QString millionPath;                        // 1 000 000 shots
QString classPath;                          // 100 000 shots of 30 shooters

using quelvarbench::benchShot;

void FireShotWithoutHistory(benchmark::State& state) {
    CShotDialog1& view = *theApp->mainFrame()->activeView();
    QAction* fire = theApp->mainFrame()->action(ID_FIRE_SHOT);
    for (auto _ : state) {
        fire->trigger();
        view.repaint();
    }
}

void RecordShot(benchmark::State& state) {
    const history::ShotRecord shot = benchShot(17);
    for (auto _ : state) {
        if (!writing->recordShot(shot)) {
            state.SkipWithError(qPrintable(writing->lastError()));
            break;
        }
    }
}

// The bare SELECT of the rows the Progress window's reader reads.
void bareSelectOf(benchmark::State& state, const QString& path, int shots) {
    for (auto _ : state) {
        const std::int64_t rows = quelvarbench::bareSelect(path);
        if (rows != shots) {
            state.SkipWithError("the SELECT did not read every row");
            break;
        }
        state.counters["rows"] = static_cast<double>(rows);
    }
}

void loadProgressOf(benchmark::State& state, const QString& path, int shots) {
    for (auto _ : state) {
        const history::ProgressLoad load = history::loadProgress(path, {});
        if (!load.complete || load.figures.totals.shots != shots) {
            state.SkipWithError(qPrintable(load.error));
            break;
        }
        state.counters["rows"] = load.figures.totals.shots;
    }
}

void BareSelect(benchmark::State& state) { bareSelectOf(state, recordedPath, kRecordedShots); }
void LoadProgress(benchmark::State& state) { loadProgressOf(state, recordedPath, kRecordedShots); }
void BareSelectMillion(benchmark::State& state) { bareSelectOf(state, millionPath, kMillionShots); }
void LoadProgressMillion(benchmark::State& state) {
    loadProgressOf(state, millionPath, kMillionShots);
}

// The Class Results window's read of all the shots, on a connection of its own.
void LoadClassResults(benchmark::State& state) {
    for (auto _ : state) {
        const history::ClassLoad load = history::loadClassResults(classPath, {});
        if (!load.complete || load.results.rows.size() != kClassShooters) {
            state.SkipWithError("the class results are not every shooter's");
            break;
        }
        state.counters["shooters"] = static_cast<double>(load.results.rows.size());
    }
}

}  // namespace

BENCHMARK(FireShotWithoutHistory);
BENCHMARK(RecordShot);
BENCHMARK(BareSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadClassResults)->Unit(benchmark::kMillisecond);
// A million rows take about a second a read: one read a repetition, fewer
// repetitions.
BENCHMARK(BareSelectMillion)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(LoadProgressMillion)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    QApplication application(argc, argv);
    folder = std::make_unique<QTemporaryDir>();
    // The program, if it writes a history, writes it here and not into the
    // user's.
    qputenv(history::kPathVariable,
            folder->filePath(QStringLiteral("program.sqlite")).toLocal8Bit());
    theApp = std::make_unique<CQuelvarApp>();
    if (!theApp->InitInstance(CCommandLineInfo{})) {
        return 1;
    }
    QApplication::processEvents();
    writing = history::History::open(folder->filePath(QStringLiteral("writing.sqlite")));
    recordedPath = folder->filePath(QStringLiteral("recorded.sqlite"));
    millionPath = folder->filePath(QStringLiteral("million.sqlite"));
    classPath = folder->filePath(QStringLiteral("class.sqlite"));
    if (!writing->isReady() || !quelvarbench::recordShots(recordedPath, kRecordedShots) ||
        !quelvarbench::fillShots(millionPath, kMillionShots) ||
        !quelvarbench::recordShots(classPath, kRecordedShots, kClassShooters)) {
        std::fprintf(stderr, "history_bench: cannot make the histories in %s\n",
                     qPrintable(folder->path()));
        return 1;
    }

    quelvartest::MedianReporter medians;
    const bool ran = quelvartest::runInterleaved(argc, argv, medians);
    writing.reset();
    theApp.reset();
    folder.reset();
    if (!ran) {
        return 1;
    }
    using quelvartest::duration;
    // A quarter of a frame at 60 Hz, as the write's own share of a shot.
    constexpr double kQuarterFrame = 1e6 / 60.0 / 4.0;
    const double write = medians.microseconds("RecordShot");
    const double shot = medians.microseconds("FireShotWithoutHistory");
    if (write > 0.0 && shot > 0.0) {
        quelvartest::printFigure("one shot written, alone (history_bench)", duration(write),
                                 duration(shot) + ", the shot without history", write / shot,
                                 "<= 4.2 ms", write <= kQuarterFrame);
    }
    const struct {
        const char* name;
        const char* load;
        const char* select;
        const char* rows;
    } reads[] = {
        {"Progress figures read, 100 000 shots", "LoadProgress", "BareSelect", "100 000"},
        {"Progress figures read, 1 000 000 shots", "LoadProgressMillion", "BareSelectMillion",
         "1 000 000"},
        {"Class Results read, 100 000 shots", "LoadClassResults", "BareSelect", "100 000"},
    };
    for (const auto& read : reads) {
        const double load = medians.microseconds(read.load);
        const double select = medians.microseconds(read.select);
        if (load <= 0.0 || select <= 0.0) continue;
        const std::string baseline =
            duration(select) + ", bare C-API SELECT of the " + read.rows + " rows";
        if (std::string(read.load) == "LoadClassResults") {
            // The class results read the shots and course runs and sort
            // every shooter: no goal is set for them, the ratio is shown.
            quelvartest::printFigure(read.name, duration(load), baseline, load / select, "-", true);
        } else {
            quelvartest::printFigure(read.name, duration(load), baseline, load / select, "<= 1.5x",
                                     load <= 1.5 * select);
        }
    }
    return 0;
}
