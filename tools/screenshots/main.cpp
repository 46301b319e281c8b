// quelvar-screenshots: the pictures of the main window for the documentation,
// made by the real application:
//
//   quelvar-screenshots FOLDER
//
// writes FOLDER/startup.png (the main window after start-up), shot.png
// (after one shot at a known situation), group.png (with a shot group
// shown), report.png (a miss in the ranging drill, with the Shot Report
// saying why), course.png (a course of fire from a course code, its first
// shot shown), scoresheet.png (that course's score sheet), winddrill.png
// (the wind drill's range flag in the Shot Report, with a call scored),
// hostage.png (a hit on the hostage in the hostage scene), scope2x.png (the
// scope at twice its size in a window of 1600 x 1000, as maximised on such
// a screen), miss.png (a miss beside the kneeling rifleman's black rifle,
// with the Shot Report's magnified picture of it), progress.png (the
// Progress window over four weeks of training, the expected hit rates
// beside the actual ones), classresults.png (the
// Class Results of that course code, shot by a class of five) and the
// manual's range flags, flag-<speed>-at-<hour>.png (the Shot Report's flag
// in that wind). Every dialog, the About box first, is answered with OK.
// It runs on Qt's offscreen platform unless QT_QPA_PLATFORM (or -platform)
// names another, so the pictures do not depend on the desktop they are made
// on.
//
// Unless QT_QPA_PLATFORM names one, its screen is an offscreen one of
// 1920 x 1200, with room for every window at the size it is pictured at.
// Its settings (where the windows were) and its training history are files
// in a temporary folder of its own, whatever QUELVAR_HISTORY says, never the
// user's. The history starts with four weeks of shots that a shooter who
// judges the range better day by day fired before (each shot computed by the
// ballistic model and decided by the impact view, as the program does; only
// their times are set), and gets the shots of the pictures above; then four
// more shooters shoot the same course, each in a simulator window of their
// own, as a class would.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/shell/run.h"
#include "app/simulator/courserunner.h"
#include "app/simulator/coursesource.h"
#include "app/simulator/shotdialog1.h"
#include "app/windows/classresultswindow.h"
#include "app/windows/hitchances.h"
#include "app/windows/progresswindow.h"
#include "app/windows/rangeflagpicture.h"
#include "app/windows/scoresheetwindow.h"
#include "app/windows/shotreportpanel.h"
#include "app/windows/traininghistory.h"
#include "core/simulatorstate.h"
#include "display/geometry/picturemask.h"
#include "display/impactview.h"
#include "display/scene.h"
#include "history/history.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"
#include "training/clicksearch.h"
#include "training/coach.h"
#include "training/windcall.h"

