// The baselines of the start-up benchmark, started the same way as the
// probe, each printing "phase main|application|shown <ns>" at those steps,
// "first-paint <ns>" when its child window has first been painted, and
// "rss 1 <kB>", then quitting:
//
//   app_startup_baseline           the same kinds of widgets as quelvar: a
//                                  menu bar with text, a toolbar, a status
//                                  bar and an MDI area whose one maximised
//                                  child paints a disc and holds four push
//                                  buttons
//   app_startup_baseline --bare    a QMainWindow with an MDI area and that
//                                  child painting its disc, with no text
//                                  anywhere and no other widget
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include <cstdio>

#include "bench/app/firstpaint.h"

namespace {

using quelvartest::FirstPaint;
using quelvartest::monotonicNanoseconds;
using quelvartest::printPhase;
using quelvartest::residentKilobytes;

class Disc : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setBrush(QColor(192, 192, 192));
        painter.drawEllipse(75, 15, 250, 250);
    }
};

void addWidgets(QMainWindow& window, QWidget& child) {
    for (const char* name : {"&File", "&Edit", "&View", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(name));
        menu->addAction(QStringLiteral("&New"));
        menu->addAction(QStringLiteral("E&xit"));
    }
    QToolBar* bar = window.addToolBar(QStringLiteral("bar"));
    for (const char* name : {"New", "Open", "Save", "Print", "About"}) {
        bar->addAction(QString::fromLatin1(name));
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    int x = 150;
    for (const char* name : {"Left", "Right", "Down", "Up"}) {
        auto* button = new QPushButton(QString::fromLatin1(name), &child);
        button->setGeometry(x, 290, 42, 21);
        x += 50;
    }
}

}  // namespace

int main(int argc, char** argv) {
    printPhase("main");
    QApplication application(argc, argv);
    printPhase("application");
    const bool bare = application.arguments().contains(QStringLiteral("--bare"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("baseline"));
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    auto* child = new Disc;
    if (!bare) {
        addWidgets(window, *child);
    }
    area->addSubWindow(child)->showMaximized();
    window.resize(680, 560);

    FirstPaint probe([child](QObject* object) { return object == child; },
                     [] {
                         std::printf("first-paint %lld\n", monotonicNanoseconds());
                         std::printf("rss 1 %ld\n", residentKilobytes());
                         std::fflush(stdout);
                         QApplication::quit();
                     });
    application.installEventFilter(&probe);
    window.show();
    printPhase("shown");
    return application.exec();
}
