// The real application started as the program starts it, with its About box
// answered at once. Prints "phase main|application|shown <ns>" as it reaches
// main, has made the application and has shown the main window (the view
// made, its About box answered), "first-paint <ns>" (monotonic clock) when the
// scope has first been painted, "rss <windows> <kB>" after one and after
// --windows N simulator windows, then quits. With --whole-icon-at-start the
// main window is given its icon at every size when it is made, as it was
// before it got only icon 128's two until its first paint (the harness
// app_startup_icon_bench lays the two starts side by side).
#include <QApplication>
#include <QDialog>
#include <QEvent>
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

namespace {

class WholeIconAtStart : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!m_given && event->type() == QEvent::WindowIconChange) {
            if (auto* frame = qobject_cast<CMainFrame*>(object)) {
                m_given = true;
                frame->setWindowIcon(CMainFrame::wholeIcon());
            }
        }
        return QObject::eventFilter(object, event);
    }

private:
    bool m_given = false;
};

}  // namespace

int main(int argc, char** argv) {
    printPhase("main");
    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    QApplication application(argc, argv);
    printPhase("application");
    const QStringList arguments = application.arguments();
    const qsizetype option = arguments.indexOf(QStringLiteral("--windows"));
    const int windows =
        option >= 0 && option + 1 < arguments.size() ? arguments[option + 1].toInt() : 1;

    // The main window's first icon, replaced as it is set in the window's
    // constructor, before the window system has it.
    const bool wholeIconAtStart = arguments.contains(QStringLiteral("--whole-icon-at-start"));
    WholeIconAtStart wholeIcon;
    if (wholeIconAtStart) {
        application.installEventFilter(&wholeIcon);
    }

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
