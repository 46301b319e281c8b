// The main window: its two menus and their swap, the toolbar, the status bar
// with its prompts and lock-key indicators, the bar toggles, the title, and
// which commands are enabled with and without a simulator open.
#include <QEnterEvent>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <string_view>

#include "app/shell/floatingtoolbar.h"
#include "tests/app/apptest.h"

namespace {

using quelvartest::AppTest;
using quelvartest::ModalAnswers;

// A menu as text: each popup's title, then its entries ("-" for a
// separator, "(grey)" after a disabled entry); invisible entries are left out.
QStringList menuTextOf(CMainFrame& frame) {
    // Opening a menu brings its entries up to date, as the user sees them.
    frame.updateCommands();
    QStringList lines;
    for (QAction* popupAction : frame.menuBar()->actions()) {
        QMenu* popup = popupAction->menu();
        if (popup == nullptr) {
            continue;
        }
        lines << popupAction->text();
        for (QAction* entry : popup->actions()) {
            if (!entry->isVisible()) {
                continue;
            }
            if (entry->isSeparator()) {
                lines << QStringLiteral("  -");
            } else {
                lines << QStringLiteral("  ") + entry->text() +
                             (entry->isEnabled() ? QString() : QStringLiteral(" (grey)"));
            }
        }
    }
    return lines;
}

QString fromTable(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A command's prompt and tooltip, as its row in the command table has them.
QString promptOf(int id) { return fromTable(res::findCommandRow(id)->prompt); }
QString tooltipOf(int id) { return fromTable(res::findCommandRow(id)->tooltip); }

// A menu of the table in menuTextOf's form, each entry with its command's
// menu text, those of `greyed` greyed.
QStringList listed(const res::Menu& menu, const QList<int>& greyed) {
    QStringList lines;
    for (const res::Popup& popup : menu.popups) {
        lines << fromTable(popup.text);
        for (const res::MenuEntry& entry : popup.entries) {
            if (entry.command == res::kSeparator) {
                lines << QStringLiteral("  -");
                continue;
            }
            lines << QStringLiteral("  ") +
                         fromTable(res::findCommandRow(entry.command)->menuText) +
                         (greyed.contains(entry.command) ? QStringLiteral(" (grey)") : QString());
        }
    }
    return lines;
}

class MainFrameTest : public AppTest {
protected:
    void closeAllSimulators() {
        mainFrame().mdiArea()->closeAllSubWindows();
        EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());
        QApplication::processEvents();
    }
    QToolButton* buttonOf(int id) {
        return qobject_cast<QToolButton*>(
            mainFrame().toolBar()->widgetForAction(mainFrame().action(id)));
    }
};

TEST_F(MainFrameTest, MenusFollowTheActiveWindow) {
    // Each menu shows every entry of its table with its command's words;
    // with no course on, Next Problem and Stop Course are greyed, and so is
    // Recent File with no recent file.
    const QStringList shotType =
        listed(res::shotTypeMenu(), {ID_TRAINING_NEXTPROBLEM, ID_TRAINING_STOPCOURSE});
    const QStringList mainFrameMenu = listed(res::mainFrameMenu(), {ID_FILE_MRU_FILE1});
    // The popups themselves, the one added beside the program's own last.
    const auto popups = [](const QStringList& lines) {
        QStringList titles;
        for (const QString& line : lines) {
            if (!line.startsWith(QLatin1Char(' '))) titles << line;
        }
        return titles;
    };
    EXPECT_EQ(popups(shotType),
              (QStringList{"&File", "&View", "&Help", "Scope", "Fire", "Training"}));
    EXPECT_EQ(popups(mainFrameMenu), (QStringList{"&File", "&View", "&Help", "Training"}));
    start();
    EXPECT_EQ(mainFrame().menuId(), IDR_SHOTTYPE);
    EXPECT_EQ(menuTextOf(mainFrame()), shotType);

    closeAllSimulators();
    EXPECT_EQ(mainFrame().menuId(), IDR_MAINFRAME);
    EXPECT_EQ(menuTextOf(mainFrame()), mainFrameMenu);

    newSimulator();
    EXPECT_EQ(mainFrame().menuId(), IDR_SHOTTYPE);
    EXPECT_EQ(menuTextOf(mainFrame()), shotType);
}

TEST_F(MainFrameTest, EveryMenuEntryShowsWhenItsMenuOpens) {
    // Menu 129's File menu begins with two separators; a menu that folded
    // them away would show Exit alone. Every entry, separators included,
    // takes its own room, one below the other, in both menus.
    start();
    for (const int menuId : {IDR_SHOTTYPE, IDR_MAINFRAME}) {
        if (menuId == IDR_MAINFRAME) {
            closeAllSimulators();
        }
        ASSERT_EQ(mainFrame().menuId(), menuId);
        for (QAction* popupAction : mainFrame().menuBar()->actions()) {
            QMenu* popup = popupAction->menu();
            ASSERT_NE(popup, nullptr);
            SCOPED_TRACE(popup->objectName().toStdString());
            popup->popup(mainFrame().mapToGlobal(QPoint(40, 40)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
            int below = 0;
            for (QAction* entry : popup->actions()) {
                if (!entry->isVisible()) {
                    continue;
                }
                SCOPED_TRACE(entry->isSeparator() ? "separator" : entry->text().toStdString());
                const QRect room = popup->actionGeometry(entry);
                EXPECT_FALSE(room.isEmpty());
                EXPECT_GE(room.top(), below);
                below = room.bottom() + 1;
            }
            popup->close();
        }
    }
}

TEST_F(MainFrameTest, TwoSeparatorsShowAsTwoLines) {
    // Menu 129's File menu: separator, separator, Exit. Grabbed as it shows,
    // the column down its middle crosses two lines, one in each separator's
    // room, with the menu's own ground between them.
    start();
    ASSERT_EQ(mainFrame().menuId(), IDR_SHOTTYPE);
    QMenu* file = mainFrame().menuBar()->actions().constFirst()->menu();
    ASSERT_NE(file, nullptr);
    const QList<QAction*> entries = file->actions();
    ASSERT_EQ(entries.size(), 3);
    ASSERT_TRUE(entries[0]->isSeparator() && entries[1]->isSeparator());
    file->popup(mainFrame().mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    const QImage shown = file->grab().toImage().convertToFormat(QImage::Format_RGB32);
    file->close();

    // The ground is the colour most of the menu shows.
    QHash<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            ++counts[shown.pixel(x, y)];
        }
    }
    QRgb ground = 0;
    for (auto each = counts.cbegin(); each != counts.cend(); ++each) {
        if (each.value() > counts.value(ground)) {
            ground = each.key();
        }
    }
    // Rows of a line: darker than the ground, below the menu's own border.
    const int x = shown.width() / 2;
    int y = 0;
    while (y < shown.height() && shown.pixel(x, y) != ground) {
        ++y;
    }
    QList<int> lineStarts;
    bool inLine = false;
    for (; y < file->actionGeometry(entries[2]).top(); ++y) {
        const bool dark = qGray(shown.pixel(x, y)) + 16 < qGray(ground);
        if (dark && !inLine) {
            lineStarts << y;
        }
        inLine = dark;
    }
    ASSERT_EQ(lineStarts.size(), 2);
    EXPECT_TRUE(file->actionGeometry(entries[0]).contains(x, lineStarts[0]));
    EXPECT_TRUE(file->actionGeometry(entries[1]).contains(x, lineStarts[1]));
}

TEST_F(MainFrameTest, WithNoSimulatorOpenItsCommandsAreDisabled) {
    start();
    const int simulatorCommands[] = {
        ID_SCOPE_ZERO,           ID_SCOPE_RANGE,        ID_ADJUST_SCOPE,
        ID_SCOPE_WIND,           ID_FIRE_NEWSITUATION,  ID_FIRE_SHOT,
        ID_FIRE_GROUP,           ID_SCOPE_ADJUST,       ID_FILE_SAVE,
        ID_TRAINING_DRILL,       ID_TRAINING_LEFT,      ID_TRAINING_RIGHT,
        ID_TRAINING_UP,          ID_TRAINING_DOWN,      ID_TRAINING_LEFT_TEN,
        ID_TRAINING_RIGHT_TEN,   ID_TRAINING_UP_TEN,    ID_TRAINING_DOWN_TEN,
        ID_TRAINING_FIRE,        ID_TRAINING_GROUP,     ID_TRAINING_NEWSITUATION,
        ID_TRAINING_STARTCOURSE, ID_TRAINING_RANGECARD, ID_TRAINING_WINDDRILL,
        ID_TRAINING_WEAKSPOTS};
    for (const int id : simulatorCommands) {
        EXPECT_TRUE(mainFrame().action(id)->isEnabled()) << id;
    }
    closeAllSimulators();
    for (const int id : simulatorCommands) {
        SCOPED_TRACE(mainFrame().action(id)->objectName().toStdString());
        EXPECT_FALSE(mainFrame().action(id)->isEnabled());
        if (QToolButton* button = buttonOf(id)) {
            EXPECT_FALSE(button->isEnabled());
        }
    }
    // About still works, through the application.
    EXPECT_TRUE(buttonOf(ID_APP_ABOUT)->isEnabled());
    ModalAnswers answers{ModalAnswers::accept()};
    QTest::mouseClick(buttonOf(ID_APP_ABOUT), Qt::LeftButton);
    EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("CAboutDialog")});
}

