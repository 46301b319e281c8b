// What the training history costs the trainer, each beside a baseline
// measured in the same run:
//
// - a shot fired through the real main window with its history written (its
//   own transaction, committed before the report shows), beside the same
//   shot of a simulator whose shots are not written, both simulators at one
//   situation; and the write alone,
//   TrainingHistory::recordShot, beside that same shot without history;
// (The Progress window's own figures are app_progress_bench's.)
//
// The histories are files in a temporary folder; QUELVAR_HISTORY points
// there too. Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/shell/childframe.h"
#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/simulator/shotdialog1.h"
#include "app/windows/shotreportpanel.h"
#include "app/windows/traininghistory.h"
#include "bench/support/figures.h"
#include "history/history.h"
#include "history/rowcheck.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

std::unique_ptr<CQuelvarApp> theApp;
std::unique_ptr<QTemporaryDir> folder;
CShotDialog1* withHistory = nullptr;     // its shots are written
CShotDialog1* withoutHistory = nullptr;  // its shots are not

// The same draws at every seeding: the simulators it is given draw the same
// situation (300 m, the kneeling rifleman), so that their shots are the same.
class SameSituation : public RandomSource {
public:
    void seed() override { m_next = 0; }
    int draw() override { return kDraws[m_next++ % kDraws.size()]; }

private:
    static constexpr std::array kDraws = {3, 100, 7, 90, 4};
    std::size_t m_next = 0;
};

void activate(CShotDialog1& view) {
    for (CChildFrame* child : theApp->mainFrame()->childFrames()) {
        if (&child->view() == &view) {
            theApp->mainFrame()->mdiArea()->setActiveSubWindow(child);
        }
    }
}

// The fire command through the window, then the report laid out and painted.
// The windage goes back and forth, so that each shot is a shot of its own.
void fireShots(benchmark::State& state, CShotDialog1& view) {
    activate(view);
    QAction* fire = theApp->mainFrame()->action(ID_FIRE_SHOT);
    bool rightward = true;
    for (auto _ : state) {
        view.state().m_nWindage = rightward ? 40 : 0;
        rightward = !rightward;
        fire->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    view.state().m_nWindage = 0;
}

void FireShotWithHistory(benchmark::State& state) { fireShots(state, *withHistory); }
void FireShotWithoutHistory(benchmark::State& state) { fireShots(state, *withoutHistory); }

void RecordShot(benchmark::State& state) {
    TrainingHistory& history = theApp->history();
    withHistory->OnFireShot();
    const training::ShotReport report = *withHistory->session().lastShot();
    for (auto _ : state) {
        if (!history.recordShot(report, TargetPicture::SoldierStanding, 1)) {
            state.SkipWithError("the shot was not written");
            break;
        }
    }
}

}  // namespace

BENCHMARK(FireShotWithHistory);
BENCHMARK(FireShotWithoutHistory);
BENCHMARK(RecordShot);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    QApplication application(argc, argv);
    folder = std::make_unique<QTemporaryDir>();
    const QString writingPath = folder->filePath(QStringLiteral("writing.sqlite"));
    qputenv(history::kPathVariable, writingPath.toLocal8Bit());

    theApp = std::make_unique<CQuelvarApp>();
    if (!theApp->InitInstance(CCommandLineInfo{})) {
        return 1;
    }
    // The first simulator writes its shots; a second one, whose shots the
    // history is not told of, is the baseline.
    while (!theApp->history().isOpened() ||
           theApp->mainFrame()->shotReport()->estimateField() == nullptr) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    withHistory = theApp->mainFrame()->activeView();
    theApp->mainFrame()->routeCommand(ID_FILE_NEW);
    withoutHistory = theApp->mainFrame()->activeView();
    QObject::disconnect(withoutHistory, &CShotDialog1::shotReported, &theApp->history(), nullptr);
    if (!theApp->history().isReady() || withHistory == withoutHistory) {
        std::fprintf(stderr, "app_history_bench: the histories cannot be opened\n");
        return 1;
    }
    // Both at one situation.
    for (CShotDialog1* view : {withHistory, withoutHistory}) {
        SameSituation draws;
        view->setRandomSource(&draws);
        view->OnFireNewSituation();
        view->setRandomSource(nullptr);
    }
    if (withHistory->state().m_dRange != withoutHistory->state().m_dRange ||
        withHistory->state().m_bmpTarget != withoutHistory->state().m_bmpTarget) {
        std::fprintf(stderr, "app_history_bench: the simulators are not at one situation\n");
        return 1;
    }
    // The baseline's shots are not written, the other's are.
    withoutHistory->OnFireShot();
    withHistory->OnFireShot();
    if (theApp->history().lastShotOf(*withoutHistory) ||
        !theApp->history().lastShotOf(*withHistory)) {
        std::fprintf(stderr, "app_history_bench: the simulators' shots are not as meant\n");
        return 1;
    }
    QApplication::processEvents();

    quelvartest::MedianReporter medians;
    const bool ran = quelvartest::runInterleaved(argc, argv, medians);
    theApp.reset();
    folder.reset();
    if (!ran) {
        return 1;
    }
    // A quarter of a frame at 60 Hz, as the report's own share of a shot.
    constexpr double kQuarterFrame = 1e6 / 60.0 / 4.0;
    const double with = medians.microseconds("FireShotWithHistory");
    const double without = medians.microseconds("FireShotWithoutHistory");
    const double write = medians.microseconds("RecordShot");
    if (with > 0.0 && without > 0.0) {
        quelvartest::printFigure("a shot with its history written", quelvartest::duration(with),
                                 quelvartest::duration(without) + ", the same shot, no history",
                                 with / without, "<= 1.1x", with <= 1.1 * without);
    }
    if (write > 0.0 && without > 0.0) {
        quelvartest::printFigure("one shot written to the history", quelvartest::duration(write),
                                 quelvartest::duration(without) + ", the shot without history",
                                 write / without, "<= 4.2 ms", write <= kQuarterFrame);
    }
    return 0;
}
