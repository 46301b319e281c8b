// One nudge, one shot and one shot group handled through the real main
// window (the button or the command's action, the routing, the drawing into
// the client image and presenting it on screen), each beside a baseline
// measured in the same run: presenting the view once, nothing else. The
// ratio is what handling and drawing the command adds to one present.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <memory>

#include "app/mainframe.h"
#include "app/quelvarapp.h"
#include "app/shotdialog1.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

std::unique_ptr<CQuelvarApp> theApp;

CMainFrame& Frame() { return *theApp->MainFrame(); }
CShotDialog1& View() { return *Frame().ActiveView(); }

void PresentOnly(benchmark::State& state) {
    CShotDialog1& view = View();
    for (auto _ : state) {
        view.repaint();
    }
}

void NudgeButton(benchmark::State& state) {
    CShotDialog1& view = View();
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

void Command(benchmark::State& state, int id) {
    CShotDialog1& view = View();
    QAction* action = Frame().Action(id);
    for (auto _ : state) {
        action->trigger();
        view.repaint();
    }
}

void FireShot(benchmark::State& state) { Command(state, ID_FIRE_SHOT); }
void FireGroup(benchmark::State& state) { Command(state, ID_FIRE_GROUP); }

}  // namespace

BENCHMARK(PresentOnly);
BENCHMARK(NudgeButton);
BENCHMARK(FireShot);
BENCHMARK(FireGroup);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::SetModalHook([](QDialog& dialog) { dialog.accept(); });
    QApplication application(argc, argv);
    theApp = std::make_unique<CQuelvarApp>();
    if (!theApp->InitInstance(CCommandLineInfo{})) {
        return 1;
    }
    QApplication::processEvents();
    // Ten shots in the log, so the group draws ten dots.
    for (int shot = 0; shot < 10; ++shot) {
        View().State().m_nWindage = (shot - 5) * 20;
        View().OnFireShot();
    }
    View().State().m_nWindage = 0;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theApp.reset();
    return 0;
}
