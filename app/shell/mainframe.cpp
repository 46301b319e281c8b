#include "app/shell/mainframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>

#include "app/shell/childframe.h"
#include "app/shell/floatingtoolbar.h"
#include "app/shell/quelvarapp.h"
#include "app/shell/quelvardoc.h"
#include "app/shell/scopesetting.h"
#include "app/shell/windowplacement.h"
#include "app/simulator/courserunner.h"
#include "app/simulator/shotdialog1.h"
#include "app/windows/rangecardwindow.h"
#include "app/windows/scoresheetwindow.h"
#include "app/windows/shotreportpanel.h"
#include "app/windows/traininghistory.h"
#include "platform/drawing/bitmaps.h"
#include "platform/widgets/menustyle.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

constexpr auto kMessageMap = std::to_array<MessageMapEntry<CMainFrame>>({
    {ID_VIEW_TOOLBAR, &CMainFrame::onViewToolbar},
    {ID_VIEW_STATUS_BAR, &CMainFrame::onViewStatusBar},
    {ID_TRAINING_REPORT, &CMainFrame::onTrainingReport},
    {ID_TRAINING_FITSCOPE, &CMainFrame::onTrainingFitScope},
});

QString stringOf(int id) {
    const auto text = res::loadString(id);
    return text ? QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())) : QString();
}

QString fromTable(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The name the resources give `id`, as the widget's object name.
QString nameOf(int id) { return fromTable(res::symbolName(id)); }

// The greyed entry that stands in the File menu while the recent file list
// is empty: the menu's own entry on ID_FILE_MRU_FILE1.
QString recentFilePlaceholder() {
    const res::CommandRow* row = res::findCommandRow(ID_FILE_MRU_FILE1);
    return row != nullptr ? fromTable(row->menuText) : QString();
}

// Enough room for the form and the scope's frame, with the menus, the toolbar
// and the status bar around them, and the Shot Report panel beside them.
constexpr QSize kInitialSize(680, 560);

}  // namespace

// The main window's icon: icon 128 as it is, its 32 x 32 soldier and its
// 16 x 16 emblem, and at every other size the icon theme has (24, 48, 64,
// 128, 256) the theme's soldier drawn at that size, so that a task switcher
// or a dock asking for a large icon gets a drawing, not the 32 enlarged.
// The theme's are decoded when first asked for. A window system that keeps
// a window's icon (X) asks for every size the icon lists when it is given
// one: so until the main window's first paint the windows are given icon
// 128's own two sizes, all a title bar and a task bar show, and this one
// after it.
QIcon CMainFrame::wholeIcon() {
    QList<platform::IconFile> files;
    for (const res::ThemeIconFile& file : res::themeIconFiles()) {
        files.push_back({fromTable(file.resourcePath), QSize(file.size, file.size)});
    }
    return platform::iconWithFiles(platform::icon(IDR_MAINFRAME), files);
}

CMainFrame::CMainFrame(CQuelvarApp& app) : m_app(app) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(platform::icon(IDR_MAINFRAME));
    m_actions = std::make_unique<CommandActions>(*this, [this](int id) { routeCommand(id); });
    // The bar toggles show a check while their bar is shown.
    action(ID_VIEW_TOOLBAR)->setCheckable(true);
    action(ID_VIEW_STATUS_BAR)->setCheckable(true);
    // So do the panel's and the drill's, while they are on.
    action(ID_TRAINING_REPORT)->setCheckable(true);
    action(ID_TRAINING_DRILL)->setCheckable(true);
    // And the scope's fit to its window, kept in the settings.
    action(ID_TRAINING_FITSCOPE)->setCheckable(true);
    m_fitScope = scopesetting::readFitToWindow();
    action(ID_TRAINING_WINDDRILL)->setCheckable(true);
    OnCreate();

    createMdiArea();
    createShotReport();

    m_mainFrameMenus = buildMenu(res::mainFrameMenu());
    m_shotTypeMenus = buildMenu(res::shotTypeMenu());
    onRecentFilesChanged();
    // On a scaled screen the scope's least size is larger than its 403 x
    // 353 pixels; the window starts with room for it.
    const QSize room = CShotDialog1::leastSize(devicePixelRatioF()) - CShotDialog1::scopeAreaSize();
    WindowPlacement::placeMainWindow(*this, kInitialSize + room.expandedTo(QSize(0, 0)));
    updateCommands();
}

