// The scope presented enlarged, through the real main window, each beside a
// baseline measured in the same run:
// - presenting the view (one repaint: every view pixel copied as a block of
//   device pixels) at 2x and at 3x, beside presenting it at 1x;
// - a nudge (the Left or Right button, the scene drawn into the image and
//   presented) at 3x, beside the same nudge at 1x;
// - a shot's Shot Report brought up to date, laid out and painted, with its
//   magnified picture of the shot, beside the same without the picture.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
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

// The main window resized until the view presents at `factor`, half a
// factor of room to spare.
void presentAt(benchmark::State& state, int factor) {
    CShotDialog1& view = activeView();
    const QSize area = CShotDialog1::scopeAreaSize();
    const qreal ratio = view.devicePixelRatioF();
    const QSize wanted(static_cast<int>(std::ceil(area.width() * (factor + 0.5) / ratio)),
                       static_cast<int>(std::ceil(area.height() * (factor + 0.5) / ratio)));
    for (int round = 0; round < 4 && view.size() != wanted; ++round) {
        mainFrame().resize(mainFrame().size() + wanted - view.size());
        QApplication::processEvents();
    }
    if (view.presentingFactor() != factor) {
        state.SkipWithError("the view does not present at the factor wanted");
    }
}

void present(benchmark::State& state, int factor) {
    presentAt(state, factor);
    CShotDialog1& view = activeView();
    for (auto _ : state) {
        view.repaint();
    }
}

void PresentAt1x(benchmark::State& state) { present(state, 1); }
void PresentAt2x(benchmark::State& state) { present(state, 2); }
void PresentAt3x(benchmark::State& state) { present(state, 3); }

void nudge(benchmark::State& state, int factor) {
    presentAt(state, factor);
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

void NudgeAt1x(benchmark::State& state) { nudge(state, 1); }
void NudgeAt3x(benchmark::State& state) { nudge(state, 3); }

// The fire command, then what the event loop does next: the layouts the new
// texts asked for and the painting of what changed, the impact view and the
// panel. The windage goes back and forth, so that every shot has a report
// (and a picture) of its own to show.
void shotReport(benchmark::State& state, bool withPicture) {
    presentAt(state, 1);
    ShotReportPanel& panel = *mainFrame().shotReport();
    panel.setShotPictureShown(withPicture);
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
    panel.setShotPictureShown(true);
}

void ReportWithPicture(benchmark::State& state) { shotReport(state, true); }
void ReportWithoutPicture(benchmark::State& state) { shotReport(state, false); }

}  // namespace

BENCHMARK(PresentAt1x);
BENCHMARK(PresentAt2x);
BENCHMARK(PresentAt3x);
BENCHMARK(NudgeAt1x);
BENCHMARK(NudgeAt3x);
BENCHMARK(ReportWithPicture);
BENCHMARK(ReportWithoutPicture);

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

    quelvartest::MedianReporter medians;
    const bool ran = quelvartest::runInterleaved(argc, argv, medians);
    theApp.reset();
    if (!ran) {
        return 1;
    }
    using quelvartest::duration;
    using quelvartest::printFigure;
    // A quarter of a frame at 60 Hz.
    constexpr double kQuarterFrame = 1e6 / 60.0 / 4.0;
    const double at1x = medians.microseconds("PresentAt1x");
    for (const auto& [name, factor] : {std::pair{"PresentAt2x", 2}, std::pair{"PresentAt3x", 3}}) {
        const double at = medians.microseconds(name);
        if (at > 0.0 && at1x > 0.0) {
            char figure[64];
            std::snprintf(figure, sizeof figure, "presenting the scope at %dx", factor);
            printFigure(figure, duration(at), duration(at1x) + ", presenting it at 1x", at / at1x,
                        "<= 4.2 ms", at <= kQuarterFrame);
        }
    }
    const double nudge1x = medians.microseconds("NudgeAt1x");
    const double nudge3x = medians.microseconds("NudgeAt3x");
    if (nudge1x > 0.0 && nudge3x > 0.0) {
        printFigure("a nudge at 3x, drawn and presented", duration(nudge3x),
                    duration(nudge1x) + ", the same nudge at 1x", nudge3x / nudge1x, "<= 4.2 ms",
                    nudge3x <= kQuarterFrame);
    }
    const double with = medians.microseconds("ReportWithPicture");
    const double without = medians.microseconds("ReportWithoutPicture");
    if (with > 0.0 && without > 0.0) {
        printFigure("a shot's report with its magnified picture", duration(with),
                    duration(without) + ", the same report without it", with / without,
                    "picture <= 1 ms", with - without <= 1000.0);
    }
    return 0;
}
