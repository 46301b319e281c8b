// The toolbar floating in a window of its own: dragged off the main window
// by its handle and let go in the middle, it becomes a tool window with the
// application's name over the same actions, its buttons in rows that wrap
// as it narrows; it docks again by its handle, and View > Toolbar and its
// close box hide it.
#include <QMdiArea>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <set>

#include "app/shell/floatingtoolbar.h"
#include "tests/app/apptest.h"

namespace {

using quelvartest::AppTest;

class FloatingToolBarTest : public AppTest {
protected:
    QToolBar& bar() { return *mainFrame().toolBar(); }
    FloatingToolBar& floating() { return *mainFrame().floatingToolBar(); }

    // Drags the docked bar by its handle into the middle of the main window
    // and lets it go there, as a user floats it.
    void dragOff() {
        QStyleOptionToolBar option;
        option.initFrom(&bar());
        option.features = QStyleOptionToolBar::Movable;
        option.toolBarArea = mainFrame().toolBarArea(&bar());
        if (bar().orientation() == Qt::Horizontal) {
            option.state |= QStyle::State_Horizontal;
        }
        const QPoint handle =
            bar().style()->subElementRect(QStyle::SE_ToolBarHandle, &option, &bar()).center();
        const QPoint from = bar().mapToGlobal(handle);
        const QPoint target = mainFrame().mapToGlobal(mainFrame().rect().center());
        QTest::mousePress(&bar(), Qt::LeftButton, Qt::NoModifier, handle);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(&bar(), bar().mapFromGlobal(from + (target - from) * step / 10));
        }
        QTest::mouseRelease(&bar(), Qt::LeftButton, Qt::NoModifier, bar().mapFromGlobal(target));
        EXPECT_EVENTUALLY(floating().isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&floating()));
    }

    // Drags the floating window by its handle until the pointer is at
    // `global`, and lets it go there.
    void dragHandleTo(QPoint global) {
        QWidget* grip = floating().handle();
        const QPoint start = grip->rect().center();
        const QPoint from = grip->mapToGlobal(start);
        QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 5; ++step) {
            QTest::mouseMove(grip, grip->mapFromGlobal(from + (global - from) * step / 5));
        }
        QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, grip->mapFromGlobal(global));
        QApplication::processEvents();
    }

    // The tops of the rows the floating window's buttons stand in.
    std::set<int> rowsOfButtons() {
        std::set<int> tops;
        for (const QToolButton* button : floating().buttons()) {
            tops.insert(button->y());
        }
        return tops;
    }
};

TEST_F(FloatingToolBarTest, LetGoAwayFromTheEdgesItIsAToolWindowOfItsOwn) {
    start();
    dragOff();
    // The toolbar waits, hidden, where it was docked.
    EXPECT_FALSE(bar().isFloating());
    EXPECT_TRUE(bar().isHidden());
    EXPECT_TRUE(floating().isFloating());
    // A tool window with a title bar, the application's name in it, that the
    // window system frames and lets the user resize.
    // Its title bar has a close box, and nothing to maximise it with.
    const Qt::WindowFlags flags = floating().windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_FALSE(flags & Qt::X11BypassWindowManagerHint);
    EXPECT_EQ(floating().windowTitle(), QStringLiteral("quelvar"));
    EXPECT_LT(floating().minimumWidth(), floating().maximumWidth());
    // The same actions, in the toolbar's order.
    QList<QAction*> actions;
    for (QAction* action : bar().actions()) {
        if (!action->isSeparator()) {
            actions << action;
        }
    }
    ASSERT_EQ(floating().buttons().size(), actions.size());
    for (qsizetype index = 0; index < actions.size(); ++index) {
        EXPECT_EQ(floating().buttons()[index]->defaultAction(), actions[index]);
    }
    // It opens as wide as the toolbar, all its buttons in one row.
    EXPECT_EQ(rowsOfButtons().size(), 1u);
    EXPECT_TRUE(floating().screen()->availableGeometry().contains(floating().frameGeometry()));
    // The View menu's check follows it.
    EXPECT_TRUE(mainFrame().action(ID_VIEW_TOOLBAR)->isChecked());
}