CMainFrame::~CMainFrame() {
    // The simulator windows go first, while the frame they report to is
    // still whole; their last signals reach nothing.
    for (CChildFrame* child : childFrames()) {
        child->disconnect(this);
        child->view().disconnect(this);
    }
    m_shotReport->disconnect(this);
    m_shotReport->follow(nullptr);
    m_mdiArea->disconnect(this);
    delete m_mdiArea;
    m_mdiArea = nullptr;
}

// ---------------------------------------------------------------------------
// The MDI area, where the simulator windows live.

void CMainFrame::createMdiArea() {
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("AFX_IDW_PANE_FIRST"));
    // A restored window may reach past the area's edge; it can be scrolled to.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { updateCommands(); });
    // Its size decides how wide the Shot Report beside it may be.
    m_mdiArea->installEventFilter(this);
    createWindowKeys();
}

void CMainFrame::createWindowKeys() {
    // The keys of the system menu of every simulator window, named after the
    // system commands they give.
    const auto key = [this](const char* name, const QKeySequence& keys, auto carryOut) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, carryOut);
        addAction(action);
    };
    key("SC_CLOSE", QKeySequence(Qt::CTRL | Qt::Key_F4), [this] {
        if (QMdiSubWindow* child = m_mdiArea->currentSubWindow()) {
            child->close();
        }
    });
    key("SC_NEXTWINDOW", QKeySequence(Qt::CTRL | Qt::Key_F6),
        [this] { m_mdiArea->activateNextSubWindow(); });
    key("SC_PREVWINDOW", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6),
        [this] { m_mdiArea->activatePreviousSubWindow(); });
}

void CMainFrame::createShotReport() {
    m_shotReport = new ShotReportPanel(this);
    m_shotReport->setHistory(&m_app.history());
    addDockWidget(Qt::RightDockWidgetArea, m_shotReport);
    // Its close box hides it as the menu entry does.
    connect(m_shotReport, &QDockWidget::visibilityChanged, this, &CMainFrame::updateTrainingChecks);
    connect(m_shotReport, &QDockWidget::visibilityChanged, this, &CMainFrame::fitShotReport,
            Qt::QueuedConnection);
    connect(m_shotReport, &QDockWidget::topLevelChanged, this, &CMainFrame::fitShotReport,
            Qt::QueuedConnection);
}

void CMainFrame::fitShotReport() {
    // The panel gives up width, down to its least, before the maximised
    // simulator's scope has to scroll; it takes it back as the room grows.
    // Room the panel leaves is the MDI area's, and so the scope's. Worked
    // out from the area's own size, which is new when it is resized, before
    // the area lays out the window inside it.
    if (m_shotReport->isHidden() || m_shotReport->isFloating()) {
        return;
    }
    int wanted = ShotReportPanel::kWidth;
    CChildFrame* child = activeChild();
    const auto* scroller =
        child != nullptr ? qobject_cast<const QScrollArea*>(child->widget()) : nullptr;
    if (child != nullptr && child->isMaximized() && scroller != nullptr) {
        const QSize least = child->view().minimumSize();
        const int frame = 2 * m_mdiArea->frameWidth();
        // A scope too tall for the area scrolls, its scroll bar beside it.
        const int bar =
            least.height() > m_mdiArea->height() - frame
                ? scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller)
                : 0;
        const int shared = m_mdiArea->width() + m_shotReport->width();
        wanted = std::clamp(shared - frame - bar - least.width(), ShotReportPanel::kMinimumWidth,
                            ShotReportPanel::kWidth);
    }
    if (m_shotReport->width() != wanted) {
        m_shotReport->setFixedWidth(wanted);
    }
}

