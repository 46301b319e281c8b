// A simulator's child window: its system menu with the prompts of the system
// commands, the MDI keys that close it and go from one to the next, and the
// MDI area's scroll bars when restored windows reach beyond it.
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

#include "tests/app/apptest.h"

namespace {

using quelvartest::AppTest;
using quelvartest::ModalAnswers;

class ChildFrameTest : public AppTest {
protected:
    // Restored windows are closed as the user closes them before the
    // application goes, rather than destroyed with the main frame.
    void TearDown() override {
        if (m_app && m_app->mainFrame() != nullptr) {
            mainFrame().mdiArea()->closeAllSubWindows();
            EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());
        }
        AppTest::TearDown();
    }

    // The system menu's visible entries as text: "-" for a separator, the
    // key text after a tab.
    static QStringList entriesOf(QMenu& menu) {
        QStringList entries;
        for (const QAction* action : menu.actions()) {
            if (!action->isVisible()) {
                continue;
            }
            if (action->isSeparator()) {
                entries << QStringLiteral("-");
            } else if (action->shortcut().isEmpty()) {
                entries << action->text();
            } else {
                entries << action->text() + QLatin1Char('\t') + action->shortcut().toString();
            }
        }
        return entries;
    }

    QList<CChildFrame*> openThree() {
        start();
        newSimulator();
        newSimulator();
        const QList<CChildFrame*> children = mainFrame().childFrames();
        EXPECT_EQ(children.size(), 3);
        return children;
    }
};

TEST_F(ChildFrameTest, TheSystemMenuIsTheStandardChildMenu) {
    start();
    CChildFrame* child = mainFrame().activeChild();
    ASSERT_NE(child, nullptr);
    const QStringList expected = {
        QStringLiteral("&Restore"),        QStringLiteral("&Move"),
        QStringLiteral("&Size"),           QStringLiteral("Mi&nimize"),
        QStringLiteral("Ma&ximize"),       QStringLiteral("-"),
        QStringLiteral("&Close\tCtrl+F4"), QStringLiteral("-"),
        QStringLiteral("Nex&t\tCtrl+F6"),
    };
    EXPECT_EQ(entriesOf(*child->systemMenu()), expected);
    // The same restored.
    child->showNormal();
    EXPECT_EQ(entriesOf(*child->systemMenu()), expected);
}

TEST_F(ChildFrameTest, EachEntryShowsItsPromptWhileHighlighted) {
    // The entries in order, as Down walks through them, each with its
    // string from 61184 on.
    const QStringList walk = {
        QStringLiteral("&Restore: Restore the window to normal size"),
        QStringLiteral("&Move: Change the window position"),
        QStringLiteral("&Size: Change the window size"),
        QStringLiteral("Mi&nimize: Reduce the window to an icon"),
        QStringLiteral("Ma&ximize: Enlarge the window to full size"),
        QStringLiteral("&Close: Close the active window and prompts to save the documents"),
        QStringLiteral("Nex&t: Switch to the next document window"),
    };
    start();
    CChildFrame* child = mainFrame().activeChild();
    ASSERT_NE(child, nullptr);
    // A user's pointer has moved before the first menu opens. Qt 6.8 ignores
    // hovering in a menu opened before the application saw any pointer event:
    // without this move the pointer on Close below would leave Next
    // highlighted, with its prompt.
    QTest::mouseMove(&mainFrame(), QPoint(20, 20));
    // Maximised, then restored: the greyed entries (Move, Size and Maximize,
    // or Restore) are highlighted and show their prompts too.
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "restored");
        if (!maximised) {
            child->showNormal();
        }
        ASSERT_EQ(child->isMaximized(), maximised);
        // Each time elsewhere: a pointer that does not move makes no hover.
        QMenu* menu = child->systemMenu();
        menu->popup(mainFrame().mapToGlobal(maximised ? QPoint(60, 60) : QPoint(90, 80)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QStringList seen;
        for (int step = 0; step < walk.size(); ++step) {
            QTest::keyClick(menu, Qt::Key_Down);
            QApplication::processEvents();
            const QAction* highlighted = menu->activeAction();
            seen << (highlighted != nullptr ? highlighted->text() : QStringLiteral("<none>")) +
                        QStringLiteral(": ") + mainFrame().messageText();
        }
        EXPECT_EQ(seen, walk);
        // The pointer on an entry does the same.
        QAction* close = menu->actions().at(6);
        ASSERT_EQ(close->text(), QStringLiteral("&Close"));
        QTest::mouseMove(menu, menu->actionGeometry(close).center());
        EXPECT_EVENTUALLY_EQ(
            mainFrame().messageText(),
            QStringLiteral("Close the active window and prompts to save the documents"));
        menu->close();
        EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), QStringLiteral("Ready"));
        EXPECT_EQ(mainFrame().childFrames().size(), 1);
    }
}