namespace {

constexpr int kNotWritten = 1;
constexpr int kUsage = 2;

void sayError(const QString& message) {
    const std::string line = "quelvar-screenshots: " + message.toStdString() + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// A known "New Situation": near, 300 m, wind 7 MPH from 90 degrees, the
// kneeling rifleman.
class KnownSituation : public RandomSource {
public:
    void seed() override { m_next = 0; }
    int draw() override { return kDraws[m_next++ % 5]; }

private:
    static constexpr int kDraws[5] = {3, 100, 7, 90, 4};
    int m_next = 0;
};

// A new situation of draws given in advance.
class ListedSituation : public RandomSource {
public:
    explicit ListedSituation(std::vector<int> draws) : m_draws(std::move(draws)) {}
    void seed() override { m_next = 0; }
    int draw() override { return m_draws[m_next++ % m_draws.size()]; }

private:
    std::vector<int> m_draws;
    std::size_t m_next = 0;
};

// A new situation's draws from a seeded sequence.
class SeededSituations : public RandomSource {
public:
    explicit SeededSituations(std::mt19937& random) : m_random(random) {}
    void seed() override {}
    int draw() override { return static_cast<int>(m_random() & 0x7FFF); }

private:
    std::mt19937& m_random;
};

// The days of training before today, and the Progress window's size.
constexpr int kTrainingDays = 28;
// The last days of them, with the wind drill on.
constexpr int kWindDrillDays = 7;
constexpr QSize kProgressSize(1000, 760);
// The shooter of the four weeks, the history's first; and the Class
// Results window's size.
constexpr char kFirstShooter[] = "Alex Morgan";
constexpr QSize kClassResultsSize(900, 300);
// The course every picture of a course shows.
constexpr char kCourseCode[] = "QC1-000BK6G-005-070-T0060-3";

// Four weeks of training written into `path`: most days a session of 12 to
// 24 shots at new situations. The shooter judges the range, zeroes and dials
// for the range judged, reads the wind right and holds within a few pixels;
// the range judging gets better day by day, and so do the hits. In the last
// week the wind drill is on: the shooter calls the wind from the flag, its
// speed a little off and now and then an hour off, and dials for the call.
// Each shot is the model's, decided by the impact view on a drawn scene.
bool writeFourWeeks(const QString& path) {
    history::OpenOptions options;
    options.path = path;
    options.firstShooter = QString::fromLatin1(kFirstShooter);
    const auto history = history::History::open(options);
    if (!history->isReady()) {
        sayError(QStringLiteral("cannot make the history %1: %2").arg(path, history->reason()));
        return false;
    }
    std::mt19937 random(20240501);
    SeededSituations situations(random);
    CSimulatorState state;
    QImage client(CShotDialog1::scopeAreaSize(), QImage::Format_RGB32);
    const QDate today = QDate::currentDate();
    for (int daysAgo = kTrainingDays; daysAgo >= 1; --daysAgo) {
        if (daysAgo % 5 == 2) continue;  // a day off now and then
        const double skill = 1.0 - static_cast<double>(daysAgo) / kTrainingDays;  // 0 .. 1
        const double judging = 0.22 - 0.16 * skill;  // spread of the estimate, of the range
        std::normal_distribution<double> estimateError(0.0, judging);
        std::uniform_int_distribution<int> hold(-3, 3);
        std::normal_distribution<double> speedError(0.0, 2.0);
        const bool windDrill = daysAgo <= kWindDrillDays;
        QDateTime when(today.addDays(-daysAgo), QTime(18, 0));
        const int shots = 12 + static_cast<int>(random() % 13);
        for (int shot = 0; shot < shots; ++shot) {
            state.GenerateSituation(situations);
            const int estimate = std::clamp(
                static_cast<int>(std::lround(state.m_dRange * (1.0 + estimateError(random)))), 100,
                1000);
            state.m_nZeroRange =
                std::clamp(static_cast<int>(std::lround(estimate / 100.0)) * 100, 100, 1000);
            std::optional<training::WindCall> call;
            if (windDrill) {
                std::int32_t clock = training::clockOf(state.m_dWindDir);
                if (random() % 4 == 0) clock = clock % 12 + 1;
                call = training::WindCall{std::clamp(static_cast<std::int32_t>(std::lround(
                                                         state.m_dWindSpeed + speedError(random))),
                                                     0, 40),
                                          clock};
            }
            const training::ShotSettings judged{
                state.m_nZeroRange, 0, 0,
                call ? static_cast<double>(call->speed) : state.m_dWindSpeed,
                call ? training::clockDirection(call->clock) : state.m_dWindDir};
            const training::Clicks clicks =
                training::ShotAtRange(judged, static_cast<double>(estimate)).nearestClicks();
            state.m_nElevation = clicks.elevation;
            state.m_nWindage = clicks.windage;
            state.m_nTargetX = training::kAimX + hold(random);
            state.m_nTargetY = training::kAimY + hold(random);
            DrawScene(state, client, state.m_nTargetX, state.m_nTargetY);
            const Point impact = state.ComputeImpact(state.m_dRange);
            const bool hit = DrawImpact(state, client, impact.x, impact.y);
            const training::FiredShot fired = training::firedShotOf(state, hit);
            const bool drill = shot % 3 != 2;
            when = when.addSecs(40 + static_cast<int>(random() % 80));
            history::ShotRecord record = history::shotRecordOf(
                fired, training::adviseShot(fired), state.m_bmpTarget,
                drill ? std::optional<std::int32_t>(estimate) : std::nullopt,
                history::Time(std::chrono::milliseconds(when.toMSecsSinceEpoch())), 1);
            if (call) {
                record.windCall = training::scoreWindCall(*call, fired.settings, state.m_dRange);
            }
            if (!history->recordShot(record)) {
                sayError(QStringLiteral("cannot write a shot: ") + history->lastError());
                return false;
            }
        }
    }
    return true;
}

// Presses of Up that bring the point of aim from the rifleman's centre to
// his head.
constexpr int kHoldOnTheHead = 15;
// The main window's height for report.png.
constexpr int kReportHeight = 720;
// The score sheet's window for scoresheet.png: all five problems in view.
constexpr QSize kScoreSheetSize(720, 330);

void settle() {
    for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
    }
}

// The window painted once, and the Shot Report's contents, which come right
// after that, made.
void settleReport(CMainFrame& frame) {
    for (int round = 0; round < 100 && frame.shotReport()->estimateField() == nullptr; ++round) {
        QApplication::processEvents();
    }
}

// Until the Shot Report in `window` (if it has one) has the coach's chance
// for its last shot worked out, as a shooter who reads the report sees it.
void settleChance(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    for (ShotReportPanel* panel : window.findChildren<ShotReportPanel*>()) {
        const auto* chance = panel->findChild<QLabel*>(QStringLiteral("chance"));
        while (chance != nullptr &&
               chance->text().startsWith(QStringLiteral("Expected: working")) &&
               waited.elapsed() < 30000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }
}

bool save(QWidget& window, const QDir& folder, const char* name) {
    settleChance(window);
    settle();
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!window.grab().save(path)) {
        sayError(QStringLiteral("cannot write ") + path);
        return false;
    }
    return true;
}

// How one shooter shoots the course: the seconds each problem takes and the
// metres each range judged is off, problem by problem, and the pixels the
// hold is off the aim.
struct CourseShooting {
    std::array<int, 5> seconds;
    std::array<int, 5> guessOff;
    std::array<int, 5> holdOff;
    // Whether the shooter dials the clicks for the range judged and the
    // wind read, as the four weeks' shooter does, or shoots on the zero alone.
    bool dials = false;
};

// The course of the documented code (five problems, 70 per cent near, a
// minute each) in `view`, shot with the drill on as a shooter would: each
// range judged a little off, the zero set to the hundred nearest the guess.
// `afterFirst` runs after the first shot. The course runs on a clock of its
// own, so the times are the same at every run.
bool shootCourse(CMainFrame& frame, CShotDialog1& view, const CourseShooting& shooting,
                 const std::function<bool()>& afterFirst = {}) {
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    view.setCourseClock([&now] { return now; });
    QString error;
    std::optional<CourseSource> course = courseFromCode(QString::fromLatin1(kCourseCode), &error);
    if (!course || !view.startCourse(std::move(*course))) {
        sayError(QStringLiteral("cannot start the course: ") + error);
        return false;
    }
    CSimulatorState& state = view.state();
    if (!view.session().drillOn()) {
        frame.routeCommand(ID_TRAINING_DRILL);
    }
    bool written = true;
    for (int problem = 0; view.courseRunner().isRunning(); ++problem) {
        const int guess = static_cast<int>(state.m_dRange) + shooting.guessOff[problem % 5];
        view.setEstimateText(QString::number(guess));
        state.m_nZeroRange = std::clamp((guess + 50) / 100 * 100, 100, 1000);
        if (shooting.dials) {
            const training::ShotSettings judged{state.m_nZeroRange, 0, 0, state.m_dWindSpeed,
                                                state.m_dWindDir};
            const training::Clicks clicks =
                training::ShotAtRange(judged, static_cast<double>(guess)).nearestClicks();
            state.m_nElevation = clicks.elevation;
            state.m_nWindage = clicks.windage;
        }
        state.m_nTargetY += shooting.holdOff[problem % 5];
        now += std::chrono::seconds(shooting.seconds[problem % 5]);
        frame.routeCommand(ID_FIRE_SHOT);
        if (problem == 0 && afterFirst) {
            written = afterFirst() && written;
        }
        frame.routeCommand(ID_TRAINING_NEXTPROBLEM);
    }
    return written;
}

// The course in the first simulator: the main window after the first shot,
// then the score sheet.
bool takeCourseScreenshots(CMainFrame& frame, const QDir& folder) {
    CShotDialog1& view = *frame.activeView();
    const CourseShooting alex{{14, 22, 9, 31, 17}, {-17, 40, 8, -60, 25}, {0, 0, 0, 0, 0}};
    bool written =
        shootCourse(frame, view, alex, [&] { return save(frame, folder, "course.png"); });
    const QList<ScoreSheetWindow*> sheets = frame.scoreSheets();
    if (sheets.isEmpty()) {
        sayError(QStringLiteral("the course ended without a score sheet"));
        return false;
    }
    ScoreSheetWindow& sheet = *sheets.constLast();
    sheet.resize(kScoreSheetSize);
    written = save(sheet, folder, "scoresheet.png") && written;
    sheet.close();
    return written;
}

// The window of a maximised simulator on a screen of 1600 x 1000: the
// scope at twice its size. Then, in a window of the first pictures' width,
// a miss at 550 m that lands beside the kneeling rifleman's black rifle: in
// the impact view the black dot is lost on the black, the Shot Report's
// picture rings it and crosses the aim.
constexpr QSize kMaximised(1600, 1000);
constexpr QSize kMissWindow(680, 600);
// The miss: zero 500, Up 8 clicks (the shot 2 px low at 550 m), the aim a
// hair above the rifle's stock.
constexpr int kMissElevation = 8;
constexpr int kMissAnchorX = 192;
constexpr int kMissAnchorY = 150;

bool takeScopeScreenshots(CMainFrame& frame, const QDir& folder) {
    CShotDialog1& view = *frame.activeView();
    CSimulatorState& state = view.state();
    // These shots need no estimate.
    if (view.session().drillOn()) {
        frame.routeCommand(ID_TRAINING_DRILL);
    }
    // The screen's pixels, whatever its scale.
    const qreal ratio = frame.devicePixelRatioF();
    frame.resize(QSize(static_cast<int>(kMaximised.width() / ratio),
                       static_cast<int>(kMaximised.height() / ratio)));
    KnownSituation situation;
    view.setRandomSource(&situation);
    frame.routeCommand(ID_FIRE_NEWSITUATION);
    view.setRandomSource(nullptr);
    bool written = save(frame, folder, "scope2x.png");

    frame.resize(kMissWindow);
    settle();
    state.m_dRange = 550.0;
    state.m_bmpTarget = TargetPicture::SoldierKneeling;
    state.m_dWindSpeed = 0.0;
    state.m_dWindDir = 0.0;
    state.m_nZeroRange = 500;
    state.m_nElevation = kMissElevation;
    state.m_nWindage = 0;
    // A nudge each way draws the scene at the new range.
    frame.routeCommand(ID_TRAINING_LEFT);
    frame.routeCommand(ID_TRAINING_RIGHT);
    state.m_nTargetX = kMissAnchorX;
    state.m_nTargetY = kMissAnchorY;
    frame.routeCommand(ID_FIRE_SHOT);
    written = save(frame, folder, "miss.png") && written;
    return written;
}

// The wind drill at 449 m in 12 MPH from 60 degrees (10 o'clock): the flag
// stands 48 degrees out to the right; the shooter calls 12 at 10, dials
// for it (up 8, left 12), aims on the kneeling rifleman's centre and fires.
// Then the hostage scene at 220 m, without wind: the point of aim on the
// hostage's chest, a hostage hit. The main window after each.
bool takeDrillScreenshots(CMainFrame& frame, const QDir& folder) {
    CShotDialog1& view = *frame.activeView();
    CSimulatorState& state = view.state();
    if (view.session().drillOn()) {
        frame.routeCommand(ID_TRAINING_DRILL);
    }
    ListedSituation windy({8, 349, 12, 60, 0});
    view.setRandomSource(&windy);
    frame.routeCommand(ID_FIRE_NEWSITUATION);
    view.setRandomSource(nullptr);
    state.m_nZeroRange = 400;
    state.m_nElevation = 8;
    state.m_nWindage = -12;
    state.m_nTargetX = 200;
    state.m_nTargetY = 140;
    frame.routeCommand(ID_TRAINING_WINDDRILL);
    view.setWindCallText(QStringLiteral("12 at 10"));
    frame.routeCommand(ID_FIRE_SHOT);
    bool written = save(frame, folder, "winddrill.png");
    frame.routeCommand(ID_TRAINING_WINDDRILL);

    ListedSituation hostage({0, 20, 0, 0, 0});
    view.setRandomSource(&hostage);
    frame.routeCommand(ID_FIRE_NEWSITUATION);
    view.setRandomSource(nullptr);
    state.m_nZeroRange = 200;
    state.m_nElevation = 0;
    state.m_nWindage = 0;
    // Where the shot lands from the point of aim, and an anchor that puts
    // that on the hostage with her pixels all around.
    const training::Offset lands =
        training::ShotAtRange(training::settingsOf(state), state.m_dRange).impact({0, 0});
    const Point impact{lands.dx, lands.dy};
    const auto onHer = [&](int x, int y) {
        return display::impactVerdict(state.m_bmpTarget, impact, {x, y}, state.m_dScale,
                                      {state.m_nCenterX, state.m_nCenterY}) ==
               display::ImpactVerdict::HostageHit;
    };
    // Her chest, picture pixel (46, 70), near the anchor (29, 72); else the
    // first place on her found around it.
    const int aimX = state.m_nCenterX + impact.x - static_cast<int>(17 / state.m_dScale);
    const int aimY = state.m_nCenterY + impact.y + static_cast<int>(2 / state.m_dScale);
    bool found = false;
    for (int reach = 0; reach < 20 && !found; ++reach) {
        for (int x = aimX - reach; x <= aimX + reach && !found; ++x) {
            for (int y = aimY - reach; y <= aimY + reach && !found; ++y) {
                if (onHer(x, y) && onHer(x + 2, y) && onHer(x - 2, y) && onHer(x, y + 2) &&
                    onHer(x, y - 2)) {
                    state.m_nTargetX = x;
                    state.m_nTargetY = y;
                    found = true;
                }
            }
        }
    }
    frame.routeCommand(ID_FIRE_SHOT);
    return save(frame, folder, "hostage.png") && written;
}

// Start-up, one shot at a known situation, then a group: the main window
// after each.
bool takeScreenshots(CMainFrame& frame, const QDir& folder) {
    settleReport(frame);
    bool written = save(frame, folder, "startup.png");

    // A new situation, then one shot at it with the scope zeroed at 100 m.
    KnownSituation situation;
    frame.activeView()->setRandomSource(&situation);
    frame.routeCommand(ID_FIRE_NEWSITUATION);
    frame.activeView()->setRandomSource(nullptr);
    frame.routeCommand(ID_FIRE_SHOT);
    written = save(frame, folder, "shot.png") && written;

    // Ten more with the clicks and the aim moved between them, as a shooter
    // walking the group in would, then the group on the bullseye.
    CSimulatorState& state = frame.activeView()->state();
    const int clicks[][2] = {{2, 1}, {-3, 0}, {1, -2}, {0, 3},  {-1, -1},
                             {4, 2}, {-2, 3}, {3, -3}, {-4, 1}, {1, 1}};
    for (const auto& [windage, elevation] : clicks) {
        state.m_nWindage = windage * 6;
        state.m_nElevation = elevation * 6;
        frame.routeCommand(ID_FIRE_SHOT);
    }
    frame.routeCommand(ID_FIRE_GROUP);
    written = save(frame, folder, "group.png") && written;

    // The drill at the known situation (300 m): the shooter judges 400 m,
    // zeroes for it and holds on the rifleman's head; the shot flies high.
    // The window is taller, so that the whole report shows.
    frame.resize(frame.width(), kReportHeight);
    frame.activeView()->setRandomSource(&situation);
    frame.routeCommand(ID_FIRE_NEWSITUATION);
    frame.activeView()->setRandomSource(nullptr);
    state.m_nWindage = 0;
    state.m_nElevation = 0;
    state.m_nZeroRange = 400;
    frame.activeView()->setEstimateText(QStringLiteral("400"));
    frame.routeCommand(ID_TRAINING_DRILL);
    for (int press = 0; press < kHoldOnTheHead; ++press) {
        frame.routeCommand(ID_TRAINING_UP);
    }
    frame.routeCommand(ID_FIRE_SHOT);
    written = save(frame, folder, "report.png") && written;
    written = takeCourseScreenshots(frame, folder) && written;
    written = takeDrillScreenshots(frame, folder) && written;
    return takeScopeScreenshots(frame, folder) && written;
}

// The manual's table of range flags: the flag the Shot Report draws for each
// of its winds, as flag-<speed>-at-<hour>.png.
bool saveFlags(const QDir& folder) {
    struct Wind {
        int speed;
        int clock;
    };
    constexpr Wind kWinds[] = {{0, 12}, {5, 9},  {10, 3},  {15, 10},
                               {20, 8}, {25, 2}, {20, 11}, {10, 12}};
    bool written = true;
    for (const Wind& wind : kWinds) {
        RangeFlagPicture flag;
        flag.showWind(wind.speed, training::clockDirection(wind.clock));
        const QString path =
            folder.filePath(QStringLiteral("flag-%1-at-%2.png").arg(wind.speed).arg(wind.clock));
        if (!flag.picture().save(path)) {
            sayError(QStringLiteral("cannot write ") + path);
            written = false;
        }
    }
    return written;
}

// Four more shooters of the class shoot the same course, each chosen as
// Training > Shooter... chooses, in a simulator window opened after the
// choice; then the Class Results of the course's code.
bool saveClassResults(CMainFrame& frame, CQuelvarApp& theApp, const QDir& folder) {
    struct Member {
        const char* name;
        CourseShooting shooting;
    };
    const Member members[] = {
        {"Kim Lee", {{11, 15, 12, 19, 13}, {10, -12, 20, 15, -30}, {0, 1, 0, -1, 0}, true}},
        {"Sam Okafor", {{25, 31, 28, 40, 22}, {-90, 120, 60, -150, 80}, {0, 2, 0, -3, 1}, true}},
        {"Noor Haddad", {{18, 16, 21, 17, 20}, {5, -8, 12, -10, 6}, {1, 0, -1, 0, 1}, true}},
        {"Jo Brandt", {{30, 35, 26, 44, 38}, {45, -70, 90, 110, -55}, {6, -7, 5, -6, 8}, true}},
    };
    TrainingHistory& history = theApp.history();
    bool written = true;
    for (const Member& member : members) {
        QString error;
        const auto shooter = history.addShooter(QString::fromLatin1(member.name), &error);
        if (!shooter) {
            sayError(QStringLiteral("cannot add a shooter: ") + error);
            return false;
        }
        history.chooseShooter(*shooter);
        frame.routeCommand(ID_FILE_NEW);
        settle();
        written = shootCourse(frame, *frame.activeView(), member.shooting) && written;
    }
    for (ScoreSheetWindow* sheet : frame.scoreSheets()) {
        sheet->close();
    }
    frame.routeCommand(ID_TRAINING_CLASSRESULTS);
    ClassResultsWindow* window = theApp.classResultsWindow();
    if (window == nullptr || !window->chooseCourseCode(kCourseCode)) {
        sayError(QStringLiteral("the Class Results of the course did not open"));
        return false;
    }
    window->resize(kClassResultsSize);
    QElapsedTimer waited;
    waited.start();
    while (window->isLoading() && waited.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    written = save(*window, folder, "classresults.png") && written;
    window->close();
    return written;
}

// The Progress window over the last 30 days, its figures read and the
// expected hit rates beside them worked out.
bool saveProgress(CMainFrame& frame, CQuelvarApp& theApp, const QDir& folder) {
    frame.routeCommand(ID_TRAINING_PROGRESS);
    ProgressWindow* window = theApp.progressWindow();
    if (window == nullptr) {
        sayError(QStringLiteral("the Progress window did not open"));
        return false;
    }
    window->resize(kProgressSize);
    window->findChild<QComboBox*>(QStringLiteral("period"))->setCurrentIndex(2);
    QElapsedTimer waited;
    waited.start();
    HitChances& chances = theApp.hitChances();
    while ((window->isLoading() || !chances.isCurrent(window->chanceKey()) ||
            window->chances() == nullptr) &&
           waited.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    settle();
    const bool written = save(*window, folder, "progress.png");
    window->close();
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    // A scratch folder of the tool's own: the screen it draws on, its
    // settings and its history, never the user's.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        sayError(QStringLiteral("cannot make a scratch folder"));
        return kNotWritten;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // One screen with room for every window at the size it is pictured
        // at, so that none is fitted to a smaller one.
        const QString screens = scratch.filePath(QStringLiteral("screens.json"));
        QFile file(screens);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(R"({"screens": [{"name": "quelvar-screenshots", "x": 0, "y": 0, )"
                       R"("width": 1920, "height": 1200, "logicalDpi": 96}]})") < 0) {
            sayError(QStringLiteral("cannot write ") + screens);
            return kNotWritten;
        }
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       scratch.filePath(QStringLiteral("settings")));
    nameTheApplication();
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    constexpr const char* kUsageLine = "usage: quelvar-screenshots FOLDER\n";
    if (arguments.size() == 2 &&
        (arguments[1] == QLatin1String("--help") || arguments[1] == QLatin1String("-h"))) {
        std::fputs(kUsageLine, stdout);
        return 0;
    }
    // A name that starts with a dash is an option this tool does not know, not
    // a folder to write pictures into (a folder of that name goes as ./-name).
    if (arguments.size() != 2 || arguments[1].startsWith(QLatin1Char('-'))) {
        if (arguments.size() == 2) {
            std::fprintf(stderr, "quelvar-screenshots: unknown option %s\n",
                         arguments[1].toLocal8Bit().constData());
        }
        std::fputs(kUsageLine, stderr);
        return kUsage;
    }
    const QDir folder(arguments[1]);
    if (!QDir().mkpath(folder.absolutePath())) {
        sayError(QStringLiteral("cannot make ") + folder.absolutePath());
        return kNotWritten;
    }

    const QString historyPath = scratch.filePath(QStringLiteral("history.sqlite"));
    qputenv(history::kPathVariable, QFile::encodeName(historyPath));
    if (!writeFourWeeks(historyPath)) {
        return kNotWritten;
    }

    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    CQuelvarApp theApp;
    if (!theApp.InitInstance(CCommandLineInfo{})) {
        sayError(theApp.startupError());
        return kNotWritten;
    }
    CMainFrame& frame = *theApp.mainFrame();
    bool written = takeScreenshots(frame, folder);
    written = saveProgress(frame, theApp, folder) && written;
    written = saveClassResults(frame, theApp, folder) && written;
    written = saveFlags(folder) && written;
    frame.close();
    settle();
    return written ? 0 : kNotWritten;
}