// ---------------------------------------------------------------------------
// Creation: the toolbar along the top, the status bar along the bottom.

void CMainFrame::OnCreate() {
    createToolBar();
    createStatusBar();
}

void CMainFrame::createToolBar() {
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
    m_wndToolBar->setIconSize(QSize(res::kToolbarButtonWidth, res::kToolbarButtonHeight));
    for (const int entry : res::toolbarEntries()) {
        if (entry == res::kSeparator) {
            m_wndToolBar->addSeparator();
        } else {
            m_wndToolBar->addAction(action(entry));
        }
    }
    // Tooltips and prompts come with the actions; the bar can be dragged off,
    // floated and docked along any side. A bar let go over an edge is
    // plugged in there at once, not slid in, so that its floating window
    // takes over only from a bar that stays floating.
    setAnimated(false);
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setFloatable(true);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    // A floating bar is a window of its own, where a button's prompt would
    // stop; the frame takes the prompts at the bar itself. It also sees the
    // pointer come to a button (forgetStaleHover).
    m_wndToolBar->installEventFilter(this);
    for (QToolButton* button : m_wndToolBar->findChildren<QToolButton*>()) {
        button->installEventFilter(this);
    }
    connect(m_wndToolBar, &QToolBar::visibilityChanged, this, [this] { updateCommands(); });
    // Let go away from the edges, it floats as a window of its own that can
    // be resized, its buttons in rows.
    m_floatingToolBar = new FloatingToolBar(*this, *m_wndToolBar, stringOf(IDR_MAINFRAME));
    connect(m_floatingToolBar, &FloatingToolBar::changed, this, &CMainFrame::updateCommands);
}

void CMainFrame::createStatusBar() {
    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
    setStatusBar(m_wndStatusBar);

    m_messagePane = new QLabel(stringOf(AFX_IDS_IDLEMESSAGE), m_wndStatusBar);
    m_messagePane->setObjectName(nameOf(ID_SEPARATOR));
    // A long message is cut at the pane's edge: it never widens the window,
    // which would draw the scope anew.
    m_messagePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_wndStatusBar->addWidget(m_messagePane, 1);

    const auto indicator = [this](int id) {
        auto* label = new QLabel(m_wndStatusBar);
        label->setObjectName(nameOf(id));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The pane keeps its width whether its text shows or not.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(stringOf(id)) + 12);
        m_wndStatusBar->addPermanentWidget(label);
        return label;
    };
    for (const int id : res::indicators()) {
        if (id == ID_INDICATOR_CAPS) {
            m_capsIndicator = indicator(id);
        } else if (id == ID_INDICATOR_NUM) {
            m_numIndicator = indicator(id);
        } else if (id == ID_INDICATOR_SCRL) {
            m_scrollIndicator = indicator(id);
        }
    }
    m_lockKeys = new platform::LockKeyWatcher(this);
    connect(m_lockKeys, &platform::LockKeyWatcher::changed, this, &CMainFrame::showLockKeys);
    showLockKeys(m_lockKeys->state());
}

void CMainFrame::showLockKeys(platform::LockKeyState state) {
    const auto show = [](QLabel* label, bool on, int id) {
        if (label != nullptr) {
            label->setText(on ? stringOf(id) : QString());
        }
    };
    show(m_capsIndicator, state.caps, ID_INDICATOR_CAPS);
    show(m_numIndicator, state.num, ID_INDICATOR_NUM);
    show(m_scrollIndicator, state.scroll, ID_INDICATOR_SCRL);
}

QString CMainFrame::messageText() const { return m_messagePane->text(); }

