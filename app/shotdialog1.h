#pragma once
// CShotDialog1, the simulator's view: the form with the scope and the four
// aiming buttons, inside one child window. It holds the simulator state and
// receives every simulator command.
//
// The view owns an off-screen image of its client area. Every drawing
// handler draws into that image at once and asks Qt to present it;
// paintEvent only copies the image to the screen. The scope is drawn in
// fixed pixels (centre (200, 140), frame along x = 400 and y = 350); the
// buttons sit at their template places in dialog units.
//
// The whole client area is drawn anew when the window system needs the
// content: the first show (and every show after the window was hidden or
// minimised), a resize, and when a modal run that blocked the window has
// closed. Such a redraw starts from the form's background, as the window
// system's erase does, and then paints as OnDraw does; so nothing of an
// impact view or a shot group outside the scope survives it. Other repaints
// only present the image again, and the drawing commands draw only what they
// draw, so an impact view or a shot group stays until something draws over
// it.

#include <QImage>
#include <QWidget>

#include "app/commandtarget.h"
#include "core/simulatorstate.h"

class QPushButton;

class CShotDialog1 : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    // Gives the state its defaults, then shows the About box modally
    // (OnAppAbout) and only when it is closed loads the standing soldier
    // and clears the shot log; then builds the form and its buttons.
    CShotDialog1();
    ~CShotDialog1() override;

    bool onCommand(int id, bool run) override;

    // Paints the scope: the reticle, then the scene at the current anchor.
    void OnDraw();
    // The document's update notifications never repaint the view.
    void OnUpdate();

    // The four form buttons: one pixel of aim each, then the scene.
    void OnLeft();
    void OnRight();
    void OnDown();
    void OnUp();
    // A left click: inside the scope circle it brings the clicked point under
    // the crosshair and redraws; outside it changes and draws nothing.
    void OnLButtonDown(int x, int y);

    // The simulator commands.
    void OnFireNewSituation();
    void OnFireShot();
    void OnFireGroup();
    void OnAppAbout();
    void OnAdjustScope();
    void OnScopeAdjust();
    void OnScopeZero();
    void OnScopeWind();
    void OnScopeRange();

    const CSimulatorState& state() const { return m_state; }
    CSimulatorState& state() { return m_state; }
    // The client area as last drawn.
    const QImage& clientImage() const { return m_clientImage; }

    // New situations draw from `source` instead of the clock-seeded runtime
    // generator (tests fix the draws); null goes back to the runtime's.
    void setRandomSource(RandomSource* source) { m_randomSource = source; }

    // The form's size in pixels (template 258 x 190 dialog units), and the
    // smallest client area that shows the whole scope with its frame.
    static QSize formSize();
    static QSize scopeAreaSize();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void createButtons();
    // A form button, named after its control id and handled as that command.
    QPushButton* addButton(int id, const QString& caption, int x, int y, int width, int height);
    void fitClientImage(QSize size);
    // The window system's erase, then OnDraw.
    void redrawClientArea();
    void drawScene();
    void present();

    CSimulatorState m_state;
    QImage m_clientImage;
    RandomSource* m_randomSource = nullptr;
};
