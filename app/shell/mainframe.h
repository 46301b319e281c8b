#pragma once
// CMainFrame, the application's main window: the MDI area with the
// simulator windows, the menu bar (menu 128 while no simulator window is
// open, menu 129 while one is active), the toolbar and the status bar.
//
// Commands: every action hands its id to routeCommand, which offers it to
// the active view, then its document, then the main frame, then the
// application; the first with a handler runs it. A command that reaches no
// handler does nothing, and its entries, buttons and keys are disabled
// (updateCommands, after every change of the active window).
//
// The toolbar docks on any side; dragged off and let go away from the
// edges, it floats in a small window of its own that can be resized, its
// buttons in rows (app/floatingtoolbar.h).
//
// The MDI area's own keys act on the active simulator window: Ctrl+F4 closes
// it, Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous one. The
// area shows scroll bars when a restored window reaches beyond it.
//
// Beside the MDI area, on the right, the Shot Report panel follows the
// active simulator; it is shown at start, and Training > Shot Report hides
// and shows it. The training history's notices go there and to the status
// bar. Where the window is too narrow for the maximised simulator's scope,
// the panel narrows, down to its least width, before the scope has to
// scroll.
//
// The windows a simulator's course and range card open beside it (the score
// sheet at each course's end, the range card) are the main frame's: they
// outlive the simulator they came from and close with the main window, as
// the Progress window does. Where they open, and where the main window
// itself opens, is WindowPlacement's (app/windowplacement.h).
// Closing the main window asks first for every simulator that runs a
// course, saying what becomes of the run (the program ends: it is kept in
// the training history, marked stopped, and no score sheet comes up); one
// No keeps the program open as it was. Then every simulator window closes.

#include <QMainWindow>

#include <map>
#include <memory>
#include <string>

#include "app/shell/commandactions.h"
#include "platform/lockkeys/lockkeywatcher.h"
#include "platform/widgets/commandtarget.h"

class CChildFrame;
class CQuelvarApp;
class CQuelvarDoc;
class CShotDialog1;
class FloatingToolBar;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
struct CourseSource;
class QPrinter;
class QToolBar;
class RangeCardWindow;
class ScoreSheetWindow;
class ShotReportPanel;

namespace courses {
struct ScoreSheet;
}

namespace res {
struct Menu;
}

class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    explicit CMainFrame(CQuelvarApp& app);
    ~CMainFrame() override;

    // The main window's icon at every size it has, made anew (its theme
    // drawings are decoded when first asked for): what the window and the
    // program show once the main window has first been painted.
    static QIcon wholeIcon();

    bool onCommand(int id, bool run) override;

    // Runs command `id` through the routing chain.
    void routeCommand(int id);
    // Whether command `id` reaches a handler now.
    bool hasHandler(int id);

    // Puts a new simulator window into the MDI area, maximised and active.
    void addChild(std::unique_ptr<CChildFrame> child);
    // The active simulator window (also while another application has the
    // focus); null when none is open.
    CChildFrame* activeChild() const;
    CShotDialog1* activeView() const;
    CQuelvarDoc* activeDocument() const;
    QList<CChildFrame*> childFrames() const;

    QMdiArea* mdiArea() const { return m_mdiArea; }
    QToolBar* toolBar() const { return m_wndToolBar; }
    // The toolbar's own window while it floats.
    FloatingToolBar* floatingToolBar() const { return m_floatingToolBar; }
    ShotReportPanel* shotReport() const { return m_shotReport; }
    QAction* action(int id) const { return m_actions->action(id); }
    const CommandActions& actions() const { return *m_actions; }
    // The menu resource shown now: 128 or 129.
    int menuId() const { return m_menuId; }
    // The text of the status bar's message pane.
    QString messageText() const;

    // View menu.
    void onViewToolbar();
    void onViewStatusBar();
    // Training menu: the Shot Report panel hidden or shown; every
    // simulator's scope fitted to its window or not (kept in the settings).
    void onTrainingReport();
    void onTrainingFitScope();
    bool fitsScopeToWindow() const { return m_fitScope; }

    // The score sheet of a course `view` ran, in a window of its own.
    ScoreSheetWindow* showScoreSheet(CShotDialog1& view, const CourseSource& source, bool finished,
                                     const courses::ScoreSheet& sheet);
    // A range card of `view`'s settings, in a window of its own.
    RangeCardWindow* openRangeCard(CShotDialog1& view);
    QList<ScoreSheetWindow*> scoreSheets() const;
    QList<RangeCardWindow*> rangeCards() const;
    // "Repeat Course": `source`'s course again in `view` if it is still
    // open, else in the active simulator; a message says why when there is
    // none, or when a course is on there already.
    void repeatCourse(const CourseSource& source, CShotDialog1* view);
    // The printer Print Setup chose; when none has been chosen yet, Print
    // Setup first. Null when it was cancelled.
    QPrinter* choosePrinter();
    // What the training history has to tell, once: at the Shot Report
    // panel's top and in the status bar's message pane (until the next
    // prompt), never in a dialog.
    void showNotice(const QString& notice);
    // One line in the message pane, until the next prompt takes its place.
    void showMessage(const QString& message);

    // Enables each action by whether its command reaches a handler, marks the
    // bar toggles, swaps the menus for the active window and sets the title.
    void updateCommands();
    // "quelvar - " and the active document's name; "quelvar" alone when no
    // simulator window is open.
    void updateFrameTitle();
    // Shows the recent file list in the File menu of menu 128.
    void onRecentFilesChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    // The window's icon at every size, the program's too: after the first
    // paint (until then icon 128's own two sizes).
    void showWholeIcon();
    void OnCreate();
    void createMdiArea();
    void createWindowKeys();
    void createToolBar();
    void createStatusBar();
    void createShotReport();
    // The check marks of Shot Report, Ranging Drill, Wind Drill and Fit Scope
    // to Window.
    void updateTrainingChecks();
    // The Shot Report's width for the room beside a maximised simulator.
    void fitShotReport();
    QList<QMenu*> buildMenu(const res::Menu& menu);
    void showMenu(int id);
    void showLockKeys(platform::LockKeyState state);
    void showPrompt(const QString& tip);
    // Whether the course on `view` may stop because the program ends: asks,
    // in words that say what becomes of the run. True when none is on.
    bool confirmQuitDuringCourse(CShotDialog1& view);
    // Tells each toolbar button that counts the pointer as on it, but is not
    // under `pointer` (global), that the pointer has left.
    void forgetStaleHover(QPoint pointer);

    CQuelvarApp& m_app;
    std::unique_ptr<CommandActions> m_actions;
    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    FloatingToolBar* m_floatingToolBar = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    ShotReportPanel* m_shotReport = nullptr;
    QLabel* m_messagePane = nullptr;
    QLabel* m_capsIndicator = nullptr;
    QLabel* m_numIndicator = nullptr;
    QLabel* m_scrollIndicator = nullptr;
    platform::LockKeyWatcher* m_lockKeys = nullptr;
    QList<QMenu*> m_mainFrameMenus;
    QList<QMenu*> m_shotTypeMenus;
    int m_menuId = 0;
    bool m_watchingHover = false;
    // The main window is closing: the courses its simulators stop show no
    // score sheet.
    bool m_closing = false;
    bool m_fitScope = true;
    // The icon's other sizes are on their way: the first paint has been.
    bool m_wholeIconDue = false;
    // How many score sheets each course (by its name) has had in this run.
    std::map<std::string, int> m_sheetsOfCourse;
};