// ---------------------------------------------------------------------------
// Menus

QList<QMenu*> CMainFrame::buildMenu(const res::Menu& menu) {
    QList<QMenu*> popups;
    for (const res::Popup& popup : menu.popups) {
        auto* submenu = new QMenu(fromTable(popup.text), this);
        submenu->setObjectName(QStringLiteral("menu%1_%2")
                                   .arg(menu.id)
                                   .arg(fromTable(popup.text).remove(QLatin1Char('&'))));
        // Each separator of the table shows where it stands, even the two
        // that open menu 129's File menu, and is drawn as a line of its own.
        submenu->setSeparatorsCollapsible(false);
        submenu->setStyle(platform::menuStyle());
        for (const res::MenuEntry& entry : popup.entries) {
            if (entry.command == 0) {
                submenu->addSeparator();
            } else if (entry.command == ID_FILE_MRU_FILE1) {
                // The recent file list takes the place of its first entry.
                for (int index = 0; index < CommandActions::kRecentFileEntries; ++index) {
                    submenu->addAction(action(CommandActions::recentFileId(index)));
                }
            } else {
                submenu->addAction(action(entry.command));
            }
        }
        // Entries are brought up to date whenever a menu opens.
        connect(submenu, &QMenu::aboutToShow, this, &CMainFrame::updateCommands);
        popups << submenu;
    }
    return popups;
}

void CMainFrame::showMenu(int id) {
    if (id == m_menuId) {
        return;
    }
    m_menuId = id;
    menuBar()->clear();
    for (QMenu* popup : id == IDR_SHOTTYPE ? m_shotTypeMenus : m_mainFrameMenus) {
        menuBar()->addMenu(popup);
    }
}

void CMainFrame::onRecentFilesChanged() {
    const RecentFileList& list = m_app.recentFiles();
    for (int index = 0; index < CommandActions::kRecentFileEntries; ++index) {
        QAction* entry = action(CommandActions::recentFileId(index));
        if (index < list.size()) {
            entry->setText(list.menuText(index));
            entry->setVisible(true);
        } else if (index == 0) {
            // An empty list shows its greyed placeholder.
            entry->setText(recentFilePlaceholder());
            entry->setVisible(true);
        } else {
            entry->setVisible(false);
        }
    }
    updateCommands();
}

// ---------------------------------------------------------------------------
// Command routing

bool CMainFrame::onCommand(int id, bool run) {
    return dispatchCommand<CMainFrame>(*this, kMessageMap, id, run);
}

namespace {
bool routeThrough(CMainFrame& frame, CQuelvarApp& app, int id, bool run) {
    if (CChildFrame* child = frame.activeChild()) {
        if (child->view().onCommand(id, run) || child->document().onCommand(id, run)) {
            return true;
        }
    }
    return frame.onCommand(id, run) || app.onCommand(id, run);
}
}  // namespace

void CMainFrame::routeCommand(int id) { routeThrough(*this, m_app, id, true); }

bool CMainFrame::hasHandler(int id) { return routeThrough(*this, m_app, id, false); }

void CMainFrame::updateCommands() {
    showMenu(activeChild() != nullptr ? IDR_SHOTTYPE : IDR_MAINFRAME);
    fitShotReport();
    m_shotReport->follow(activeView());
    for (const int id : m_actions->ids()) {
        action(id)->setEnabled(hasHandler(id));
    }
    action(ID_VIEW_TOOLBAR)->setChecked(m_floatingToolBar->isShown());
    action(ID_VIEW_STATUS_BAR)->setChecked(!m_wndStatusBar->isHidden());
    updateTrainingChecks();
    updateFrameTitle();
}

