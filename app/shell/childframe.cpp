#include "app/shell/childframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QScrollArea>

#include <string_view>

#include "app/shell/quelvardoc.h"
#include "app/simulator/courserunner.h"
#include "app/simulator/shotdialog1.h"
#include "platform/drawing/bitmaps.h"
#include "platform/widgets/menustyle.h"
#include "res/resourcetable.h"

namespace {

QString promptOf(int id) {
    const std::string_view prompt = res::promptOf(id);
    return QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size()));
}

// Qt's own entries of the system menu, by the texts Qt gives them, with the
// string of the system command each one carries out.
struct SystemEntry {
    const char* text;
    int prompt;
};
constexpr SystemEntry kSystemEntries[] = {
    {"&Restore", AFX_IDS_SCRESTORE},   {"&Move", AFX_IDS_SCMOVE},
    {"&Size", AFX_IDS_SCSIZE},         {"Mi&nimize", AFX_IDS_SCMINIMIZE},
    {"Ma&ximize", AFX_IDS_SCMAXIMIZE}, {"&Close", AFX_IDS_SCCLOSE},
};

const SystemEntry* systemEntryOf(const QAction& action) {
    for (const SystemEntry& entry : kSystemEntries) {
        if (action.text() == QLatin1String(entry.text)) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

CChildFrame::CChildFrame(std::unique_ptr<CQuelvarDoc> document, std::unique_ptr<CShotDialog1> view)
    : m_document(std::move(document)), m_view(view.get()) {
    setObjectName(QStringLiteral("CChildFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(platform::icon(IDR_SHOTTYPE));
    // The view fills the window, and is scrolled where the window is smaller
    // than the view's least size; the scroll area itself takes no focus, so
    // Tab goes from button to button as on the form.
    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("scopeArea"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroller->setWidgetResizable(true);
    scroller->setWidget(view.release());
    setWidget(scroller);
    fitScroller();
    connect(m_document.get(), &CQuelvarDoc::titleChanged, this, [this] {
        updateCaption();
        emit titleChanged();
    });
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this] {
        updateCaption();
        fitScroller();
    });
    updateCaption();
    setUpSystemMenu();
}

CChildFrame::~CChildFrame() {
    // QMdiSubWindow's destructor deactivates the window and reports the
    // change of state after this frame and its document are gone; the caption
    // handler must not hear it.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
}

void CChildFrame::setUpSystemMenu() {
    // Qt's menu keeps its entries (Move and Size enter its keyboard mode, and
    // it enables each entry by the window's state) but loses "Stay on Top",
    // which no MDI child has, and gains Next.
    QMenu* menu = systemMenu();
    for (QAction* action : menu->actions()) {
        // Qt also gives the window the menu's keys, Close on Ctrl+W among
        // them; the main frame owns the window keys, so here they only show.
        removeAction(action);
        if (action->isSeparator()) {
            continue;
        }
        if (const SystemEntry* entry = systemEntryOf(*action)) {
            action->setStatusTip(promptOf(entry->prompt));
            if (entry->prompt == AFX_IDS_SCCLOSE) {
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
            }
        } else {
            menu->removeAction(action);
        }
    }
    menu->addSeparator();
    QAction* next = menu->addAction(tr("Nex&t"));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
    next->setStatusTip(promptOf(AFX_IDS_SCNEXTWINDOW));
    connect(next, &QAction::triggered, this, [this] {
        if (QMdiArea* area = mdiArea()) {
            area->activateNextSubWindow();
        }
    });
    menu->setStyle(platform::menuStyle());
    menu->installEventFilter(this);
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    // The menu is a window of its own, where a highlighted entry's prompt
    // would stop; it goes on to the frames from here.
    if (watched == systemMenu() && event->type() == QEvent::StatusTip) {
        QCoreApplication::sendEvent(this, event);
        return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // A course on is the one thing a simulator window holds that closing
    // would lose.
    if (m_view->courseRunner().isRunning()) {
        if (!m_view->confirmStopCourse()) {
            event->ignore();
            return;
        }
        m_view->courseRunner().stop();
    }
    QMdiSubWindow::closeEvent(event);
}

void CChildFrame::fitScroller() {
    // Restored, the window keeps the scope whole, as the form's fixed pixels
    // would, and the MDI area scrolls to a window that reaches past it;
    // maximised, it takes the area's size and scrolls the scope itself.
    if (auto* scroller = qobject_cast<QScrollArea*>(widget())) {
        scroller->setMinimumSize(isMaximized() ? QSize(0, 0) : m_view->minimumSize());
    }
}

void CChildFrame::updateCaption() {
    setWindowTitle(isMaximized() ? QString() : m_document->title());
}
