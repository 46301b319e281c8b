#pragma once
// CQuelvarApp, the application object: start-up, the recent file list and
// the commands that reach the application (About with no simulator open,
// New, Open, Print Setup, Exit and the recent files).
//
// Start-up (InitInstance), in order: the recent file list is read from the
// settings, the main frame is made (hidden), the command line is carried out
// (a new simulator, or one on the file named), and only then is the main
// frame shown. Every simulator's view shows the About box while it is made,
// so at start-up the About box comes before the main window.
//
// Each new or opened document gets one child window with its own view and
// simulator state. Documents are numbered "Quelvar1", "Quelvar2", ...
//
// With --course, the course (a file, or a code) is read before anything is
// made: one that cannot be read fails the start-up, naming the place; one
// that can is started in the first simulator once the main window shows.
//
// The application owns the training history for the whole run
// (app/windows/traininghistory.h): it is opened once the first simulator window has
// been painted, every simulator's shots are written to it, and its notices go
// to the main window's panel and status bar. The history's commands reach
// the application, so they work with no simulator open: Shooter... shows
// who is shooting and chooses or adds another for the windows opened next;
// Progress... opens the Progress window and Class Results... the class
// results (one of each at a time; again, it comes to the front; a shooter's
// row of the class results opens the Progress window on that shooter);
// Export History... writes the shots of one shooter or of all as CSV where
// the file dialog says, and Clear History... asks whose, says how many shots
// go, and deletes only those. With more than one shooter in the history,
// Export and Clear ask whose shots first. Shooter, Export and Clear are
// disabled once the history is known to be unusable in this run.
// The coach's hit chances are kept from the history for the whole run too
// (app/windows/hitchances.h): the Progress window shows its expected rates
// from them, and the Shot Report its chance after a drill shot.

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

#include "app/shell/commandline.h"
#include "app/shell/recentfilelist.h"
#include "platform/widgets/commandtarget.h"

class CMainFrame;
class ClassResultsWindow;
class CQuelvarDoc;
class HitChances;
class ProgressWindow;
class QWidget;
class QPrinter;
class TrainingHistory;
class WeakSpotPractice;

class CQuelvarApp : public QObject, public CommandTarget {
    Q_OBJECT
public:
    CQuelvarApp();
    ~CQuelvarApp() override;

    // Builds and shows the main window with its first simulator. False when
    // start-up failed (the file named cannot be opened): startupError() says
    // why, naming the file, and no window is left.
    bool InitInstance(const CCommandLineInfo& info);
    const QString& startupError() const { return m_startupError; }

    bool onCommand(int id, bool run) override;

    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    // Print Setup run, and whether it ended with OK.
    bool runPrintSetup();
    void onAppExit();
    void onOpenRecentFile(int index);
    // The Training menu's history commands.
    void onTrainingShooter();
    void onTrainingProgress();
    void onTrainingClassResults();
    void onTrainingExport();
    void onTrainingClear();
    void onTrainingHistoryLocation();
    // Practice Weak Spots...: a course of the weak spots of the history, shot
    // on the active simulator (app/windows/weakspots.h).
    void onTrainingWeakSpots();

    // A new untitled simulator window.
    CQuelvarDoc* openNewDocument();
    // A new simulator window on `path`, after checking that the file opens
    // (nothing is read). Null, with the reason in `error`, if it does not.
    CQuelvarDoc* openDocumentFile(const QString& path, QString* error);
    // The same for the file the system names `encodedName` (its bytes, as
    // QFile::encodeName gives them, whether they decode without loss or not).
    CQuelvarDoc* openEncodedDocumentFile(const QByteArray& encodedName, QString* error);

    CMainFrame* mainFrame() const { return m_pMainWnd.get(); }
    const RecentFileList& recentFiles() const { return m_recentFiles; }
    // The printer Print Setup chose, with its settings, kept for the run for
    // whatever prints; null until Print Setup has been opened.
    QPrinter* printer() const { return m_printer.get(); }
    // The training history, for the whole run.
    TrainingHistory& history() const { return *m_history; }
    // The coach's hit chances kept from it, for the whole run.
    HitChances& hitChances() const { return *m_hitChances; }
    // Practice Weak Spots' flow; made with the main frame.
    WeakSpotPractice& weakSpotPractice() const { return *m_weakSpots; }
    // The Progress window while it is open; null otherwise.
    ProgressWindow* progressWindow() const;
    // The Class Results window while it is open; null otherwise.
    ClassResultsWindow* classResultsWindow() const;
    // Opens (or brings to the front) the Progress window on `shooter`.
    void showProgressOf(std::int64_t shooter);
    void addToRecentFileList(const QString& path);

private:
    bool ProcessShellCommand(const CCommandLineInfo& info);
    // Makes the view (the About box shows meanwhile) and the child window of
    // `document`, and puts it into the main frame.
    void createNewFrame(std::unique_ptr<CQuelvarDoc> document);
    void reportOpenFailure(const QString& path, const QString& error);
    // Shows `window`, a window of its own beside the main window (placed by
    // WindowPlacement), and brings it to the front.
    void showBeside(QWidget& window);

    // Made first and gone last: the windows report their shots to it.
    std::unique_ptr<TrainingHistory> m_history;
    std::unique_ptr<HitChances> m_hitChances;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    std::unique_ptr<WeakSpotPractice> m_weakSpots;
    QPointer<ProgressWindow> m_progressWindow;
    QPointer<ClassResultsWindow> m_classResultsWindow;
    RecentFileList m_recentFiles;
    int m_untitledCount = 0;
    std::unique_ptr<QPrinter> m_printer;
    QString m_startupError;
};