void CMainFrame::updateTrainingChecks() {
    action(ID_TRAINING_REPORT)->setChecked(!m_shotReport->isHidden());
    const CShotDialog1* view = activeView();
    action(ID_TRAINING_DRILL)->setChecked(view != nullptr && view->session().drillOn());
    action(ID_TRAINING_FITSCOPE)->setChecked(m_fitScope);
    action(ID_TRAINING_WINDDRILL)->setChecked(view != nullptr && view->session().windDrillOn());
}

void CMainFrame::updateFrameTitle() {
    const QString application = stringOf(IDR_MAINFRAME);
    const CQuelvarDoc* document = activeDocument();
    setWindowTitle(document != nullptr ? application + QStringLiteral(" - ") + document->title()
                                       : application);
}

// ---------------------------------------------------------------------------
// Child windows

void CMainFrame::addChild(std::unique_ptr<CChildFrame> child) {
    CChildFrame* window = child.get();
    m_mdiArea->addSubWindow(child.release());
    connect(window, &CChildFrame::titleChanged, this, &CMainFrame::updateFrameTitle);
    connect(window, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::updateFrameTitle,
            Qt::QueuedConnection);
    // Once a closed window is gone, the next one (or none) is the active one.
    connect(window, &QObject::destroyed, this, &CMainFrame::updateCommands, Qt::QueuedConnection);
    connect(&window->view(), &CShotDialog1::reportChanged, this, &CMainFrame::updateTrainingChecks);
    // A course's phase decides which commands are open; its end brings the
    // score sheet.
    CShotDialog1* view = &window->view();
    CourseRunner* course = &view->courseRunner();
    connect(course, &CourseRunner::phaseChanged, this, &CMainFrame::updateCommands);
    connect(
        course, &CourseRunner::courseEnded, this,
        [this, view](const CourseSource& source, bool finished, const courses::ScoreSheet& sheet) {
            if (!m_closing) {
                showScoreSheet(*view, source, finished, sheet);
            }
        });
    connect(view, &CShotDialog1::rangeCardWanted, this, [this, view] { openRangeCard(*view); });
    connect(view, &CShotDialog1::messageWanted, this, &CMainFrame::showMessage);
    connect(window, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::fitShotReport);
    view->setFitToWindow(m_fitScope);
    // The wind drill greys the Wind command and its button, and brings them back.
    connect(view, &CShotDialog1::windDrillChanged, this, &CMainFrame::updateCommands);
    window->showMaximized();
    m_mdiArea->setActiveSubWindow(window);
    updateCommands();
}

CChildFrame* CMainFrame::activeChild() const {
    return qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
}

CShotDialog1* CMainFrame::activeView() const {
    CChildFrame* child = activeChild();
    return child != nullptr ? &child->view() : nullptr;
}

CQuelvarDoc* CMainFrame::activeDocument() const {
    CChildFrame* child = activeChild();
    return child != nullptr ? &child->document() : nullptr;
}

QList<CChildFrame*> CMainFrame::childFrames() const {
    QList<CChildFrame*> children;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* child = qobject_cast<CChildFrame*>(window)) {
            children << child;
        }
    }
    return children;
}

// ---------------------------------------------------------------------------
// View menu

void CMainFrame::onViewToolbar() {
    m_floatingToolBar->setShown(!m_floatingToolBar->isShown());
    updateCommands();
}

void CMainFrame::onViewStatusBar() {
    m_wndStatusBar->setVisible(m_wndStatusBar->isHidden());
    updateCommands();
}

// ---------------------------------------------------------------------------
// Training menu

void CMainFrame::onTrainingReport() {
    m_shotReport->setVisible(m_shotReport->isHidden());
    updateTrainingChecks();
}

void CMainFrame::onTrainingFitScope() {
    m_fitScope = !m_fitScope;
    scopesetting::writeFitToWindow(m_fitScope);
    for (CChildFrame* child : childFrames()) {
        child->view().setFitToWindow(m_fitScope);
    }
    updateTrainingChecks();
}

void CMainFrame::showNotice(const QString& notice) {
    m_shotReport->showNotice(notice);
    showMessage(notice);
}