TEST_F(MainFrameTest, KeysWithoutAHandlerDoNothing) {
    start();
    struct Case {
        int id;
        QKeySequence keys;
    };
    const Case cases[] = {
        {ID_FILE_PRINT, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {ID_EDIT_UNDO, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {ID_EDIT_UNDO, QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        {ID_EDIT_CUT, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {ID_EDIT_CUT, QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {ID_EDIT_COPY, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {ID_EDIT_COPY, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {ID_EDIT_PASTE, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {ID_EDIT_PASTE, QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
        {ID_NEXT_PANE, QKeySequence(Qt::Key_F6)},
        {ID_PREV_PANE, QKeySequence(Qt::SHIFT | Qt::Key_F6)},
    };
    const CSimulatorState before = activeView().state();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.keys.toString().toStdString());
        QAction* action = mainFrame().action(each.id);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->shortcuts().contains(each.keys));
        EXPECT_FALSE(action->isEnabled());
        // With no handler nothing runs: no dialog, no new window.
        ModalAnswers answers;
        QTest::keySequence(&mainFrame(), each.keys);
        QApplication::processEvents();
        EXPECT_TRUE(answers.seen().isEmpty());
    }
    EXPECT_EQ(mainFrame().childFrames().size(), 1);
    EXPECT_EQ(activeView().state().m_nTargetX, before.m_nTargetX);

    // The same way, a key with a handler does reach it.
    ModalAnswers answers{ModalAnswers::accept()};
    QTest::keySequence(&mainFrame(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(mainFrame().childFrames().size(), 2);
}

TEST_F(MainFrameTest, TheToolbarHasElevenEntriesWithImagesAndTooltips) {
    // The entries of the toolbar's table in order, each button with its
    // command's tooltip, prompt and image.
    start();
    const auto entries = res::toolbarEntries();
    const QList<QAction*> actions = mainFrame().toolBar()->actions();
    ASSERT_EQ(entries.size(), 11u);
    ASSERT_EQ(actions.size(), 11);
    for (int index = 0; index < 11; ++index) {
        SCOPED_TRACE(index);
        const int id = entries[static_cast<std::size_t>(index)];
        QAction* action = actions[index];
        if (id == res::kSeparator) {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        EXPECT_EQ(action, mainFrame().action(id));
        EXPECT_FALSE(tooltipOf(id).isEmpty());
        EXPECT_EQ(action->toolTip(), tooltipOf(id));
        EXPECT_EQ(action->statusTip(), promptOf(id));
        const QPixmap image = action->icon().pixmap(QSize(21, 15));
        EXPECT_FALSE(image.isNull());
    }
    // Each button shows its own picture from the strip.
    const QImage about = mainFrame().action(ID_APP_ABOUT)->icon().pixmap(QSize(21, 15)).toImage();
    const QImage fire = mainFrame().action(ID_FIRE_SHOT)->icon().pixmap(QSize(21, 15)).toImage();
    EXPECT_NE(about, fire);
    EXPECT_EQ(mainFrame().toolBar()->iconSize(), QSize(21, 15));
}

TEST_F(MainFrameTest, RestingOnAButtonShowsItsTooltipAndPrompt) {
    start();
    EXPECT_EQ(mainFrame().messageText(), QStringLiteral("Ready"));
    QToolButton* fire = buttonOf(ID_FIRE_SHOT);
    ASSERT_NE(fire, nullptr);
    // Button 7, counting from the left without the separators.
    QList<QToolButton*> buttons;
    for (QAction* action : mainFrame().toolBar()->actions()) {
        if (!action->isSeparator()) {
            buttons << qobject_cast<QToolButton*>(mainFrame().toolBar()->widgetForAction(action));
        }
    }
    ASSERT_EQ(buttons.size(), 8);
    EXPECT_EQ(buttons[6], fire);

    QTest::mouseMove(fire);
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), promptOf(ID_FIRE_SHOT));
    QHelpEvent help(QEvent::ToolTip, fire->rect().center(),
                    fire->mapToGlobal(fire->rect().center()));
    QApplication::sendEvent(fire, &help);
    EXPECT_EVENTUALLY_EQ(QToolTip::text(), tooltipOf(ID_FIRE_SHOT));

    QTest::mouseMove(&activeView(), QPoint(390, 340));
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), QStringLiteral("Ready"));
    QToolTip::hideText();
}

TEST_F(MainFrameTest, HighlightingAMenuEntryShowsItsPrompt) {
    start();
    QMenu* scope = nullptr;
    for (QAction* popup : mainFrame().menuBar()->actions()) {
        if (popup->text() == QLatin1String("Scope")) {
            scope = popup->menu();
        }
    }
    ASSERT_NE(scope, nullptr);
    scope->popup(mainFrame().mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scope));
    QAction* adjust = mainFrame().action(ID_SCOPE_ADJUST);
    QTest::mouseMove(scope, scope->actionGeometry(adjust).center());
    // The prompt of 32774 holds a backslash where the others break the line.
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), promptOf(ID_SCOPE_ADJUST));
    EXPECT_TRUE(promptOf(ID_SCOPE_ADJUST).contains(QLatin1Char('\\')));

    QAction* shot = mainFrame().action(ID_FIRE_SHOT);
    EXPECT_FALSE(scope->actions().contains(shot));
    QAction* wind = mainFrame().action(ID_SCOPE_WIND);
    QTest::mouseMove(scope, scope->actionGeometry(wind).center());
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), promptOf(ID_SCOPE_WIND));

    scope->close();
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), QStringLiteral("Ready"));
}

