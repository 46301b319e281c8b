// The real application started as the program starts it, with its About box
// answered at once. Prints "phase main|application|shown <ns>" as it reaches
// main, has made the application and has shown the main window (the view
// made, its About box answered), "first-paint <ns>" (monotonic clock) when the
// scope has first been painted, "rss <windows> <kB>" after one and after
// --windows N simulator windows, then quits.
#include <QApplication>
#include <QDialog>
#include <QStringList>

#include <cstdio>

#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/simulator/shotdialog1.h"
#include "bench/app/firstpaint.h"
#include "platform/widgets/modal.h"

using quelvartest::FirstPaint;
using quelvartest::monotonicNanoseconds;
using quelvartest::printPhase;
using quelvartest::residentKilobytes;

int main(int argc, char** argv) {
    printPhase("main");
    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    QApplication application(argc, argv);
    printPhase("application");
    const QStringList arguments = application.arguments();
    const qsizetype option = arguments.indexOf(QStringLiteral("--windows"));
    const int windows =
        option >= 0 && option + 1 < arguments.size() ? arguments[option + 1].toInt() : 1;

    CQuelvarApp theApp;
    FirstPaint probe([](QObject* object) { return qobject_cast<CShotDialog1*>(object) != nullptr; },
                     [&] {
                         std::printf("first-paint %lld\n", monotonicNanoseconds());
                         std::printf("rss 1 %ld\n", residentKilobytes());
                         for (int more = 1; more < windows; ++more) {
                             theApp.OnFileNew();
                         }
                         for (int round = 0; round < 10; ++round) {
                             QApplication::processEvents();
                         }
                         if (windows > 1) {
                             std::printf("rss %d %ld\n",
                                         static_cast<int>(theApp.mainFrame()->childFrames().size()),
                                         residentKilobytes());
                         }
                         std::fflush(stdout);
                         QApplication::quit();
                     });
    application.installEventFilter(&probe);
    if (!theApp.InitInstance(CCommandLineInfo{})) {
        return 1;
    }
    printPhase("shown");
    return application.exec();
}