void CMainFrame::showMessage(const QString& message) {
    m_messagePane->setText(message);
    m_messagePane->setToolTip(message);
}

// ---------------------------------------------------------------------------
// Courses of fire and range cards

namespace {
// The name of the simulator `view` is, as its window's document has it.
QString simulatorName(const CMainFrame& frame, const CShotDialog1& view) {
    for (CChildFrame* child : frame.childFrames()) {
        if (&child->view() == &view) {
            return child->document().title();
        }
    }
    return QString();
}
}  // namespace

ScoreSheetWindow* CMainFrame::showScoreSheet(CShotDialog1& view, const CourseSource& source,
                                             bool finished, const courses::ScoreSheet& sheet) {
    // A course shot again gets a sheet with a number of its own.
    const int run = ++m_sheetsOfCourse[sheet.courseName];
    auto* window = new ScoreSheetWindow(
        source, sheet, finished, simulatorName(*this, view), QDateTime::currentDateTime(), run,
        [this] { return choosePrinter(); }, this);
    QPointer<CShotDialog1> from(&view);
    connect(window, &ScoreSheetWindow::repeatWanted, this,
            [this, from](const CourseSource& again) { repeatCourse(again, from.data()); });
    WindowPlacement::placeBeside(*window, *this, QStringLiteral("ScoreSheet"));
    window->show();
    return window;
}

RangeCardWindow* CMainFrame::openRangeCard(CShotDialog1& view) {
    auto* window = new RangeCardWindow(
        view, simulatorName(*this, view), [this] { return choosePrinter(); }, this);
    WindowPlacement::placeBeside(*window, *this, QStringLiteral("RangeCard"));
    window->show();
    return window;
}

