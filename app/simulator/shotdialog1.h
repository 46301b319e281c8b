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
// Presenting enlarges: each pixel of the image (a view pixel) is shown as a
// square block of `factor` x `factor` device pixels, copied without
// smoothing. Fitting to the window (on unless switched off), the factor is
// the largest whole one at which the scope area (403 x 353, or the form
// where it is larger) fits the view's size in device pixels; the least is
// the smallest whole factor no less than the screen's scale (1 on an
// unscaled screen), so no view pixel is smaller than a pixel of the layout,
// and the view is never smaller than the scope area at it: in a smaller
// window its scroll area scrolls. The buttons keep their size and font; their
// template places are multiplied by the factor. A click maps back to the
// view pixel whose block is under the pointer. At the least factor on an
// unscaled screen, every pixel is where the template puts it.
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
//
// Beside the simulator the view keeps its training session: the coach's
// report on each shot, the last group's figures, the score and the ranging
// drill. A shot is fired, drawn, then reported: the session takes the shot
// and computes its report, shotReported() lets the training history keep it,
// and only then does reportChanged() let the Shot Report panel show it.
// With the drill on, a shot waits for a range estimate: firing without one
// fires nothing and asks for it (estimateWanted()).
//
// A course of fire runs in the view through its CourseRunner: each problem
// is put on the state as New Situation puts a situation (range, wind,
// picture; the clicks, the zero and the aim kept), one shot per problem.
// While a course is on, New Situation and Actual Range reach no handler (the
// range is the problem), nor does a wind set in the Wind dialog (it is the
// problem's too; the dialog shows it as always). Once the problem's shot is
// fired its impact view stays, drawn again at every whole redraw, and Fire,
// the aiming commands and Shot Group reach no handler until Next Problem.

#include <QImage>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/simulator/coursesource.h"
#include "core/simulatorstate.h"
#include "platform/widgets/commandtarget.h"
#include "training/session.h"

class CourseRunner;
namespace display {
class KeptReticle;
}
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

    // The Training menu's own commands: the drill on or off, and the aim
    // moved by ten presses of a button at once.
    void onTrainingDrill();
    void onTrainingLeftTen();
    void onTrainingRightTen();
    void onTrainingUpTen();
    void onTrainingDownTen();
    // The wind drill on or off: while it is on the wind is not shown (the
    // Wind command reaches no handler) and each shot waits for a call.
    void onTrainingWindDrill();
    // Courses of fire: the Start Course dialog, the next problem once the
    // shot has been seen, the course stopped (after asking), and the range
    // card of the settings (rangeCardWanted()).
    void onTrainingStartCourse();
    // The Start Course dialog, with the way of a new course chosen when
    // `newCourse`; nothing while a course is on.
    void openStartCourse(bool newCourse);
    void onTrainingNextProblem();
    void onTrainingStopCourse();
    void onTrainingRangeCard();
    // The turrets from the keyboard, as the dialogs would turn them (see
    // dialogs/turrets.h): one or ten clicks of elevation or windage, a step
    // of 100 m of the zero. Nothing is drawn; the next shot uses them. A
    // turn at a bound changes nothing and messageWanted() says why.
    void onTrainingElevationUp();
    void onTrainingElevationDown();
    void onTrainingWindageLeft();
    void onTrainingWindageRight();
    void onTrainingElevationUpTen();
    void onTrainingElevationDownTen();
    void onTrainingWindageLeftTen();
    void onTrainingWindageRightTen();
    void onTrainingZeroFarther();
    void onTrainingZeroNearer();

    // The course of fire of this simulator: none on, or one running.
    CourseRunner& courseRunner() const { return *m_course; }
    // Starts `source`'s course here; false while one is on.
    bool startCourse(CourseSource source);
    // The course's countdowns from `clock` for the courses started from now
    // on (tests fix the time); empty: the steady clock.
    void setCourseClock(std::function<std::chrono::steady_clock::time_point()> clock);
    // Asks whether to stop the course on (through the modal door); true when
    // none is on or the user said to stop it. Stopping is the caller's.
    bool confirmStopCourse();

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

    // Presenting: whether the scope is fitted to the view's size (else it
    // stays at the least factor), and the factor it is presented at now,
    // device pixels per view pixel.
    void setFitToWindow(bool fit);
    bool fitsToWindow() const { return m_fitToWindow; }
    int presentingFactor() const { return m_factor; }
    // The least factor on a screen of scale `ratio`, and the size the view
    // takes at the least on such a screen (its minimum, in the layout's
    // pixels).
    static int leastFactor(qreal ratio);
    static QSize leastSize(qreal ratio);
    // The view pixel whose block lies under `position` (the layout's pixels
    // of the widget, as a mouse event gives them).
    QPoint viewPixelAt(QPointF position) const;
    QSize sizeHint() const override;

    // The last shot's impact view as it was drawn, for a magnified picture
    // of it: the pixels of its grey field (with the field's border) from
    // view point `origin`, and in view coordinates the impact's point and
    // the point of aim mapped as the impact view maps the scene (the aim may
    // lie outside the field). None before a shot, and once a new situation
    // or problem has taken the shot's report away.
    struct ShotPicture {
        QImage pixels;
        QPoint origin;
        QPoint impact;
        QPoint aim;
        bool hit = false;
    };
    const std::optional<ShotPicture>& shotPicture() const { return m_shotPicture; }

    const training::Session& session() const { return m_session; }
    // The drill field's text for the coming shot, as typed.
    void setEstimateText(const QString& text);
    // The wind drill's call for the coming shot, as typed.
    void setWindCallText(const QString& text);