TEST_F(FloatingToolBarTest, ItsButtonsWrapIntoRowsAsItNarrowsAndAllStayInReach) {
    start();
    dragOff();
    const QList<QToolButton*>& buttons = floating().buttons();
    const int buttonWidth = buttons.constFirst()->width();
    const int buttonHeight = buttons.constFirst()->height();
    struct Case {
        const char* what;
        int width;         // asked for
        std::size_t rows;  // at least this many
    };
    const Case cases[] = {
        {"as wide as the toolbar", floating().sizeHint().width(), 1},
        {"room for four buttons at most", 4 * buttonWidth + 16,
         static_cast<std::size_t>((buttons.size() + 3) / 4)},
        {"narrower than anything", 1, static_cast<std::size_t>(buttons.size())},
        {"wide again", 2000, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        floating().resize(each.width, floating().height());
        QApplication::processEvents();
        const std::set<int> rows = rowsOfButtons();
        if (each.rows == 1) {
            EXPECT_EQ(rows.size(), 1u);
        } else {
            EXPECT_GE(rows.size(), each.rows);
        }
        // The window is as high as its rows: never a button cut off, nor a
        // row of nothing below them.
        const int lowest =
            std::max_element(
                buttons.begin(), buttons.end(),
                [](auto* a, auto* b) { return a->geometry().bottom() < b->geometry().bottom(); })[0]
                ->geometry()
                .bottom();
        EXPECT_GT(floating().height(), lowest);
        EXPECT_LT(floating().height(), lowest + buttonHeight);
        for (QToolButton* button : buttons) {
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(floating().rect().contains(button->geometry()));
            EXPECT_EQ(floating().childAt(button->geometry().center()), button);
        }
    }
    // Narrow, a button on its last row still fires.
    floating().resize(2 * buttonWidth, floating().height());
    QApplication::processEvents();
    ASSERT_GE(rowsOfButtons().size(), 4u);
    auto* fire = floating().findChild<QToolButton*>(QStringLiteral("ID_FIRE_SHOT"));
    ASSERT_NE(fire, nullptr);
    QTest::mouseClick(fire, Qt::LeftButton);
    EXPECT_EQ(activeView().state().shotCount(), 1);
}

TEST_F(FloatingToolBarTest, ItDocksAgainAsItWas) {
    start();
    const QRect docked = bar().geometry();
    const QRect view = mainFrame().mdiArea()->geometry();
    struct Case {
        const char* how;
        std::function<void()> dock;
        Qt::ToolBarArea area;
    };
    const Case cases[] = {
        {"double-click on its handle",
         [this] { QTest::mouseDClick(floating().handle(), Qt::LeftButton); }, Qt::TopToolBarArea},
        {"let go on the main window's left edge",
         [this] {
             dragHandleTo(mainFrame().mdiArea()->mapToGlobal(
                 QPoint(4, mainFrame().mdiArea()->height() / 2)));
         },
         Qt::LeftToolBarArea},
        {"let go on its bottom edge",
         [this] {
             dragHandleTo(mainFrame().mdiArea()->mapToGlobal(
                 QPoint(100, mainFrame().mdiArea()->height() - 4)));
         },
         Qt::BottomToolBarArea},
        {"let go under the menu bar",
         [this] { dragHandleTo(mainFrame().mdiArea()->mapToGlobal(QPoint(100, 4))); },
         Qt::TopToolBarArea},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        dragOff();
        ASSERT_TRUE(floating().isFloating());
        // Let go in the middle of the window, it only moves.
        const QPoint middle =
            mainFrame().mdiArea()->mapToGlobal(mainFrame().mdiArea()->rect().center());
        dragHandleTo(middle);
        EXPECT_TRUE(floating().isVisible());
        EXPECT_EQ(floating().handle()->mapToGlobal(floating().handle()->rect().center()), middle);

        each.dock();
        EXPECT_FALSE(floating().isVisible());
        EXPECT_FALSE(floating().isFloating());
        EXPECT_FALSE(bar().isFloating());
        EXPECT_TRUE(bar().isVisible());
        EXPECT_EQ(mainFrame().toolBarArea(&bar()), each.area);
        EXPECT_EQ(floating().dockedArea(), each.area);
        EXPECT_TRUE(mainFrame().action(ID_VIEW_TOOLBAR)->isChecked());
        // Back on top, it is the toolbar it was, in its place, the simulator
        // under it where it was.
        if (each.area == Qt::TopToolBarArea) {
            EXPECT_EQ(bar().geometry(), docked);
            EXPECT_EQ(mainFrame().mdiArea()->geometry(), view);
        }
        // A double-click docks it again where it was docked last.
        dragOff();
        QTest::mouseDClick(floating().handle(), Qt::LeftButton);
        EXPECT_EQ(mainFrame().toolBarArea(&bar()), each.area);
        mainFrame().addToolBar(Qt::TopToolBarArea, &bar());
        QApplication::processEvents();
    }
}

TEST_F(FloatingToolBarTest, ViewToolbarAndItsCloseBoxHideIt) {
    start();
    dragOff();
    QAction* toggle = mainFrame().action(ID_VIEW_TOOLBAR);
    const QPoint place = floating().pos();
    trigger(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(floating().isVisible());
    EXPECT_FALSE(bar().isVisible());
    EXPECT_FALSE(toggle->isChecked());
    // Shown again, it floats where it was.
    trigger(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(floating().isVisible());
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(floating().pos(), place);
    // Its close box hides it as the menu entry does.
    floating().close();
    QApplication::processEvents();
    EXPECT_FALSE(floating().isVisible());
    EXPECT_FALSE(toggle->isChecked());
    trigger(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(floating().isVisible());
    EXPECT_TRUE(toggle->isChecked());
    // Closing the main window takes it along.
    mainFrame().close();
    QApplication::processEvents();
    EXPECT_FALSE(floating().isVisible());
}

}  // namespace