QList<ScoreSheetWindow*> CMainFrame::scoreSheets() const {
    return findChildren<ScoreSheetWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<RangeCardWindow*> CMainFrame::rangeCards() const {
    return findChildren<RangeCardWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void CMainFrame::repeatCourse(const CourseSource& source, CShotDialog1* view) {
    CShotDialog1* target = view != nullptr ? view : activeView();
    QString refusal;
    if (target == nullptr) {
        refusal = tr("Open a simulator first (File, New): the course runs in one.");
    } else if (target->courseRunner().isRunning()) {
        refusal = tr("%1 runs a course already; stop it first, or open another simulator.")
                      .arg(simulatorName(*this, *target));
    }
    if (!refusal.isEmpty()) {
        QMessageBox box(QMessageBox::Information, tr("Repeat Course"), refusal, QMessageBox::Ok,
                        this);
        box.setObjectName(QStringLiteral("CannotRepeat"));
        platform::runModal(box);
        return;
    }
    for (CChildFrame* child : childFrames()) {
        if (&child->view() == target) {
            m_mdiArea->setActiveSubWindow(child);
        }
    }
    activateWindow();
    target->startCourse(source);
}

QPrinter* CMainFrame::choosePrinter() {
    if (m_app.printer() == nullptr && !m_app.runPrintSetup()) {
        return nullptr;
    }
    return m_app.printer();
}

// ---------------------------------------------------------------------------
// Events

void CMainFrame::showPrompt(const QString& tip) {
    // The message pane shows a command's prompt while its entry is
    // highlighted or the mouse rests on its button, and "Ready" otherwise.
    m_messagePane->setText(tip.isEmpty() ? stringOf(AFX_IDS_IDLEMESSAGE) : tip);
    m_messagePane->setToolTip(QString());
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !m_wholeIconDue) {
        // Once the first picture of the window and of what it asked for is
        // out, the icon gets its other sizes.
        m_wholeIconDue = true;
        QMetaObject::invokeMethod(
            this, [this] { QTimer::singleShot(0, this, &CMainFrame::showWholeIcon); },
            Qt::QueuedConnection);
    }
    if (event->type() == QEvent::StatusTip) {
        showPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::showWholeIcon() {
    setWindowIcon(wholeIcon());
    // The program's, which every window without one of its own shows.
    QGuiApplication::setWindowIcon(windowIcon());
}

void CMainFrame::forgetStaleHover(QPoint pointer) {
    // Only a button the pointer is really on stays highlighted; one that the
    // window system told the pointer came in, but never that it left (as
    // when the bar is dragged and plugged in again under a resting pointer),
    // is told now, and its prompt goes with it.
    bool highlighted = false;
    for (QToolButton* button : m_wndToolBar->findChildren<QToolButton*>()) {
        if (!button->underMouse()) {
            continue;
        }
        if (button->isVisible() && button->rect().contains(button->mapFromGlobal(pointer))) {
            highlighted = true;
            continue;
        }
        button->setAttribute(Qt::WA_UnderMouse, false);
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(button, &left);
        button->update();
    }
    if (!highlighted) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_watchingHover = false;
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mdiArea && event->type() == QEvent::Resize) {
        fitShotReport();
    }
    if (watched == m_wndToolBar && event->type() == QEvent::StatusTip) {
        showPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // While a toolbar button is highlighted, every move of the pointer
    // anywhere in the program checks it is still on it.
    if (event->type() == QEvent::Enter && !m_watchingHover) {
        if (auto* button = qobject_cast<QToolButton*>(watched);
            button != nullptr && button->parentWidget() == m_wndToolBar) {
            m_watchingHover = true;
            QCoreApplication::instance()->installEventFilter(this);
        }
    } else if (event->type() == QEvent::MouseMove && m_watchingHover) {
        forgetStaleHover(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    return QMainWindow::eventFilter(watched, event);
}

QMenu* CMainFrame::createPopupMenu() {
    // The bars have no context menu; the View menu toggles them.
    return nullptr;
}

bool CMainFrame::confirmQuitDuringCourse(CShotDialog1& view) {
    const CourseRunner& course = view.courseRunner();
    if (!course.isRunning()) {
        return true;
    }
    // The program ends with the run: it shows no score sheet, and what is
    // left of the run is what the training history keeps of it.
    const QString name = QString::fromStdString(course.run()->course().name);
    const QString question =
        m_app.history().keepsCourseRun(view)
            ? tr("Stop the course \"%1\" and quit? The problems ended so far are kept in the "
                 "training history, marked stopped; no score sheet comes up.")
            : tr("Stop the course \"%1\" and quit? The problems ended so far are not kept: "
                 "this run has no training history. No score sheet comes up.");
    QMessageBox ask(QMessageBox::Question, tr("Stop Course"), question.arg(name),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("StopCourseAndQuit"));
    ask.setDefaultButton(QMessageBox::No);
    platform::runModal(ask);
    return ask.clickedButton() == ask.button(QMessageBox::Yes);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The documents never hold anything unsaved. Each simulator that runs a
    // course asks first, its window brought to the front; one No keeps
    // everything as it was. Then the courses stop, showing no score sheet.
    for (CChildFrame* child : childFrames()) {
        if (child->view().courseRunner().isRunning()) {
            m_mdiArea->setActiveSubWindow(child);
            if (!confirmQuitDuringCourse(child->view())) {
                event->ignore();
                return;
            }
        }
    }
    m_closing = true;
    for (CChildFrame* child : childFrames()) {
        child->view().courseRunner().stop();
    }
    m_mdiArea->closeAllSubWindows();
    if (!childFrames().isEmpty()) {
        m_closing = false;
        event->ignore();
        return;
    }
    // The windows beside it close with it, each keeping its place.
    for (QWidget* window : WindowPlacement::windowsBeside(*this)) {
        window->close();
    }
    // So does the toolbar's window, if it floats.
    if (m_floatingToolBar->isFloating()) {
        m_floatingToolBar->hide();
    }
    event->accept();
}
