// The trainer as a child process for the history's tests: the real
// application, started as the program starts it (the About box answered),
// firing shots through its main window's Fire command, one after another:
//
//   app_history_shooter SHOTS [PAUSE]    (SHOTS 0: until it is killed)
//
// PAUSE is how many milliseconds it waits after each shot (none without).
// It prints "ready SESSION" once the history is open, then "shot ID" after
// each shot, once the shot's report is on the screen (ID is the history's
// id of the shot, or "unwritten: " and why not), and "done" at the end. Its history is
// wherever QUELVAR_HISTORY says. The tests kill it with SIGKILL between
// any two lines, and run two at once on one file.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/shell/run.h"
#include "app/simulator/shotdialog1.h"
#include "app/windows/traininghistory.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc != 2 && argc != 3) {
        std::fputs("usage: app_history_shooter SHOTS [PAUSE]\n", stderr);
        return 2;
    }
    const long shots = std::strtol(argv[1], nullptr, 10);
    const long pause = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    nameTheApplication();
    QApplication application(argc, argv);
    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    CQuelvarApp theApp;
    if (!theApp.InitInstance(CCommandLineInfo{})) {
        return 1;
    }
    CMainFrame& frame = *theApp.mainFrame();
    TrainingHistory& history = theApp.history();
    while (!history.isOpened()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    std::printf("ready %lld\n",
                static_cast<long long>(history.isReady() ? history.history()->session() : 0));
    std::fflush(stdout);
    QAction* fire = frame.action(ID_FIRE_SHOT);
    QAction* newSituation = frame.action(ID_FIRE_NEWSITUATION);
    for (long shot = 1; shots == 0 || shot <= shots; ++shot) {
        if (shot % 3 == 0) {
            newSituation->trigger();
        }
        fire->trigger();
        // The report shown: the panel took reportChanged as the shot ended;
        // what it asked to be painted is painted now.
        QApplication::processEvents();
        const auto id = history.lastShotOf(*frame.activeView());
        if (id) {
            std::printf("shot %lld\n", static_cast<long long>(*id));
        } else {
            std::printf("shot unwritten: %s\n", qPrintable(history.reason()));
        }
        std::fflush(stdout);
        if (pause > 0) {
            QThread::msleep(static_cast<unsigned long>(pause));
        }
    }
    std::printf("done\n");
    std::fflush(stdout);
    frame.close();
    return 0;
}
