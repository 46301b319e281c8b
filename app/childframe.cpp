#include "app/childframe.h"

#include "app/quelvardoc.h"
#include "app/shotdialog1.h"
#include "platform/drawing/bitmaps.h"
#include "res/resourcetable.h"

CChildFrame::CChildFrame(std::unique_ptr<CQuelvarDoc> document, std::unique_ptr<CShotDialog1> view)
    : m_document(std::move(document)), m_view(view.get()) {
    setObjectName(QStringLiteral("CChildFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(platform::icon(IDR_SHOTTYPE));
    setWidget(view.release());
    connect(m_document.get(), &CQuelvarDoc::titleChanged, this, [this] {
        updateCaption();
        emit titleChanged();
    });
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this] { updateCaption(); });
    updateCaption();
}

CChildFrame::~CChildFrame() {
    // QMdiSubWindow's destructor deactivates the window and reports the
    // change of state after this frame and its document are gone; the caption
    // handler must not hear it.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
}

void CChildFrame::updateCaption() {
    setWindowTitle(isMaximized() ? QString() : m_document->title());
}
