#include "app/screenshots.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <string>

#include "app/mainframe.h"
#include "app/quelvarapp.h"
#include "app/shotdialog1.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

// A known "New Situation": near, 300 m, wind 7 MPH from 90 degrees, the
// kneeling rifleman.
class KnownSituation : public RandomSource {
public:
    void Seed() override { m_next = 0; }
    int Draw() override { return kDraws[m_next++ % 5]; }

private:
    static constexpr int kDraws[5] = {3, 100, 7, 90, 4};
    int m_next = 0;
};

void settle() {
    for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
    }
}

bool save(QWidget& window, const QDir& folder, const char* name) {
    settle();
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!window.grab().save(path)) {
        std::fputs(("quelvar: cannot write " + path.toStdString() + "\n").c_str(), stderr);
        return false;
    }
    return true;
}

}  // namespace

int TakeScreenshots(const CCommandLineInfo& info) {
    const QDir folder(info.m_strScreenshotFolder);
    if (!QDir().mkpath(folder.absolutePath())) {
        std::fputs(("quelvar: cannot make " + folder.absolutePath().toStdString() + "\n").c_str(),
                   stderr);
        return 1;
    }
    // The About box (and any other dialog) is answered at once.
    platform::SetModalHook([](QDialog& dialog) { dialog.accept(); });

    CCommandLineInfo start = info;
    start.m_strScreenshotFolder.clear();
    CQuelvarApp theApp;
    if (!theApp.InitInstance(start)) {
        std::fputs(("quelvar: " + theApp.StartupError().toStdString() + "\n").c_str(), stderr);
        return 1;
    }
    CMainFrame& frame = *theApp.MainFrame();
    bool written = save(frame, folder, "startup.png");

    // A new situation, then one shot at it with the scope zeroed at 100 m.
    KnownSituation situation;
    frame.ActiveView()->SetRandomSource(&situation);
    frame.RouteCommand(ID_FIRE_NEWSITUATION);
    frame.ActiveView()->SetRandomSource(nullptr);
    frame.RouteCommand(ID_FIRE_SHOT);
    written = save(frame, folder, "shot.png") && written;

    // Ten more with the clicks and the aim moved between them, as a shooter
    // walking the group in would, then the group on the bullseye.
    CSimulatorState& state = frame.ActiveView()->State();
    const int clicks[][2] = {{2, 1}, {-3, 0}, {1, -2}, {0, 3}, {-1, -1},
                             {4, 2}, {-2, 3}, {3, -3}, {-4, 1}, {1, 1}};
    for (const auto& [windage, elevation] : clicks) {
        state.m_nWindage = windage * 6;
        state.m_nElevation = elevation * 6;
        frame.RouteCommand(ID_FIRE_SHOT);
    }
    frame.RouteCommand(ID_FIRE_GROUP);
    written = save(frame, folder, "group.png") && written;

    frame.close();
    settle();
    platform::SetModalHook({});
    return written ? 0 : 1;
}
