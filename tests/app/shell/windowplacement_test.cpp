// Where the main window and the windows beside it open, through the real
// windows on Qt's offscreen screens. The build runs this test twice, each
// time on other screens (tests/app/screens/): LargeScreen* on a desktop of
// two screens, 2560 x 1440 with 1280 x 1024 on its right; SmallScreen* on a
// 1600 x 1000 screen at QT_SCALE_FACTOR=2, which leaves 800 x 500 for the
// windows. Each suite first checks that it runs on its screens.
#include <QGuiApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>

#include <functional>
#include <optional>

#include "app/shell/windowplacement.h"
#include "app/simulator/coursesource.h"
#include "app/windows/classresultswindow.h"
#include "app/windows/progresswindow.h"
#include "app/windows/rangecardwindow.h"
#include "app/windows/scoresheetwindow.h"
#include "tests/app/apptest.h"

namespace {

using quelvartest::AppTest;
using quelvartest::ModalAnswers;

// Fixture shared by both suites. A test calls start(), opens a window through open(), compares
// frames with the screen, then closes it and drops m_app before the next round. Places outlive the
// application object because they are in QSettings, so a test can plant one with keepPlace() or
// earn one with restart().
class WindowPlacementTest : public AppTest {
protected:
    // A window beside the main window, as its command opens it.
    struct Kind {
        const char* name;  // its place's name in the settings
        // Takes the fixture as an argument because the table is static and outlives a single test;
        // a captured this would dangle in the next one.
        std::function<QWidget*(WindowPlacementTest&)> open;
    };
    // Tests also pick rows by index: 0 is the range card, 1 the progress window, 2 the score
    // sheet. Keep that order, or change those indices with it.
    static const std::vector<Kind>& kinds() {
        static const std::vector<Kind> all = {
            {"RangeCard",
             [](WindowPlacementTest& test) -> QWidget* {
                 test.trigger(ID_TRAINING_RANGECARD);
                 // value() yields null for an empty list, so a command that opened nothing fails
                 // in open() instead of crashing here.
                 return test.mainFrame().rangeCards().value(0);
             }},
            {"Progress",
             [](WindowPlacementTest& test) -> QWidget* {
                 test.trigger(ID_TRAINING_PROGRESS);
                 return test.m_app->progressWindow();
             }},
            {"ScoreSheet", [](WindowPlacementTest& test) { return test.openScoreSheet(); }},
            {"ClassResults",
             [](WindowPlacementTest& test) -> QWidget* {
                 test.trigger(ID_TRAINING_CLASSRESULTS);
                 return test.m_app->classResultsWindow();
             }},
        };
        return all;
    }

    // The score sheet of a course stopped after its first problem.
    QWidget* openScoreSheet() {
        // The two conditions are ordered: the optional is dereferenced only once it is known to
        // hold a course.
        const std::optional<CourseSource> course =
            courseFromCode(QStringLiteral("QC1-000BK6G-005-070-T0060-3"));
        if (!course || !activeView().startCourse(*course)) {
            ADD_FAILURE() << "the course did not start";
            return nullptr;
        }
        // The shot ends the first problem, which gives the sheet a row to show.
        trigger(ID_FIRE_SHOT);
        // The answer has to be in place before the command, because the question comes up while
        // trigger() is still running.
        ModalAnswers yes{[](QDialog& dialog) {
            qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
        }};
        trigger(ID_TRAINING_STOPCOURSE);
        // Takes the last sheet, so a second call returns the new one while the first is still
        // open. With no sheet the index is -1 and value() returns null.
        return mainFrame().scoreSheets().value(mainFrame().scoreSheets().size() - 1);
    }

