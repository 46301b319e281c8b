#pragma once
// Where the main window and the windows beside it (the Range Card, Progress,
// Class Results, the score sheets) open: whole on a screen, never partly off it, and where
// each was when it last closed, in this run or an earlier one.
//
// A window beside the main window opens, the first time it is shown:
//   - at the place its name last had (the program's settings keep it, group
//     "Windows"), moved, and shrunk where need be, to lie whole on the
//     available area of the screen that place is on (of the main window's
//     screen when it is on none);
//   - else beside the main window, on its right where the main window's
//     screen has room for it, else on its left; where neither side has room
//     for all of it, against the screen's edge on the side with more room,
//     over the main window only as far as it must; over the main window, at
//     its right edge, where there is no room beside it at all and while it
//     is maximised or full screen.
// Where another window beside the main window stands already at that place
// (a second score sheet), it steps down and to the right. It keeps its
// place in the settings whenever it is hidden, which closing it does.
//
// The main window opens at its last place and size, clamped as above, or at
// its default size fitted to its screen's available area; what even its
// minimum size cannot show, the MDI area scrolls to.
//
// The window system tells a window's frame only once it is shown and
// framed: until then the main window's frame stands for it. Whatever the
// frame turns out to be, a window that the window system moves partly off
// its screen as it frames it is moved and shrunk onto it.
//
// A kept place is the frame's top left and the size inside the frame (as
// QWidget::pos() and size() give them), in logical pixels.

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QScreen;
class QWidget;

class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // The one call a window beside `mainWindow` needs, before it is first
    // shown: it opens, and is kept, as above, under `name` ("RangeCard").
    // The placement lives as long as the window.
    static void placeBeside(QWidget& window, QWidget& mainWindow, const QString& name);
    // The same for the main window itself, at `defaultSize` inside its frame
    // when it has no place kept.
    static void placeMainWindow(QWidget& mainWindow, QSize defaultSize);

    // The windows that placeBeside placed beside `mainWindow`.
    static QList<QWidget*> windowsBeside(const QWidget& mainWindow);

    // The place kept under `name`, as it was written; an empty rectangle when
    // none is (or the settings cannot be read).
    static QRect keptPlace(const QString& name);

    // The geometry, on frames (the window with its title bar and borders):
    // `frame` shrunk to fit `available` and moved, as little as it takes, to
    // lie inside it.
    static QRect fitted(QRect frame, const QRect& available);
    // Where a window of frame size `size` opens beside `mainFrame`, the main
    // window's frame, on a screen whose available area is `available`, as
    // told above; over it when `mainCovers` (maximised or full screen).
    static QRect besideMainWindow(const QRect& mainFrame, bool mainCovers, QSize size,
                                  const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPlacement(QWidget& window, QWidget* mainWindow, QString name, QSize defaultSize);

    // Puts the window where it opens.
    void open();
    QRect besideFrame(QSize frameSize) const;
    // Steps `frame` down and to the right past every other window beside the
    // main window that stands at its top left.
    QRect pastOthers(QRect frame, const QRect& available) const;
    // The frame's margins as the window system draws them: the window's own
    // once it has them, else the main window's.
    QMargins frameMargins() const;
    // The screen whose available area a frame at `frame` is to lie on.
    QScreen* screenFor(const QRect& frame) const;
    void moveTo(const QRect& frame);
    // Once the window system has framed the window: the frame where it was
    // meant to be, and whole on its screen.
    void afterFraming();
    // Moves the window back whole onto its screen if it is partly off it.
    void keepOnScreen();
    void keepPlace() const;

    QWidget& m_window;
    QWidget* m_mainWindow;  // null for the main window itself
    QString m_name;
    QSize m_defaultSize;
    bool m_placed = false;
    // Where the frame's top left was put as the window opened, until the
    // window system has framed it.
    std::optional<QPoint> m_intended;
    qint64 m_shownAt = 0;  // ms since the epoch, at the first show
};