signals:
    // The zero, the clicks, the wind or the situation may have changed: a
    // settings dialog closed with OK, or a new situation was drawn.
    void stateChanged();
    // The session changed: a shot's report, a group's figures, a new
    // situation that cleared the last shot's report, the drill on or off.
    void reportChanged();
    // The drill held a shot back: its estimate is missing or refused.
    void estimateWanted();
    // The wind drill held a shot back: its call is missing or refused.
    void windCallWanted();
    // The wind drill went on or off: the wind is hidden or shown again.
    void windDrillChanged();
    // Range Card: a card of this simulator's settings is wanted.
    void rangeCardWanted();
    // A shot was fired and its report computed (session().lastShot()), and
    // is about to be shown: the moment the history keeps it.
    void shotReported();
    // The scene was drawn anew over whatever the scope showed (an aim, a new
    // situation, a whole redraw): an impact view shown there is gone.
    void sceneDrawn();
    // A line for the status bar: what a turret key set, or why it did not.
    void messageWanted(const QString& message);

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
    // The factor, the buttons' places and the image for the view's size and
    // screen now; true when the factor changed.
    bool fitPresentation();
    int factorFor(QSize size) const;
    void placeButtons();
    void fitClientImage(QSize viewPixels);
    // The window system's erase, then OnDraw.
    void redrawClientArea();
    void drawScene();
    void present();
    // Ten presses of one of the four buttons' nudges, then one scene.
    void nudgeTen(void (CSimulatorState::*nudge)());
    // A course's shot is on show: its impact view stays until Next Problem.
    bool showingCourseShot() const;
    // Whether the impact view's hit at `impact` fell on the hostage.
    bool onTheHostage(Point impact) const;
    void putProblemOn(const courses::Problem& problem);
    void endCourse();
    void updateButtons();
    void turnElevation(int clicks);
    void turnWindage(int clicks);
    void turnZero(int steps);
    void keepShotPicture(Point impact, bool hit);

    CSimulatorState m_state;
    training::Session m_session;
    QImage m_clientImage;
    // The reticle, drawn once and then laid at every painting.
    std::unique_ptr<display::KeptReticle> m_reticle;
    RandomSource* m_randomSource = nullptr;
    CourseRunner* m_course = nullptr;  // a child of the view
    // The impact of the course's shot on show, drawn again with every whole
    // redraw until Next Problem.
    std::optional<Point> m_shownImpact;

    bool m_fitToWindow = true;
    int m_factor = 1;
    qreal m_ratio = 1.0;  // the screen's scale the factor was chosen for
    // The four buttons and their places at factor 1.
    struct ButtonPlace {
        QPushButton* button = nullptr;
        QRect place;
    };
    std::array<ButtonPlace, 4> m_buttons{};
    std::optional<ShotPicture> m_shotPicture;
};