    // Uses EXPECT, since a fatal ASSERT cannot be used in a function that returns a value. Callers
    // therefore check for null themselves. Waiting for exposure matters because frameGeometry()
    // can be trusted to include the frame only after the window is shown.
    QWidget* open(const Kind& kind) {
        QWidget* window = kind.open(*this);
        EXPECT_NE(window, nullptr);
        if (window != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    // The program ends as the user ends it, and starts again.
    void restart() {
        // Closing comes before the reset so that the main window goes through its ordinary close,
        // while the application object still exists; start() then builds a new one on the same
        // settings.
        mainFrame().close();
        m_app.reset();
        start();
    }

    static QRect primaryArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static QRect areaOf(const QWidget& window) {
        return QGuiApplication::screenAt(window.frameGeometry().center())->availableGeometry();
    }

    // Writes a place as a previous run would have left it. The tests call it while no application
    // exists, before start() or after m_app.reset(). An invalid QVariant reads back as invalid,
    // which amounts to no kept place.
    static void keepPlace(const char* name, const QVariant& place) {
        QSettings settings(QString::fromLatin1(RecentFileList::kSettingsOrganization),
                           QString::fromLatin1(RecentFileList::kSettingsApplication));
        settings.setValue(QStringLiteral("Windows/") + QString::fromLatin1(name), place);
        settings.sync();
    }
};

// ---------------------------------------------------------------------------
// A large desktop of two screens

class LargeScreen : public WindowPlacementTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so wrong screens give one clear
    // failure here rather than many odd positions later.
    void SetUp() override {
        WindowPlacementTest::SetUp();
        const QList<QScreen*> screens = QGuiApplication::screens();
        // Must pass before the list is indexed below.
        ASSERT_EQ(screens.size(), 2);
        ASSERT_EQ(screens[0]->availableGeometry(), QRect(0, 0, 2560, 1440));
        // QRect::right() is the last column inside, so the first screen ends at 2559 and this one
        // spans 2560 to 3839. The edges expected in the tests below follow from that.
        ASSERT_EQ(screens[1]->availableGeometry(), QRect(2560, 0, 1280, 1024));
    }
};

TEST_F(LargeScreen, TheMainWindowOpensAtItsOwnSizeWholeOnTheScreen) {
    start();
    EXPECT_EQ(mainFrame().size(), QSize(680, 560));
    EXPECT_TRUE(primaryArea().contains(mainFrame().frameGeometry()))
        << testing::PrintToString(mainFrame().frameGeometry());
}

TEST_F(LargeScreen, WindowsOpenBesideTheMainWindowWhereThereIsRoom) {
    // One row arranges the main window and then judges the frame of the window opened beside it;
    // the rows run against the whole kinds() table.
    struct Where {
        const char* what;
        std::function<void(CMainFrame&)> arrange;
        // The window's frame, from the main window's.
        std::function<void(const QRect& window, const QRect& main)> check;
    };
    const Where wheres[] = {
        {"room on the right", [](CMainFrame& frame) { frame.move(100, 80); },
         [](const QRect& window, const QRect& main) {
             // Adjacent without a gap: right() is still inside the main window, so the next free
             // column is one further.
             EXPECT_EQ(window.left(), main.right() + 1);
             EXPECT_EQ(window.top(), main.top());
         }},
        {"room on the left only",
         [](CMainFrame& frame) { frame.move(2560 - frame.frameGeometry().width() - 100, 300); },
         [](const QRect& window, const QRect& main) {
             // The main frame ends 100 columns short of the screen's edge, too narrow for a
             // window, while a 680 wide frame leaves 1780 columns on its left.
             EXPECT_EQ(window.right(), main.left() - 1);
             EXPECT_EQ(window.top(), main.top());
         }},
        {"low on the screen: level with it, or as high as it takes",
         [](CMainFrame& frame) { frame.move(100, 1440 - frame.frameGeometry().height()); },
         [](const QRect& window, const QRect& main) {
             EXPECT_EQ(window.left(), main.right() + 1);
             // A frame of height h fits down to top 1440 - h. With the main window's top at 880, a
             // frame 400 high stays level at 880, while one 800 high moves up to 640.
             EXPECT_EQ(window.top(), std::min(main.top(), 1440 - window.height()));
         }},
        {"room on neither side for all of it: against the screen's edge on the side with more",
         [](CMainFrame& frame) { frame.move(900, 200); },
         [](const QRect& window, const QRect& main) {
             EXPECT_EQ(window.top(), main.top());
             // With a 680 wide main frame at 900 there are 900 columns on the left and 980 on the
             // right. A window up to 980 wide fits beside it; a wider one ends at the screen's
             // last column and overlaps the main window.
             if (window.left() != main.right() + 1) {
                 EXPECT_EQ(window.right(), 2559);
                 EXPECT_GT(window.left(), main.left());
             }
         }},
        {"the main window maximised: over it", [](CMainFrame& frame) { frame.showMaximized(); },
         [](const QRect& window, const QRect& main) {
             EXPECT_TRUE(main.contains(window));
             EXPECT_EQ(window.right(), main.right());
         }},
    };
    for (const Where& where : wheres) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(where.what) + ", " + kind.name);
            start();
            where.arrange(mainFrame());
            // Lets the move or the maximising take effect before the new window is placed relative
            // to it.
            QApplication::processEvents();
            QWidget* window = open(kind);
            ASSERT_NE(window, nullptr);
            const QRect frame = window->frameGeometry();
            const QRect main = mainFrame().frameGeometry();
            where.check(frame, main);
            // Beside it, it covers none of the main window where it fits.
            const QRect area = primaryArea();
            // Free columns on the right, or else on the left. A main frame ending at 779 leaves
            // 2559 - 779 = 1780 on the right.
            const bool fits = frame.width() <= area.right() - main.right() ||
                              frame.width() <= main.left() - area.left();
            if (!mainFrame().isMaximized() && fits) {
                EXPECT_FALSE(frame.intersects(main)) << testing::PrintToString(frame);
            }
            EXPECT_TRUE(primaryArea().contains(frame)) << testing::PrintToString(frame);
            window->close();
            // Closing a window keeps its place, so forgetting it has to come after the close; done
            // earlier, the next row would reopen the window there instead of beside the main
            // window.
            m_app.reset();
            // Each window of this table opens as if for the first time.
            keepPlace(kind.name, QVariant());
        }
    }
}

