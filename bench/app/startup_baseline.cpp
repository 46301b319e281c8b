// The baseline of the start-up benchmark: a minimal Qt main window with an
// MDI area and one maximised child window that paints a disc, started the
// same way as the probe. Prints "first-paint <ns>" when the child has first
// been painted, and "rss 1 <kB>", then quits.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include <cstdio>

#include "bench/app/firstpaint.h"

namespace {

using quelvartest::FirstPaint;
using quelvartest::monotonicNanoseconds;
using quelvartest::residentKilobytes;

class Disc : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setBrush(QColor(192, 192, 192));
        painter.drawEllipse(75, 15, 250, 250);
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.addToolBar(QStringLiteral("bar"))->addAction(QStringLiteral("About"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    auto* child = new Disc;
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
    return application.exec();
}