TEST_F(MainFrameTest, AGreyedEntryShowsItsPromptToo) {
    // With no simulator open and no recent file, "Recent File" stands greyed
    // in menu 128's File menu; highlighted, it still tells what it is for.
    start();
    mainFrame().mdiArea()->closeAllSubWindows();
    EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());
    ASSERT_EQ(mainFrame().menuId(), IDR_MAINFRAME);
    QMenu* file = mainFrame().menuBar()->actions().constFirst()->menu();
    ASSERT_NE(file, nullptr);
    QAction* recent = mainFrame().action(ID_FILE_MRU_FILE1);
    file->popup(mainFrame().mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    ASSERT_FALSE(recent->isEnabled());
    QTest::mouseMove(file, file->actionGeometry(recent).center());
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), promptOf(ID_FILE_MRU_FILE1));
    EXPECT_EQ(file->activeAction(), recent);
    // It still cannot be chosen.
    QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(recent).center());
    EXPECT_TRUE(mainFrame().childFrames().isEmpty());
    file->close();
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), QStringLiteral("Ready"));
}

TEST_F(MainFrameTest, TheViewMenuHidesAndShowsTheBars) {
    start();
    struct Case {
        int id;
        QWidget* bar;
    };
    const Case cases[] = {{ID_VIEW_TOOLBAR, mainFrame().toolBar()},
                          {ID_VIEW_STATUS_BAR, mainFrame().statusBar()}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.id);
        QAction* toggle = mainFrame().action(each.id);
        EXPECT_TRUE(each.bar->isVisible());
        EXPECT_TRUE(toggle->isChecked());
        trigger(each.id);
        EXPECT_FALSE(each.bar->isVisible());
        EXPECT_FALSE(toggle->isChecked());
        // The frame keeps working meanwhile.
        activeView().OnFireShot();
        EXPECT_EQ(activeView().state().shotCount(), 1);
        trigger(each.id);
        EXPECT_TRUE(each.bar->isVisible());
        EXPECT_TRUE(toggle->isChecked());
        closeAllSimulators();
        newSimulator();
    }
}

