// One nudge, one shot and one shot group handled through the real main
// window (the button or the command's action, the routing, the drawing into
// the client image and presenting it on screen), each beside a baseline
// measured in the same run: presenting the view once, nothing else. The
// ratio is what handling and drawing the command adds to one present. The
// nudge's own goal is absolute: under a millisecond.
//
// And a shot from the fire command to the Shot Report panel laid out and
// painted, beside the same shot with the panel hidden, two ways: shots of
// the ranging drill that miss a few clicks apart, the magnified picture of
// the miss and the coach's chance shown with every report, whose texts
// change and keep their lines (a trainee's shots one after the other); and
// a hit and a miss by turns, whose reports take other lines each time, so
// that every shot lays the report out anew.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>

#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/simulator/shotdialog1.h"
#include "app/windows/shotreportpanel.h"
#include "bench/support/figures.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

std::unique_ptr<CQuelvarApp> theApp;

CMainFrame& mainFrame() { return *theApp->mainFrame(); }
CShotDialog1& activeView() { return *mainFrame().activeView(); }

void PresentOnly(benchmark::State& state) {
    CShotDialog1& view = activeView();
    for (auto _ : state) {
        view.repaint();
    }
}

void NudgeButton(benchmark::State& state) {
    CShotDialog1& view = activeView();
    auto* left = view.findChild<QPushButton*>(QStringLiteral("IDC_LEFT"));
    auto* right = view.findChild<QPushButton*>(QStringLiteral("IDC_RIGHT"));
    bool leftward = true;
    for (auto _ : state) {
        // Back and forth, so the picture stays in the scope.
        (leftward ? left : right)->click();
        leftward = !leftward;
        view.repaint();
    }
}

void runCommand(benchmark::State& state, int id) {
    CShotDialog1& view = activeView();
    QAction* action = mainFrame().action(id);
    for (auto _ : state) {
        action->trigger();
        view.repaint();
    }
}

void FireShot(benchmark::State& state) { runCommand(state, ID_FIRE_SHOT); }
void FireGroup(benchmark::State& state) { runCommand(state, ID_FIRE_GROUP); }

