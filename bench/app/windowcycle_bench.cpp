// Memory over many simulator windows opened and closed: File New (its About
// box answered), then the window closed, a thousand times through the real
// main window. Heap in use (glibc's mallinfo2: the bytes malloc has handed
// out and not got back) is read after a warm-up of a few cycles, which fills
// Qt's caches once, and again at the end; a window that leaves anything
// behind shows as growth per cycle. Exits 1 when the cycles end more than
// 1 MB above where they started.
//
// Meaningful in the plain release tree only: a sanitizer's allocator holds
// freed memory back on purpose.
//
//   windowcycle_bench [CYCLES]    (1000 unless given)
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <malloc.h>

#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "bench/support/figures.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

constexpr int kWarmUp = 20;
constexpr double kAllowedGrowth = 1024.0 * 1024.0;

double heapInUse() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return static_cast<double>(mallinfo2().uordblks);
}

void cycle(CMainFrame& frame) {
    frame.action(ID_FILE_NEW)->trigger();
    QApplication::processEvents();
    frame.mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    QApplication application(argc, argv);
    // The program writes its training history: into a scratch file, never
    // the user's, when scripts/bench has not named one.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("QUELVAR_HISTORY")) {
        qputenv("QUELVAR_HISTORY",
                QFile::encodeName(scratch.filePath(QStringLiteral("history.sqlite"))));
    }
    // Every About box is answered at once.
    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });

    auto app = std::make_unique<CQuelvarApp>();
    if (!app->InitInstance({})) {
        std::fprintf(stderr, "windowcycle_bench: the application did not start\n");
        return 2;
    }
    CMainFrame& frame = *app->mainFrame();
    for (int index = 0; index < kWarmUp; ++index) {
        cycle(frame);
    }
    const double start = heapInUse();
    for (int index = 0; index < cycles; ++index) {
        cycle(frame);
    }
    const double end = heapInUse();
    const double growth = end - start;
    std::printf("window cycles: %d after %d to warm up\n", cycles, kWarmUp);
    std::printf("heap in use: %.2f MB at the start, %.2f MB at the end\n", start / 1e6, end / 1e6);
    std::printf("growth: %.1f KB in all, %.0f bytes per cycle (allowed: 1 MB in all)\n",
                growth / 1024.0, cycles > 0 ? growth / cycles : 0.0);
    char now[48];
    char before[80];
    std::snprintf(now, sizeof now, "%.2f MB", end / 1e6);
    std::snprintf(before, sizeof before, "%.2f MB, the heap before the %d windows", start / 1e6,
                  cycles);
    quelvartest::printFigure("heap after " + std::to_string(cycles) + " windows opened and closed",
                             now, before, start > 0.0 ? end / start : -1.0, "+1 MB at most",
                             growth <= kAllowedGrowth);
    return growth > kAllowedGrowth ? 1 : 0;
}