TEST_F(MainFrameTest, TheToolbarDocksOnAnySideAndFloats) {
    start();
    QToolBar* bar = mainFrame().toolBar();
    EXPECT_EQ(mainFrame().toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_TRUE(bar->isMovable());
    EXPECT_TRUE(bar->isFloatable());
    for (const Qt::ToolBarArea area :
         {Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea}) {
        SCOPED_TRACE(area);
        EXPECT_TRUE(bar->isAreaAllowed(area));
        mainFrame().addToolBar(area, bar);
        QApplication::processEvents();
        EXPECT_EQ(mainFrame().toolBarArea(bar), area);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->orientation(), area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea
                                          ? Qt::Vertical
                                          : Qt::Horizontal);
    }

    // Dragged by its handle into the middle of the window, it floats.
    QStyleOptionToolBar option;
    option.initFrom(bar);
    option.features = QStyleOptionToolBar::Movable;
    option.toolBarArea = Qt::TopToolBarArea;
    option.state |= QStyle::State_Horizontal;
    const QRect handleRect = bar->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, bar);
    const QPoint handle = handleRect.center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle);
    const QPoint target = bar->mapFromGlobal(mainFrame().mapToGlobal(mainFrame().rect().center()));
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(bar, handle + (target - handle) * step / 10);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier,
                        bar->mapFromGlobal(mainFrame().mapToGlobal(mainFrame().rect().center())));
    // Let go there, it floats in a window of its own (tests/app/
    // floatingtoolbar_test.cpp), whose prompts still reach the main window's
    // message pane.
    FloatingToolBar* floating = mainFrame().floatingToolBar();
    EXPECT_EVENTUALLY(floating->isVisible());
    EXPECT_TRUE(bar->isHidden());
    QToolButton* fire = floating->findChild<QToolButton*>(QStringLiteral("ID_FIRE_SHOT"));
    ASSERT_NE(fire, nullptr);
    // Put it below the main window, where the mouse can rest on it.
    floating->move(mainFrame().geometry().bottomLeft() + QPoint(20, 40));
    ASSERT_TRUE(floating->screen()->geometry().contains(floating->frameGeometry()));
    // The mouse comes in by its handle, rests on FIRE, and goes back to the
    // handle, off the buttons.
    QTest::mouseMove(floating->handle());
    QTest::mouseMove(fire);
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), promptOf(ID_FIRE_SHOT));
    QTest::mouseMove(floating->handle());
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), QStringLiteral("Ready"));
    // Commands still work from the floating bar.
    QTest::mouseClick(fire, Qt::LeftButton);
    EXPECT_EQ(activeView().state().shotCount(), 1);
}

