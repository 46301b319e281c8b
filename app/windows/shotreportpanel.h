#pragma once
// The Shot Report panel: a dock widget beside the simulator windows that
// follows the active simulator and shows what its training session holds:
// the settings at all times, the coach's report on the last shot (hit or
// miss, a magnified picture of the shot, the true range, the range the dial
// fits, the miss, the solution and the correction, which follows the clicks
// and the zero as they are turned), the last Shot Group's figures, the
// session's score, and,
// while the ranging drill is on, the field for the coming shot's range
// estimate. While the wind drill is on, the settings hide the wind and a
// Wind Drill box shows the range flag instead, with the field for the coming
// shot's call of the wind; Tab goes between the two drills' fields.
//
// It never draws into the scope and never opens a modal window: a refused
// estimate is answered in the panel, with the dialogs' words. Its width is
// fixed (the main window alone narrows it, when the window is too narrow for
// the scope) and its texts wrap inside an area that scrolls, so nothing it
// shows changes its size, and so never the simulator's: a resize of the view
// would draw the scene anew and erase an impact view.
//
// While the followed simulator runs a course of fire, a Course box at the
// top shows the course, the problem's number, its countdown when it has a
// time limit, and what to do next.
//
// A Shooter box names whom the followed simulator shoots for, as the
// training history knows it, and who shoots in the windows opened next
// when that is someone else.
//
// After a drill shot (one fired with the ranging or the wind drill on), the
// Last Shot box gives the coach's chance of a hit in that band at that
// picture with the trainee's own errors, as the kept hit chances have it
// (app/windows/hitchances.h): it only reads what was computed before, and
// shows the new chance once it has been worked out off the event loop.
//
// Each simulator keeps its own session; the panel only shows the one of
// the active simulator and holds nothing of its own but the drill's last
// word and the training history's last notice, which stays at its top
// whatever simulator is active.

#include <QDockWidget>
#include <QPointer>

class CShotDialog1;
class HitChances;
class RangeFlagPicture;
class TrainingHistory;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QScrollArea;
class ShotPictureView;

class ShotReportPanel : public QDockWidget {
    Q_OBJECT
public:
    // Its width, and the least the main window narrows it to where the
    // scope beside it would have to scroll.
    static constexpr int kWidth = 250;
    static constexpr int kMinimumWidth = 170;

    explicit ShotReportPanel(QWidget* parent = nullptr);

    // Shows the session of `view` from now on and follows its changes; null
    // when no simulator is open.
    void follow(CShotDialog1* view);
    CShotDialog1* followed() const;

    // The drill field: Enter checks the estimate, and if it reads as a range
    // gives the keys back to the simulator, so F fires. Null until the
    // panel's contents are made.
    QLineEdit* estimateField() const { return m_estimateField; }
    // The wind drill's call field, and its range flag; null until made.
    QLineEdit* windCallField() const { return m_windCallField; }
    RangeFlagPicture* rangeFlag() const { return m_flag; }

    // The training history whose shooters the Shooter box names; it
    // outlives the panel. Without one the box names no one.
    void setHistory(TrainingHistory* history);

    // The coach's kept hit chances, for the chance after a drill shot; they
    // outlive the panel. Without them the panel gives none.
    void setHitChances(HitChances* chances);

    // What the training history has to say (a file moved aside, no history
    // for this run), at the panel's top until the next notice.
    void showNotice(const QString& notice);
    const QString& notice() const { return m_notice; }

    // The magnified picture of the last shot, under the verdict (null until
    // the contents are made); shown unless switched off here (benchmarks
    // measure the report without it).
    ShotPictureView* shotPicture() const { return m_shotPicture; }
    void setShotPictureShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The boxes, labels and the field: made once the panel has first been
    // painted (as an empty frame, with the scope beside it), so that they
    // cost the first picture of the window nothing.
    void createContents();
    // Every text anew from the followed session.
    void showSession();
    void showSettings();
    // The last shot's words, its Correction following the settings now.
    void showShotWords();
    void createShotPicture(QLayout& layout);
    void showShotPicture();
    // The drill held a shot back: say why and put the focus in the field.
    void askForEstimate();
    void checkEstimate();
    void say(const QString& words);
    // The Wind Drill box: made with the contents, shown while the drill is
    // on, its flag posed by the followed simulator's wind.
    void createWindDrill(QLayout& column);
    void showWindDrill();
    void askForWindCall();
    void checkWindCall();
    void sayOfWind(const QString& words);
    // The Course box anew from the followed simulator's course; the
    // countdown alone as the clock moves.
    void showCourse();
    void showCountdown();
    // The Shooter box anew from the history.
    void showShooter();

    // The chance after a drill shot, from the kept hit chances.
    void showChance();

    QPointer<CShotDialog1> m_view;
    QScrollArea* m_scroller = nullptr;
    bool m_contentsDue = false;
    QLabel* m_settings = nullptr;  // null until createContents
    QGroupBox* m_drillBox = nullptr;
    QLineEdit* m_estimateField = nullptr;
    QLabel* m_drillWord = nullptr;
    QGroupBox* m_windBox = nullptr;
    RangeFlagPicture* m_flag = nullptr;
    QLineEdit* m_windCallField = nullptr;
    QLabel* m_windWord = nullptr;
    QGroupBox* m_shotBox = nullptr;
    QLabel* m_verdict = nullptr;
    QLabel* m_shot = nullptr;
    QLabel* m_chance = nullptr;
    HitChances* m_chances = nullptr;
    QGroupBox* m_groupBox = nullptr;
    QLabel* m_group = nullptr;
    QGroupBox* m_scoreBox = nullptr;
    QLabel* m_score = nullptr;
    QGroupBox* m_courseBox = nullptr;
    QLabel* m_courseName = nullptr;
    QLabel* m_courseProblem = nullptr;
    QLabel* m_countdown = nullptr;
    QLabel* m_courseWord = nullptr;
    QString m_notice;
    QGroupBox* m_noticeBox = nullptr;
    QLabel* m_noticeLabel = nullptr;
    ShotPictureView* m_shotPicture = nullptr;
    bool m_shotPictureShown = true;
    TrainingHistory* m_history = nullptr;
    QGroupBox* m_shooterBox = nullptr;
    QLabel* m_shooter = nullptr;
};