// The fire command, then what the event loop does next: the layouts the new
// texts asked for, and the painting of whatever changed, the impact view and
// (when shown) the panel. The windage goes back and forth, so that every
// shot has a report of its own to show.
void shotWithReport(benchmark::State& state, bool shown) {
    ShotReportPanel& panel = *mainFrame().shotReport();
    panel.setVisible(shown);
    QApplication::processEvents();
    CShotDialog1& view = activeView();
    QAction* action = mainFrame().action(ID_FIRE_SHOT);
    bool rightward = true;
    for (auto _ : state) {
        view.state().m_nWindage = rightward ? 40 : 0;
        rightward = !rightward;
        action->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    view.state().m_nWindage = 0;
}

void FireShotReportShown(benchmark::State& state) { shotWithReport(state, true); }
void FireShotReportHidden(benchmark::State& state) { shotWithReport(state, false); }

// Misses of the ranging drill, 100 and 104 clicks right at 100 m, each with
// its estimate typed: every number of the report changes, no text takes
// another line.
void drillShotWithReport(benchmark::State& state, bool shown) {
    ShotReportPanel& panel = *mainFrame().shotReport();
    CShotDialog1& view = activeView();
    QAction* drill = mainFrame().action(ID_TRAINING_DRILL);
    drill->trigger();
    panel.setVisible(shown);
    QAction* action = mainFrame().action(ID_FIRE_SHOT);
    // One drill shot before the timing: the report takes the drill's lines
    // (the estimate's among them) and lays out once, as the drill's first
    // shot does; the shots measured are those that follow it.
    view.state().m_nWindage = 100;
    view.setEstimateText(QStringLiteral("110"));
    action->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QApplication::processEvents();
    bool farther = true;
    for (auto _ : state) {
        view.state().m_nWindage = farther ? 104 : 100;
        farther = !farther;
        view.setEstimateText(QStringLiteral("110"));
        action->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    view.state().m_nWindage = 0;
    drill->trigger();
    QApplication::processEvents();
}

void FireDrillShotReportShown(benchmark::State& state) { drillShotWithReport(state, true); }
void FireDrillShotReportHidden(benchmark::State& state) { drillShotWithReport(state, false); }

}  // namespace

BENCHMARK(PresentOnly);
BENCHMARK(NudgeButton);
BENCHMARK(FireShot);
BENCHMARK(FireGroup);
BENCHMARK(FireShotReportShown);
BENCHMARK(FireShotReportHidden);
BENCHMARK(FireDrillShotReportShown);
BENCHMARK(FireDrillShotReportHidden);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    QApplication application(argc, argv);
    // The program writes its training history: into a scratch file, never
    // the user's, when scripts/bench has not named one.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("QUELVAR_HISTORY")) {
        qputenv("QUELVAR_HISTORY",
                QFile::encodeName(scratch.filePath(QStringLiteral("history.sqlite"))));
    }
    theApp = std::make_unique<CQuelvarApp>();
    if (!theApp->InitInstance(CCommandLineInfo{})) {
        return 1;
    }
    // The window painted, then the Shot Report's contents made.
    while (theApp->mainFrame()->shotReport()->estimateField() == nullptr) {
        QApplication::processEvents();
    }
    // Ten shots in the log, so the group draws ten dots.
    for (int shot = 0; shot < 10; ++shot) {
        activeView().state().m_nWindage = (shot - 5) * 20;
        activeView().OnFireShot();
    }
    activeView().state().m_nWindage = 0;
    // Drill shots in the history, and the coach's chance worked out from
    // them, as the report shows it after a drill shot.
    mainFrame().action(ID_TRAINING_DRILL)->trigger();
    for (int shot = 0; shot < 4; ++shot) {
        activeView().state().m_nWindage = 100;
        activeView().setEstimateText(QStringLiteral("110"));
        activeView().OnFireShot();
    }
    activeView().state().m_nWindage = 0;
    const auto* chance = mainFrame().shotReport()->findChild<QLabel*>(QStringLiteral("chance"));
    QElapsedTimer waited;
    waited.start();
    while (chance != nullptr && chance->text().startsWith(QStringLiteral("Expected: working")) &&
           waited.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (chance == nullptr || !chance->isVisible() || chance->text().isEmpty()) {
        std::fprintf(stderr, "app_bench: the Shot Report gives no chance after a drill shot\n");
        return 1;
    }
    mainFrame().action(ID_TRAINING_DRILL)->trigger();
    QApplication::processEvents();

    quelvartest::MedianReporter medians;
    const bool ran = quelvartest::runInterleaved(argc, argv, medians);
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    std::printf("threads of the process after every command: %ld\n",
                static_cast<long>(std::distance(begin(tasks), end(tasks))));
    theApp.reset();
    if (!ran) {
        return 1;
    }
    const double nudge = medians.microseconds("NudgeButton");
    const double present = medians.microseconds("PresentOnly");
    if (nudge > 0.0 && present > 0.0) {
        quelvartest::printFigure("one nudge with drawing and present", quelvartest::duration(nudge),
                                 quelvartest::duration(present) + ", one present of the view",
                                 nudge / present, "<= 1 ms", nudge <= 1000.0);
    }
    const double drillShown = medians.microseconds("FireDrillShotReportShown");
    const double drillHidden = medians.microseconds("FireDrillShotReportHidden");
    if (drillShown > 0.0 && drillHidden > 0.0) {
        quelvartest::printFigure(
            "a drill shot, report shown, picture and chance", quelvartest::duration(drillShown),
            quelvartest::duration(drillHidden) + ", the same shot, report hidden",
            drillShown / drillHidden, "<= 2x", drillShown <= 2.0 * drillHidden);
    }
    const double shown = medians.microseconds("FireShotReportShown");
    const double hidden = medians.microseconds("FireShotReportHidden");
    if (shown > 0.0 && hidden > 0.0) {
        quelvartest::printFigure("a shot, report shown, other lines each shot",
                                 quelvartest::duration(shown),
                                 quelvartest::duration(hidden) + ", the same shot, report hidden",
                                 shown / hidden, "<= 2x", shown <= 2.0 * hidden);
    }
    return 0;
}
