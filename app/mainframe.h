#pragma once
// CMainFrame, the application's main window: the MDI area with the
// simulator windows, the menu bar (menu 128 while no simulator window is
// open, menu 129 while one is active), the toolbar and the status bar.
//
// Commands: every action hands its id to RouteCommand, which offers it to
// the active view, then its document, then the main frame, then the
// application; the first with a handler runs it. A command that reaches no
// handler does nothing, and its entries, buttons and keys are disabled
// (updateCommands, after every change of the active window).

#include <QMainWindow>

#include <memory>

#include "app/commandactions.h"
#include "app/commandtarget.h"
#include "platform/lockkeys/lockkeys.h"

class CChildFrame;
class CQuelvarApp;
class CQuelvarDoc;
class CShotDialog1;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;

namespace res {
struct Menu;
}

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMainFrame(CQuelvarApp& app);
    ~CMainFrame() override;

    bool OnCmdMsg(int id, bool run) override;

    // Runs command `id` through the routing chain.
    void RouteCommand(int id);
    // Whether command `id` reaches a handler now.
    bool HasHandler(int id);

    // Puts a new simulator window into the MDI area, maximised and active.
    void AddChild(std::unique_ptr<CChildFrame> child);
    // The active simulator window (also while another application has the
    // focus); null when none is open.
    CChildFrame* ActiveChild() const;
    CShotDialog1* ActiveView() const;
    CQuelvarDoc* ActiveDocument() const;
    QList<CChildFrame*> Children() const;

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    QStatusBar* StatusBar() const { return m_wndStatusBar; }
    QAction* Action(int id) const { return m_pActions->Action(id); }
    const CCommandActions& Actions() const { return *m_pActions; }
    // The menu resource shown now: 128 or 129.
    int MenuId() const { return m_nMenuId; }
    // The text of the status bar's message pane.
    QString MessageText() const;

    // View menu.
    void OnViewToolbar();
    void OnViewStatusBar();

    // Enables each action by whether its command reaches a handler, marks the
    // bar toggles, swaps the menus for the active window and sets the title.
    void updateCommands();
    // "quelvar - " and the active document's name; "quelvar" alone when no
    // simulator window is open.
    void OnUpdateFrameTitle();
    // Shows the recent file list in the File menu of menu 128.
    void OnRecentFilesChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void OnCreate();
    void createToolBar();
    void createStatusBar();
    QList<QMenu*> buildMenu(const res::Menu& menu);
    void showMenu(int id);
    void showLockKeys(LockKeyState state);
    void showPrompt(const QString& tip);

    CQuelvarApp& m_app;
    std::unique_ptr<CCommandActions> m_pActions;
    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QMdiArea* m_pMdiArea = nullptr;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pCapsIndicator = nullptr;
    QLabel* m_pNumIndicator = nullptr;
    QLabel* m_pScrollIndicator = nullptr;
    CLockKeyWatcher* m_pLockKeys = nullptr;
    QList<QMenu*> m_mainFrameMenus;
    QList<QMenu*> m_shotTypeMenus;
    int m_nMenuId = 0;
};