TEST_F(ChildFrameTest, NextInTheMenuGoesToTheNextSimulator) {
    const QList<CChildFrame*> children = openThree();
    ASSERT_EQ(mainFrame().activeChild(), children[2]);
    QMenu* menu = children[2]->systemMenu();
    menu->popup(mainFrame().mapToGlobal(QPoint(60, 60)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* next = menu->actions().constLast();
    ASSERT_EQ(next->text(), QStringLiteral("Nex&t"));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(next).center());
    EXPECT_EVENTUALLY_EQ(mainFrame().activeChild(), children[0]);
    EXPECT_EQ(mainFrame().childFrames().size(), 3);
}

TEST_F(ChildFrameTest, CtrlF6GoesRoundAndCtrlF4ClosesTheActiveSimulator) {
    const QList<CChildFrame*> children = openThree();
    CMainFrame& frame = mainFrame();
    ASSERT_EQ(frame.activeChild(), children[2]);
    struct Step {
        const char* keys;
        CChildFrame* active;  // afterwards
    };
    const Step steps[] = {
        {"Ctrl+F6", children[0]},       {"Ctrl+F6", children[1]}, {"Ctrl+Shift+F6", children[0]},
        {"Ctrl+Shift+F6", children[2]}, {"Ctrl+F6", children[0]},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        QTest::keySequence(&frame, QKeySequence(QString::fromLatin1(step.keys)));
        EXPECT_EVENTUALLY_EQ(frame.activeChild(), step.active);
        EXPECT_EQ(frame.childFrames().size(), 3);
    }
    // The simulator closed is the active one, with its document; the others stay.
    QPointer<CChildFrame> closed(children[0]);
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EVENTUALLY(closed.isNull());
    EXPECT_EQ(frame.childFrames(), (QList<CChildFrame*>{children[1], children[2]}));
    ASSERT_NE(frame.activeChild(), nullptr);
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::Key_F4));
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EVENTUALLY(frame.childFrames().isEmpty());
    // With none open the keys do nothing.
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::Key_F4));
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::Key_F6));
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(ChildFrameTest, NoOtherKeyClosesASimulator) {
    start();
    newSimulator();
    CMainFrame& frame = mainFrame();
    ASSERT_EQ(frame.childFrames().size(), 2);
    // Qt's own key for closing a window among them (Ctrl+W), restored
    // windows as well as maximised ones.
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "restored");
        if (!maximised) {
            for (CChildFrame* child : frame.childFrames()) {
                child->showNormal();
            }
        }
        for (const char* keys :
             {"Ctrl+W", "Ctrl+Shift+W", "Escape", "Ctrl+Tab", "Alt+F4", "Shift+F4", "Ctrl+Q", "F4",
              "Ctrl+F5", "Ctrl+F7", "Ctrl+F8", "Ctrl+F9", "Ctrl+F10"}) {
            SCOPED_TRACE(keys);
            ModalAnswers none;
            QTest::keySequence(&frame, QKeySequence(QString::fromLatin1(keys)));
            QApplication::processEvents();
            EXPECT_EQ(frame.childFrames().size(), 2);
            EXPECT_TRUE(frame.isVisible());
        }
    }
}

TEST_F(ChildFrameTest, RestoredSimulatorsThatReachPastTheAreaCanBeScrolledTo) {
    start();
    newSimulator();
    // A main window smaller than a restored simulator, whose form keeps the
    // scope's fixed pixels.
    mainFrame().resize(560, 420);
    QMdiArea* area = mainFrame().mdiArea();
    const QList<CChildFrame*> children = mainFrame().childFrames();
    for (CChildFrame* child : children) {
        child->showNormal();
    }
    QApplication::processEvents();
    const QRect viewport = area->viewport()->rect();
    const auto farthest = [&] {
        QRect reach;
        for (CChildFrame* child : children) {
            reach |= child->geometry();
        }
        return reach;
    };
    ASSERT_FALSE(viewport.contains(farthest())) << "the windows fit; nothing to scroll to";
    EXPECT_EVENTUALLY(area->horizontalScrollBar()->isVisible() ||
                      area->verticalScrollBar()->isVisible());
    // Scrolled to the end, the far corner of the windows comes into the area.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect viewportNow = area->viewport()->rect();
    EXPECT_LE(farthest().right(), viewportNow.right());
    EXPECT_LE(farthest().bottom(), viewportNow.bottom());
    // And back at the start, the near corner.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    QApplication::processEvents();
    EXPECT_GE(farthest().left(), 0);
    EXPECT_GE(farthest().top(), 0);
}

}  // namespace
