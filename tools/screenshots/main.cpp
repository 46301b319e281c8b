// quelvar-screenshots: the pictures of the main window for the documentation,
// made by the real application:
//
//   quelvar-screenshots FOLDER
//
// writes FOLDER/startup.png (the main window after start-up), shot.png
// (after one shot at a known situation), group.png (with a shot group
// shown) and report.png (a miss in the ranging drill, with the Shot Report
// saying why). Every dialog, the About box first, is answered with OK. It runs on
// Qt's offscreen platform unless QT_QPA_PLATFORM (or -platform) names
// another, so the pictures do not depend on the desktop they are made on.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QStringList>

#include <cstdio>
#include <string>

#include "app/mainframe.h"
#include "app/quelvarapp.h"
#include "app/run.h"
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
    return save(frame, folder, "report.png") && written;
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
