#pragma once
// The toolbar, floating. A toolbar dragged off the main window and let go
// away from its edges becomes this small tool window of our own: a title
// bar with the application's name over the toolbar's own actions, as
// buttons in rows that wrap as the window narrows (its height follows the
// rows, so every button stays in view), with a handle at the start of the
// first row. It can be moved and resized as any window; docked again, the
// toolbar is the one it was.
//
// It docks again when its handle (or any free space between its buttons) is
// double-clicked, where the toolbar was last docked, or dragged and let go
// along an edge of the main window (the band a docked toolbar takes there),
// on that side. Its close box hides the toolbar, as View > Toolbar does;
// shown again, it floats where it was.
//
// A button's prompt goes to the main window's status bar as the docked
// toolbar's does.

#include <QList>
#include <QPoint>
#include <QWidget>

#include <optional>

class FlowLayout;
class QMainWindow;
class QToolBar;
class QToolButton;

class FloatingToolBar : public QWidget {
    Q_OBJECT
public:
    // The floating form of `bar`, a toolbar of `frame`, titled `title`.
    FloatingToolBar(QMainWindow& frame, QToolBar& bar, const QString& title);
    ~FloatingToolBar() override;

    // Whether this window stands for the toolbar now (shown or not).
    bool isFloating() const { return m_floating; }
    // Whether the toolbar can be seen: docked and shown, or floating and shown.
    bool isShown() const;
    // Shows or hides the toolbar, docked or floating as it is.
    void setShown(bool shown);
    // Takes the toolbar's place with its frame's top left at `topLeft`
    // (kept on the screen); the toolbar itself waits, hidden, where it was
    // docked.
    void floatAt(QPoint topLeft);
    // Gives the toolbar its place on `area` of the main window back.
    void dock(Qt::ToolBarArea area);
    // Where the toolbar was last docked.
    Qt::ToolBarArea dockedArea() const { return m_dockedArea; }
    // The edge of the main window that a floating toolbar let go at
    // `global` docks on; none away from its edges.
    std::optional<Qt::ToolBarArea> dockAreaAt(QPoint global) const;

    // One button for each of the toolbar's actions, in its order.
    const QList<QToolButton*>& buttons() const { return m_buttons; }
    QWidget* handle() const { return m_handle; }

signals:
    // It floated, docked, or was shown or hidden.
    void changed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // After a drag of the docked toolbar: floating here if it was let go
    // away from the main window's edges.
    void takeOverIfFloating();
    // As high as its rows are at its width.
    void fitHeight();

    QMainWindow& m_frame;
    QToolBar& m_bar;
    FlowLayout* m_flow = nullptr;
    QWidget* m_handle = nullptr;
    QList<QToolButton*> m_buttons;
    bool m_floating = false;
    Qt::ToolBarArea m_dockedArea = Qt::TopToolBarArea;
    std::optional<QPoint> m_dragOffset;  // pointer from the frame's top left, while dragged
};
