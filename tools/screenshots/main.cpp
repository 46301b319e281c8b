// quelvar-screenshots: the pictures of the main window for the documentation,
// made by the real application:
//
//   quelvar-screenshots FOLDER
//
// writes FOLDER/startup.png (the main window after start-up), shot.png
// (after one shot at a known situation), group.png (with a shot group
// shown), report.png (a miss in the ranging drill, with the Shot Report
// saying why), course.png (a course of fire from a course code, its first
// shot shown) and scoresheet.png (that course's score sheet). Every dialog,
// the About box first, is answered with OK. It runs on
// Qt's offscreen platform unless QT_QPA_PLATFORM (or -platform) names
// another, so the pictures do not depend on the desktop they are made on.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QSize>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/courserunner.h"
#include "app/coursesource.h"
#include "app/mainframe.h"
#include "app/quelvarapp.h"
#include "app/run.h"
#include "app/scoresheetwindow.h"
#include "app/shotdialog1.h"
#include "app/shotreportpanel.h"
#include "core/simulatorstate.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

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

bool save(QWidget& window, const QDir& folder, const char* name) {
    settle();
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!window.grab().save(path)) {
        sayError(QStringLiteral("cannot write ") + path);
        return false;
    }
    return true;
}

// A course of fire from the documented course code's seed (five problems,
// 70 per cent near, a minute each), shot with the drill on as a shooter
// would: each range judged a little off, the zero set to the hundred nearest
// the guess. The main window after the first shot, then the score sheet.
// The course runs on a clock of its own, so the times are the same at every
// run.
bool takeCourseScreenshots(CMainFrame& frame, const QDir& folder) {
    CShotDialog1& view = *frame.activeView();
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    view.setCourseClock([&now] { return now; });
    QString error;
    std::optional<CourseSource> course =
        courseFromCode(QStringLiteral("QC1-03NQK8N-005-070-T0060-V"), &error);
    if (!course || !view.startCourse(std::move(*course))) {
        sayError(QStringLiteral("cannot start the course: ") + error);
        return false;
    }
    // Seconds taken and the metres the guess is off, problem by problem.
    constexpr int kSeconds[] = {14, 22, 9, 31, 17};
    constexpr int kGuessOff[] = {-17, 40, 8, -60, 25};
    CSimulatorState& state = view.state();
    bool written = true;
    for (int problem = 0; view.courseRunner().isRunning(); ++problem) {
        const int guess = static_cast<int>(state.m_dRange) + kGuessOff[problem % 5];
        view.setEstimateText(QString::number(guess));
        state.m_nZeroRange = std::clamp((guess + 50) / 100 * 100, 100, 1000);
        now += std::chrono::seconds(kSeconds[problem % 5]);
        frame.routeCommand(ID_FIRE_SHOT);
        if (problem == 0) {
            written = save(frame, folder, "course.png") && written;
        }
        frame.routeCommand(ID_TRAINING_NEXTPROBLEM);
    }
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
    return takeCourseScreenshots(frame, folder) && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    nameTheApplication();
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: quelvar-screenshots FOLDER\n", stderr);
        return kUsage;
    }
    const QDir folder(arguments[1]);
    if (!QDir().mkpath(folder.absolutePath())) {
        sayError(QStringLiteral("cannot make ") + folder.absolutePath());
        return kNotWritten;
    }

    platform::setModalHook([](QDialog& dialog) { dialog.accept(); });
    CQuelvarApp theApp;
    if (!theApp.InitInstance(CCommandLineInfo{})) {
        sayError(theApp.startupError());
        return kNotWritten;
    }
    CMainFrame& frame = *theApp.mainFrame();
    const bool written = takeScreenshots(frame, folder);
    frame.close();
    settle();
    return written ? 0 : kNotWritten;
}
