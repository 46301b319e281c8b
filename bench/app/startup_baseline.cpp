// The baselines of the start-up benchmark, started the same way as the
// probe, each printing "phase main|application|shown <ns>" at those steps,
// "first-paint <ns>" when its child window has first been painted, and
// "rss 1 <kB>", then quitting:
//
//   app_startup_baseline           the same widgets as quelvar, made with
//                                  Qt alone: a main window with its icon, a
//                                  menu bar, a toolbar of icons, a status
//                                  bar with three indicators, a dock of
//                                  labels on the right and an MDI area whose
//                                  one maximised child holds a painted
//                                  400 x 350 widget and four push buttons;
//                                  a modal box with a picture, its words and
//                                  OK is shown and accepted from inside its
//                                  modal run before the window shows, as
//                                  quelvar's About box is
//   app_startup_baseline --bare    a QMainWindow with an MDI area and that
//                                  child painting its field, with no text
//                                  anywhere and no other widget
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

#include "bench/app/firstpaint.h"

namespace {

using quelvartest::FirstPaint;
using quelvartest::monotonicNanoseconds;
using quelvartest::printPhase;
using quelvartest::residentKilobytes;

// A view of the scope's size that paints a field and a disc, with four push
// buttons below the drawing.
class Field : public QWidget {
public:
    explicit Field(bool withButtons) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_drawing = new Drawing;
        column->addWidget(m_drawing);
        if (withButtons) {
            auto* buttons = new QHBoxLayout;
            for (const char* name : {"Left", "Right", "Down", "Up"}) {
                buttons->addWidget(new QPushButton(QString::fromLatin1(name)));
            }
            column->addLayout(buttons);
        }
    }
    QWidget* drawing() const { return m_drawing; }

private:
    class Drawing : public QWidget {
    public:
        Drawing() { setFixedSize(400, 350); }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.fillRect(rect(), QColor(96, 128, 64));
            painter.setBrush(QColor(192, 192, 192));
            painter.drawEllipse(75, 50, 250, 250);
        }
    };
    QWidget* m_drawing = nullptr;
};

// A toolbar button's picture, drawn here: a square of its own colour.
QIcon icon(int n, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(QColor::fromHsv((n * 37) % 360, 160, 200));
    painter.drawRect(1, 1, size - 3, size - 3);
    return QIcon(picture);
}

void addWidgets(QMainWindow& window) {
    window.setWindowIcon(icon(0, 32));
    for (const char* name : {"&File", "&Edit", "&View", "&Window", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(name));
        menu->addAction(QStringLiteral("&New"));
        menu->addAction(QStringLiteral("&Open..."));
        menu->addSeparator();
        menu->addAction(QStringLiteral("E&xit"));
    }
    QToolBar* bar = window.addToolBar(QStringLiteral("bar"));
    const char* const tips[] = {"New",    "Open", "Save", "Print", "Zero",
                                "Adjust", "Wind", "Fire", "Group", "About"};
    int n = 1;
    for (const char* tip : tips) {
        bar->addAction(icon(n++, 16), QString::fromLatin1(tip));
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        window.statusBar()->addPermanentWidget(new QLabel(QString::fromLatin1(indicator)));
    }
    auto* dock = new QDockWidget(QStringLiteral("Report"), &window);
    auto* labels = new QWidget;
    auto* form = new QFormLayout(labels);
    const char* const rows[] = {"Verdict", "Range", "Impact", "Wind", "Correction", "Zero"};
    for (const char* row : rows) {
        auto* value = new QLabel(QStringLiteral("-"));
        value->setWordWrap(true);
        form->addRow(QString::fromLatin1(row), value);
    }
    dock->setWidget(labels);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
}

// The modal box shown first, accepted from inside its modal run.
void showBoxFirst() {
    QDialog box;
    box.setWindowTitle(QStringLiteral("About baseline"));
    auto* column = new QVBoxLayout(&box);
    auto* row = new QHBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(icon(0, 32).pixmap(32, 32));
    row->addWidget(picture);
    row->addWidget(new QLabel(QStringLiteral("baseline version 1.0\nCopyright (C) 2026")));
    column->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    column->addWidget(buttons);
    QTimer::singleShot(0, &box, [&box] {
        if (box.isVisible()) {
            box.accept();
        }
    });
    box.exec();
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
    auto* child = new Field(!bare);
    if (!bare) {
        addWidgets(window);
    }
    area->addSubWindow(child)->showMaximized();
    window.resize(980, 600);

    QWidget* drawing = child->drawing();
    FirstPaint probe([drawing](QObject* object) { return object == drawing; },
                     [] {
                         std::printf("first-paint %lld\n", monotonicNanoseconds());
                         std::printf("rss 1 %ld\n", residentKilobytes());
                         std::fflush(stdout);
                         QApplication::quit();
                     });
    application.installEventFilter(&probe);
    if (!bare) {
        showBoxFirst();
    }
    window.show();
    printPhase("shown");
    return application.exec();
}
