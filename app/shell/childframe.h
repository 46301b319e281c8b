#pragma once
// CChildFrame, the child window of one simulator inside the main window: it
// holds the view and the document and opens maximised. Closing it destroys
// all three. The view is in a scroll area: maximised, the window takes the
// MDI area's size and scrolls the scope where the area is smaller than it;
// restored, the window keeps the scope whole, and the MDI area scrolls to a
// window that reaches past it.
//
// While maximised it leaves its caption empty, so the main window's title
// stays the framework's "quelvar - Quelvar1" and Qt's MDI area does not add
// the child's name a second time; restored, it shows the document's name.
//
// Its system menu is the standard one of an MDI child window: Restore, Move,
// Size, Minimize, Maximize, Close (Ctrl+F4) and Next (Ctrl+F6), each showing
// its prompt from the string table in the message pane while highlighted.
// The keys are the main frame's (they act on the active child); the menu
// only shows them.
//
// Closing it while its simulator runs a course of fire asks first; the
// course is stopped when the user agrees, and the window stays otherwise.

#include <QMdiSubWindow>

#include <memory>

class CQuelvarDoc;
class CShotDialog1;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(std::unique_ptr<CQuelvarDoc> document, std::unique_ptr<CShotDialog1> view);
    ~CChildFrame() override;

    CQuelvarDoc& document() const { return *m_document; }
    CShotDialog1& view() const { return *m_view; }

signals:
    void titleChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setUpSystemMenu();
    void updateCaption();
    void fitScroller();

    std::unique_ptr<CQuelvarDoc> m_document;
    CShotDialog1* m_view;  // owned by the window's scroll area
};