TEST_F(LargeScreen, ASecondWindowStepsPastTheFirst) {
    start();
    mainFrame().move(100, 80);
    // The score sheet serves here because its command makes a further window on each call, as the
    // check that the two differ confirms.
    QWidget* first = open(kinds()[2]);
    QWidget* second = open(kinds()[2]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    // With a 680 wide main frame at (100, 80) the first sheet opens at (780, 80) and the second at
    // (804, 104).
    EXPECT_EQ(second->frameGeometry().topLeft(), first->frameGeometry().topLeft() + QPoint(24, 24));
    first->close();
    second->close();
}

TEST_F(LargeScreen, EachWindowOpensWhereItWasLastTime) {
    // Where each is put before it closes: on the main window's screen, and
    // on the other screen, larger than it opened.
    const QRect places[] = {QRect(300, 600, 1010, 780), QRect(2700, 100, 1000, 800)};
    for (const QRect& place : places) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.name) + " at " + testing::PrintToString(place));
            start();
            QWidget* window = open(kind);
            ASSERT_NE(window, nullptr);
            window->move(place.topLeft());
            window->resize(place.size());
            QApplication::processEvents();
            window->close();

            restart();
            window = open(kind);
            ASSERT_NE(window, nullptr);
            // pos() includes the frame and size() does not, matching what move() and resize() set
            // above. Comparing frameGeometry() or geometry() would be off by the frame's margins.
            EXPECT_EQ(QRect(window->pos(), window->size()), place);
            window->close();
            mainFrame().close();
            m_app.reset();
        }
    }
    // So does the main window.
    start();
    mainFrame().move(900, 400);
    mainFrame().resize(800, 600);
    restart();
    EXPECT_EQ(QRect(mainFrame().pos(), mainFrame().size()), QRect(900, 400, 800, 600));
}

TEST_F(LargeScreen, AKeptPlaceIsClampedToTheScreenItOpensOn) {
    const QRect first(0, 0, 2560, 1440);
    const QRect second(2560, 0, 1280, 1024);
    struct Case {
        const char* what;
        // A QVariant rather than a QRect, so that the table can also hold something that is no
        // rectangle.
        QVariant kept;
        QRect within;  // where the whole frame must be
        // What else is known of the card's frame, and of its size inside it.
        std::function<void(const QRect& frame, QSize size)> check;
    };
    const auto unknown = [](const QRect&, QSize) {};
    const Case cases[] = {
        {"on the other screen, reaching past its right edge", QRect(3500, 200, 600, 400), second,
         [](const QRect& frame, QSize size) {
             // Kept from column 3500 with width 600 it would reach 4099, so it is shifted left
             // until it ends at 3839. It moves but does not shrink.
             EXPECT_EQ(frame.right(), 3839);
             EXPECT_EQ(frame.top(), 200);
             EXPECT_EQ(size, QSize(600, 400));
         }},
        {"on the other screen, taller than it", QRect(2600, 100, 600, 3000), second,
         [](const QRect& frame, QSize size) {
             // Moving cannot help a height of 3000 on 1024 rows, so the height is cut to the
             // screen, while left edge and width stay as kept.
             EXPECT_EQ(frame.left(), 2600);
             EXPECT_EQ(frame.top(), 0);
             EXPECT_EQ(frame.bottom(), 1023);
             EXPECT_EQ(size.width(), 600);
         }},
        {"across both screens, mostly on the first", QRect(2100, 300, 600, 400), first,
         [](const QRect& frame, QSize size) {
             // Columns 2100 to 2559 are 460 on the first screen, against 140 on the second, so the
             // first one wins and the window is shifted left to its edge.
             EXPECT_EQ(frame.right(), 2559);
             EXPECT_EQ(frame.top(), 300);
             EXPECT_EQ(size, QSize(600, 400));
         }},
        {"above every screen", QRect(400, -5000, 600, 400), first,
         [](const QRect& frame, QSize size) {
             EXPECT_EQ(frame.left(), 400);
             EXPECT_EQ(frame.top(), 0);
             EXPECT_EQ(size, QSize(600, 400));
         }},
        {"off every screen, far away", QRect(90000, 90000, 600, 400), first, unknown},
        // Not a place at all: as if none was kept, beside the main window.
        {"a word", QStringLiteral("somewhere"), first, unknown},
        {"no size", QRect(100, 100, 0, 0), first, unknown},
        {"beyond any screen's size", QRect(0, 0, 1 << 30, 1 << 30), first, unknown},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Planted before start(), so that it is there when the card opens; the next case
        // overwrites whatever closing the card stores.
        keepPlace("RangeCard", each.kept);
        start();
        QWidget* card = open(kinds()[0]);
        ASSERT_NE(card, nullptr);
        const QRect frame = card->frameGeometry();
        EXPECT_TRUE(each.within.contains(frame)) << testing::PrintToString(frame);
        each.check(frame, card->size());
        card->close();
        mainFrame().close();
        m_app.reset();
    }
}