TEST_F(MainFrameTest, AfterADragOfTheToolbarNoButtonStaysHighlighted) {
    start();
    QToolBar* bar = mainFrame().toolBar();
    // The bar is dragged off by its handle and let go on the left side.
    QStyleOptionToolBar option;
    option.initFrom(bar);
    option.features = QStyleOptionToolBar::Movable;
    option.toolBarArea = Qt::TopToolBarArea;
    option.state |= QStyle::State_Horizontal;
    const QPoint handle =
        bar->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, bar).center();
    const QPoint from = bar->mapToGlobal(handle);
    const QPoint target = mainFrame().mapToGlobal(QPoint(4, mainFrame().height() / 2));
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(bar, bar->mapFromGlobal(from + (target - from) * step / 10));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFromGlobal(target));
    QApplication::processEvents();
    // It is plugged in there, under the resting pointer.
    ASSERT_EQ(bar->orientation(), Qt::Vertical);
    ASSERT_FALSE(bar->isFloating());
    ASSERT_EQ(mainFrame().toolBarArea(bar), Qt::LeftToolBarArea);

    // Where the bar lands under the resting pointer, the window system tells
    // a button the pointer came in but never that it left: it shows
    // highlighted, and the pane its prompt.
    QToolButton* about = buttonOf(ID_APP_ABOUT);
    ASSERT_NE(about, nullptr);
    about->setAttribute(Qt::WA_UnderMouse, true);
    QEnterEvent entered(QPointF(about->rect().center()), QPointF(about->rect().center()),
                        QPointF(about->mapToGlobal(about->rect().center())));
    QApplication::sendEvent(about, &entered);
    ASSERT_EQ(mainFrame().messageText(), promptOf(ID_APP_ABOUT));

    // Once the pointer moves on into the simulator, the pane shows "Ready"
    // and no button stays highlighted.
    QTest::mouseMove(&activeView(), QPoint(300, 300));
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), QStringLiteral("Ready"));
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        SCOPED_TRACE(button->toolTip().toStdString());
        EXPECT_FALSE(button->underMouse());
    }
    // The buttons still light up and show their prompts.
    QTest::mouseMove(buttonOf(ID_FIRE_SHOT));
    EXPECT_EVENTUALLY_EQ(mainFrame().messageText(), promptOf(ID_FIRE_SHOT));
    EXPECT_TRUE(buttonOf(ID_FIRE_SHOT)->underMouse());
    QTest::mouseClick(buttonOf(ID_FIRE_SHOT), Qt::LeftButton);
    EXPECT_EQ(activeView().state().shotCount(), 1);
}

