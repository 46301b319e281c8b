// What the history costs: writing one shot beside handling the shot through
// the real main window without history, and the Progress window's figures
// over 100 000 recorded shots beside a plain SELECT of the same rows, and
// the class results of 100 000 shots of 30 shooters beside them. All run in
// the same process, on files in a temporary folder.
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

#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/simulator/shotdialog1.h"
#include "bench/history/recordedshots.h"
#include "history/history.h"
#include "history/rowcheck.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

constexpr int kRecordedShots = 100000;
constexpr int kClassShooters = 30;

std::unique_ptr<CQuelvarApp> theApp;
std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<history::History> writing;  // the history the shots are written to
QString recordedPath;                       // the one of 100 000 shots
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

// Every column of every row, on a connection opened for the read as the
// Progress window's worker opens its own.
void PlainSelect(benchmark::State& state) {
    for (auto _ : state) {
        state.counters["rows"] = static_cast<double>(quelvarbench::selectEveryShot(recordedPath));
    }
}

void LoadProgress(benchmark::State& state) {
    for (auto _ : state) {
        const history::ProgressLoad load = history::loadProgress(recordedPath, {});
        if (!load.complete) {
            state.SkipWithError(qPrintable(load.error));
            break;
        }
        state.counters["rows"] = load.figures.totals.shots;
    }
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
BENCHMARK(PlainSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadClassResults)->Unit(benchmark::kMillisecond);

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
    classPath = folder->filePath(QStringLiteral("class.sqlite"));
    if (!writing->isReady() || !quelvarbench::recordShots(recordedPath, kRecordedShots) ||
        !quelvarbench::recordShots(classPath, kRecordedShots, kClassShooters)) {
        std::fprintf(stderr, "history_bench: cannot make the histories in %s\n",
                     qPrintable(folder->path()));
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    writing.reset();
    theApp.reset();
    folder.reset();
    return 0;
}