// ---------------------------------------------------------------------------
// A small screen: 1600 x 1000 at twice the scale

class SmallScreen : public WindowPlacementTest {
protected:
    void SetUp() override {
        WindowPlacementTest::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 1);
        ASSERT_EQ(primaryArea(), QRect(0, 0, 800, 500));
        // Qt reports geometry in scaled units: 1600 x 1000 at a ratio of 2 gives the 800 x 500
        // checked above.
        ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    }
};

TEST_F(SmallScreen, TheMainWindowFitsTheScreenAndItsSimulatorScrolls) {
    start();
    // The main window's own height of 560 exceeds the 500 rows here, so it has to open smaller
    // than on the large desktop.
    const QRect frame = mainFrame().frameGeometry();
    EXPECT_TRUE(primaryArea().contains(frame)) << testing::PrintToString(frame);
    // The status bar is on the screen.
    QStatusBar* status = mainFrame().statusBar();
    const QRect statusOnScreen(status->mapToGlobal(QPoint(0, 0)), status->size());
    EXPECT_TRUE(primaryArea().contains(statusOnScreen)) << testing::PrintToString(statusOnScreen);
    // Where even the simulator's form does not fit, its window scrolls to
    // all of it.
    auto* area = qobject_cast<QScrollArea*>(mainFrame().activeChild()->widget());
    ASSERT_NE(area, nullptr);
    mainFrame().resize(mainFrame().minimumSizeHint());
    QApplication::processEvents();
    // Preconditions of the scroll checks: if the form fitted, missing scroll bars would be right
    // and the test would prove nothing.
    ASSERT_LT(area->viewport()->height(), activeView().minimumSize().height());
    ASSERT_LT(area->viewport()->width(), activeView().minimumSize().width());
    EXPECT_EVENTUALLY(area->verticalScrollBar()->isVisible() &&
                      area->horizontalScrollBar()->isVisible());
    // A scroll bar's maximum plus the viewport is the extent that can be reached. A form 400 high
    // in a viewport of 250 needs a maximum of at least 150 for its last row to show.
    EXPECT_GE(area->verticalScrollBar()->maximum() + area->viewport()->height(),
              activeView().minimumSize().height());
    EXPECT_GE(area->horizontalScrollBar()->maximum() + area->viewport()->width(),
              activeView().minimumSize().width());
}

TEST_F(SmallScreen, WindowsOpenOverTheMainWindowWholeOnTheScreen) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        start();
        QWidget* window = open(kind);
        ASSERT_NE(window, nullptr);
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(primaryArea().contains(frame)) << testing::PrintToString(frame);
        // On 800 columns a main window near its usual 680 leaves too little room at its sides, so
        // overlapping it is expected here, unlike on the large desktop.
        EXPECT_TRUE(frame.intersects(mainFrame().frameGeometry()));
        window->close();
        mainFrame().close();
        m_app.reset();
    }
}

TEST_F(SmallScreen, APlaceKeptOnALargerScreenIsBroughtOntoThisOne) {
    // Both places start outside or reach past 800 x 500 and are also larger than it, so moving
    // alone is not enough: the windows must shrink too. The names have to match the keys the
    // windows are kept under.
    keepPlace("Progress", QRect(1400, 900, 1000, 760));
    keepPlace("MainWindow", QRect(1200, 100, 900, 700));
    start();
    EXPECT_TRUE(primaryArea().contains(mainFrame().frameGeometry()))
        << testing::PrintToString(mainFrame().frameGeometry());
    // Row 1 is the window whose place was planted above.
    QWidget* progress = open(kinds()[1]);
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(primaryArea().contains(progress->frameGeometry()))
        << testing::PrintToString(progress->frameGeometry());
    progress->close();
}

}  // namespace