TEST_F(MainFrameTest, TheTitleNamesTheApplicationAndTheActiveDocument) {
    start();
    EXPECT_EQ(mainFrame().windowTitle(), QStringLiteral("quelvar - Quelvar1"));
    CChildFrame* first = mainFrame().activeChild();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isMaximized());

    newSimulator();
    EXPECT_EQ(mainFrame().windowTitle(), QStringLiteral("quelvar - Quelvar2"));
    EXPECT_TRUE(mainFrame().activeChild()->isMaximized());

    // Back to the first window, then restored: the child shows its own name.
    mainFrame().mdiArea()->setActiveSubWindow(first);
    EXPECT_EVENTUALLY_EQ(mainFrame().windowTitle(), QStringLiteral("quelvar - Quelvar1"));
    first->showNormal();
    EXPECT_EVENTUALLY_EQ(first->windowTitle(), QStringLiteral("Quelvar1"));
    EXPECT_EVENTUALLY_EQ(mainFrame().windowTitle(), QStringLiteral("quelvar - Quelvar1"));

    closeAllSimulators();
    EXPECT_EQ(mainFrame().windowTitle(), QStringLiteral("quelvar"));
}

// The main window goes, and the simulator windows with it, in whatever
// state they are: maximised, restored or minimised, active or not, closed one
// by one or all at once when the program ends. A child frame's own handlers
// must never run once it is being destroyed (its document is gone by then).
TEST_F(MainFrameTest, SimulatorWindowsGoCleanlyInAnyState) {
    struct Case {
        const char* what;
        std::function<void(CChildFrame&)> arrange;  // the active window, before the end
        bool closeFirst;                            // closed one by one before the program ends
    };
    const Case cases[] = {
        {"maximised", [](CChildFrame&) {}, false},
        {"restored", [](CChildFrame& child) { child.showNormal(); }, false},
        {"minimised", [](CChildFrame& child) { child.showMinimized(); }, false},
        {"restored, closed first", [](CChildFrame& child) { child.showNormal(); }, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        start();
        newSimulator();
        CChildFrame* active = mainFrame().activeChild();
        ASSERT_NE(active, nullptr);
        each.arrange(*active);
        QApplication::processEvents();
        if (each.closeFirst) {
            active->close();
            EXPECT_EVENTUALLY_EQ(mainFrame().childFrames().size(), 1);
        }
        // The program's end: the application object takes the main window and
        // every simulator window still open with it.
        m_app.reset();
        QApplication::processEvents();
    }
}

// Qt caches the pixmaps it scales from an icon under that icon's key: a new
// icon for every window (its own, or the window buttons the style paints)
// would leave new entries in the cache with each window opened. The memory
// itself is measured by bench/app's app_windowcycle_bench.
TEST_F(MainFrameTest, EveryWindowSharesTheSameIcons) {
    start();
    CChildFrame* first = mainFrame().activeChild();
    newSimulator();
    CChildFrame* second = mainFrame().activeChild();
    ASSERT_TRUE(first != nullptr && second != nullptr && first != second);
    EXPECT_FALSE(first->windowIcon().isNull());
    EXPECT_EQ(first->windowIcon().cacheKey(), second->windowIcon().cacheKey());
    for (const QStyle::StandardPixmap button :
         {QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarNormalButton,
          QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarMaxButton}) {
        SCOPED_TRACE(button);
        const QIcon once = QApplication::style()->standardIcon(button, nullptr, first);
        EXPECT_FALSE(once.isNull());
        EXPECT_EQ(once.cacheKey(),
                  QApplication::style()->standardIcon(button, nullptr, second).cacheKey());
    }
}

TEST_F(MainFrameTest, LockIndicatorsFollowTheLockKeys) {
    start();
    auto* caps = mainFrame().findChild<QLabel*>(QStringLiteral("ID_INDICATOR_CAPS"));
    auto* num = mainFrame().findChild<QLabel*>(QStringLiteral("ID_INDICATOR_NUM"));
    auto* scroll = mainFrame().findChild<QLabel*>(QStringLiteral("ID_INDICATOR_SCRL"));
    ASSERT_TRUE(caps && num && scroll);
    // The panes come after the message pane, in this order, and keep their
    // width while blank.
    const QStatusBar* bar = mainFrame().statusBar();
    EXPECT_LT(caps->x(), num->x());
    EXPECT_LT(num->x(), scroll->x());
    EXPECT_GE(caps->width(), caps->fontMetrics().horizontalAdvance(QStringLiteral("CAP")));
    EXPECT_TRUE(bar->isVisible());

    // The offscreen platform reports no keyboard: the panes follow the lock
    // keys pressed in the program.
    EXPECT_EQ(caps->text(), QString());
    QWindow* window = mainFrame().windowHandle();
    QTest::keyClick(window, Qt::Key_CapsLock);
    EXPECT_EQ(caps->text(), QStringLiteral("CAP"));
    EXPECT_EQ(num->text(), QString());
    QTest::keyClick(window, Qt::Key_NumLock);
    QTest::keyClick(window, Qt::Key_ScrollLock);
    EXPECT_EQ(num->text(), QStringLiteral("NUM"));
    EXPECT_EQ(scroll->text(), QStringLiteral("SCRL"));
    QTest::keyClick(window, Qt::Key_CapsLock);
    EXPECT_EQ(caps->text(), QString());
    EXPECT_EQ(num->text(), QStringLiteral("NUM"));
}

}  // namespace
