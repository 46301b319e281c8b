#include "app/childframe.h"

#include "app/quelvardoc.h"
#include "app/shotdialog1.h"
#include "platform/drawing/bitmaps.h"
#include "res/resourcetable.h"

CChildFrame::CChildFrame(std::unique_ptr<CQuelvarDoc> document,
                         std::unique_ptr<CShotDialog1> view)
    : m_pDocument(std::move(document)), m_pView(view.get()) {
    setObjectName(QStringLiteral("CChildFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(platform::Icon(IDR_SHOTTYPE));
    setWidget(view.release());
    connect(m_pDocument.get(), &CQuelvarDoc::titleChanged, this, [this] {
        updateCaption();
        emit titleChanged();
    });
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this] { updateCaption(); });
    updateCaption();
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::updateCaption() {
    setWindowTitle(isMaximized() ? QString() : m_pDocument->GetTitle());
}
