#include "app/shell/quelvarapp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QPushButton>

#include <array>
#include <map>
#include <optional>

#include "app/shell/childframe.h"
#include "app/shell/mainframe.h"
#include "app/shell/quelvardoc.h"
#include "app/shell/windowplacement.h"
#include "app/simulator/courserunner.h"
#include "app/simulator/coursesource.h"
#include "app/simulator/shotdialog1.h"
#include "app/windows/classresultswindow.h"
#include "app/windows/filesaving.h"
#include "app/windows/historylocationdialog.h"
#include "app/windows/hitchances.h"
#include "app/windows/progresswindow.h"
#include "app/windows/savename.h"
#include "app/windows/shooterdialog.h"
#include "app/windows/shotreportpanel.h"
#include "app/windows/traininghistory.h"
#include "app/windows/weakspots.h"
#include "dialogs/aboutdialog.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

constexpr auto kMessageMap = std::to_array<MessageMapEntry<CQuelvarApp>>({
    {ID_APP_ABOUT, &CQuelvarApp::OnAppAbout},
    {ID_FILE_NEW, &CQuelvarApp::OnFileNew},
    {ID_FILE_OPEN, &CQuelvarApp::OnFileOpen},
    {ID_FILE_PRINT_SETUP, &CQuelvarApp::OnFilePrintSetup},
    {ID_APP_EXIT, &CQuelvarApp::onAppExit},
    {ID_TRAINING_SHOOTER, &CQuelvarApp::onTrainingShooter},
    {ID_TRAINING_PROGRESS, &CQuelvarApp::onTrainingProgress},
    {ID_TRAINING_CLASSRESULTS, &CQuelvarApp::onTrainingClassResults},
    {ID_TRAINING_EXPORT, &CQuelvarApp::onTrainingExport},
    {ID_TRAINING_CLEAR, &CQuelvarApp::onTrainingClear},
    {ID_TRAINING_HISTORYLOCATION, &CQuelvarApp::onTrainingHistoryLocation},
    {ID_TRAINING_WEAKSPOTS, &CQuelvarApp::onTrainingWeakSpots},
});

// The document name of the simulator's document string (string 129, its
// second field): new documents are this name and a number.
QString documentName() {
    const auto text = res::loadString(IDR_SHOTTYPE);
    if (!text) {
        return QStringLiteral("Quelvar");
    }
    const QStringList fields = QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()))
                                   .split(QLatin1Char('\n'));
    return fields.size() > 1 ? fields[1] : QString();
}

QString displayName(const QString& path) { return QDir::toNativeSeparators(path); }

// Print Setup: the choice of a printer and its properties, and nothing of
// printing itself. Qt shows its print range group whatever options it is
// given; since nothing prints from here, the group goes too.
class PrintSetupDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (visible) {
            if (auto* range = findChild<QWidget*>(QStringLiteral("gbPrintRange"))) {
                range->hide();
            }
        }
    }
};

// The application's style, each title bar icon made once. Qt's styles make
// a new icon from the same picture each time a maximised simulator's window
// buttons in the menu bar (or a restored one's title bar) are painted, and
// every new icon leaves its scaled pixmaps in Qt's pixmap cache under a key
// of its own: memory that grew with every window opened until the cache was
// full. One icon per button hits the same cache entries.
class TitleBarIconCache : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which < SP_TitleBarMenuButton || which > SP_TitleBarContextHelpButton) {
            return QProxyStyle::standardIcon(which, option, widget);
        }
        auto found = m_icons.find(which);
        if (found == m_icons.end()) {
            found = m_icons.emplace(which, QProxyStyle::standardIcon(which, option, widget)).first;
        }
        return found->second;
    }

private:
    mutable std::map<StandardPixmap, QIcon> m_icons;
};

QString nameOf(const history::ShooterRecord& shooter) {
    return QString::fromUtf8(shooter.name.data(), static_cast<qsizetype>(shooter.name.size()));
}

// Whose shots a history command takes, asked only when the history has more
// than one shooter: none when cancelled; inside, the shooter chosen, or none
// for all. `preselected` is chosen first; none: all.
std::optional<std::optional<history::ShooterRecord>> askWhose(
    QWidget* parent, const TrainingHistory& history, const QString& caption, const QString& prompt,
    std::optional<std::int64_t> preselected) {
    const std::vector<history::ShooterRecord> shooters = history.shooters();
    if (shooters.size() <= 1) {
        return std::optional<history::ShooterRecord>();
    }
    return askWhichShooter(parent, caption, prompt, shooters, preselected);
}

// "3 shots and 1 course run", "1 shot and no course runs".
QString countWords(const history::Counts& counts) {
    const auto count = [](std::int64_t n, const QString& one, const QString& many,
                          const QString& none) {
        return n == 0 ? none : n == 1 ? one : many.arg(n);
    };
    return CQuelvarApp::tr("%1 and %2")
        .arg(count(counts.shots, CQuelvarApp::tr("1 shot"), CQuelvarApp::tr("%1 shots"),
                   CQuelvarApp::tr("no shots")),
             count(counts.runs, CQuelvarApp::tr("1 course run"), CQuelvarApp::tr("%1 course runs"),
                   CQuelvarApp::tr("no course runs")));
}

void cacheTitleBarIcons() {
    if (dynamic_cast<TitleBarIconCache*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new TitleBarIconCache(QApplication::style()->name()));
    }
}

}  // namespace

CQuelvarApp::CQuelvarApp()
    : m_history(std::make_unique<TrainingHistory>()),
      m_hitChances(std::make_unique<HitChances>(*m_history)) {
    cacheTitleBarIcons();
}

CQuelvarApp::~CQuelvarApp() = default;

bool CQuelvarApp::InitInstance(const CCommandLineInfo& info) {
    m_startupError.clear();
    // A course that cannot be read starts nothing, as a file that cannot be
    // opened does.
    std::optional<CourseSource> course;
    if (!info.m_course.isEmpty()) {
        QString error;
        const QByteArray encoded = info.m_encodedCourse.isEmpty() ? QFile::encodeName(info.m_course)
                                                                  : info.m_encodedCourse;
        course = courseFromArgument(encoded, info.m_course, &error);
        if (!course) {
            m_startupError = tr("cannot start the course: %1").arg(error);
            return false;
        }
    }
    m_recentFiles.readList();
    // The desktop's name of the program: a window system that knows it (the
    // app id on Wayland) finds the installed desktop entry, and with it the
    // icon and the name in the desktop's menu.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(
        res::kApplicationId.data(), static_cast<qsizetype>(res::kApplicationId.size())));
    m_pMainWnd = std::make_unique<CMainFrame>(*this);
    connect(m_history.get(), &TrainingHistory::noticed, m_pMainWnd.get(), &CMainFrame::showNotice);
    connect(m_history.get(), &TrainingHistory::readinessChanged, m_pMainWnd.get(),
            &CMainFrame::updateCommands);
    m_pMainWnd->shotReport()->setHitChances(m_hitChances.get());
    m_weakSpots = std::make_unique<WeakSpotPractice>(*m_hitChances, *m_history, m_pMainWnd.get());
    connect(m_weakSpots.get(), &WeakSpotPractice::said, m_pMainWnd.get(), &CMainFrame::showMessage);
    // The main window's icon, at every size, is the program's too: every
    // window without one of its own shows it, the About box first of all,
    // which is on screen before the main window.
    QGuiApplication::setWindowIcon(m_pMainWnd->windowIcon());
    if (!ProcessShellCommand(info)) {
        m_pMainWnd.reset();
        return false;
    }
    m_pMainWnd->show();
    if (course && m_pMainWnd->activeView() != nullptr) {
        m_pMainWnd->activeView()->startCourse(std::move(*course));
    }
    return true;
}

bool CQuelvarApp::ProcessShellCommand(const CCommandLineInfo& info) {
    const QByteArray encodedName = info.m_encodedFileName.isEmpty()
                                       ? QFile::encodeName(info.m_fileName)
                                       : info.m_encodedFileName;
    if (encodedName.isEmpty()) {
        return openNewDocument() != nullptr;
    }
    QString error;
    if (openEncodedDocumentFile(encodedName, &error) == nullptr) {
        m_startupError = tr("cannot open %1: %2").arg(displayName(info.m_fileName), error);
        return false;
    }
    return true;
}

bool CQuelvarApp::onCommand(int id, bool run) {
    // Without a history there is nothing to export or clear, and no
    // shooter to choose.
    if ((id == ID_TRAINING_EXPORT || id == ID_TRAINING_CLEAR || id == ID_TRAINING_SHOOTER) &&
        m_history->isDisabled()) {
        return false;
    }
    // A course of weak spots is shot on the active simulator, as Start
    // Course's are: none while a course is on there.
    if (id == ID_TRAINING_WEAKSPOTS) {
        const CShotDialog1* view = m_pMainWnd ? m_pMainWnd->activeView() : nullptr;
        if (view == nullptr || view->courseRunner().isRunning()) {
            return false;
        }
    }
    if (dispatchCommand<CQuelvarApp>(*this, kMessageMap, id, run)) {
        return true;
    }
    const int index = id - ID_FILE_MRU_FILE1;
    if (index >= 0 && index < m_recentFiles.size()) {
        if (run) {
            onOpenRecentFile(index);
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Documents

CQuelvarDoc* CQuelvarApp::openNewDocument() {
    auto document = std::make_unique<CQuelvarDoc>();
    CQuelvarDoc* opened = document.get();
    createNewFrame(std::move(document));
    opened->OnNewDocument(documentName() + QString::number(++m_untitledCount));
    return opened;
}

CQuelvarDoc* CQuelvarApp::openDocumentFile(const QString& path, QString* error) {
    return openEncodedDocumentFile(QFile::encodeName(path), error);
}

CQuelvarDoc* CQuelvarApp::openEncodedDocumentFile(const QByteArray& encodedName, QString* error) {
    // The file must open, though nothing is ever read from it. Checked first,
    // so a file that cannot be opened leaves no window behind.
    if (!CQuelvarDoc::canOpen(encodedName, error)) {
        return nullptr;
    }
    auto document = std::make_unique<CQuelvarDoc>();
    CQuelvarDoc* opened = document.get();
    createNewFrame(std::move(document));
    opened->openDocument(encodedName);
    return opened;
}

void CQuelvarApp::createNewFrame(std::unique_ptr<CQuelvarDoc> document) {
    document->setDialogParent(m_pMainWnd.get());
    connect(document.get(), &CQuelvarDoc::fileNamed, this, &CQuelvarApp::addToRecentFileList);
    auto view = std::make_unique<CShotDialog1>();
    CShotDialog1& shooter = *view;
    m_history->attach(shooter);
    m_pMainWnd->addChild(std::make_unique<CChildFrame>(std::move(document), std::move(view)));
    m_history->openAfterFirstPaint(shooter);
}

void CQuelvarApp::addToRecentFileList(const QString& path) {
    m_recentFiles.add(path);
    m_recentFiles.writeList();
    if (m_pMainWnd) {
        m_pMainWnd->onRecentFilesChanged();
    }
}

void CQuelvarApp::reportOpenFailure(const QString& path, const QString& error) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("quelvar"),
                    tr("Cannot open %1: %2.").arg(displayName(path), error), QMessageBox::Ok,
                    m_pMainWnd.get());
    box.setObjectName(QStringLiteral("OpenFailed"));
    platform::runModal(box);
}

// ---------------------------------------------------------------------------
// Commands

void CQuelvarApp::OnAppAbout() {
    CAboutDialog dialog;
    dialog.DoModal();
}

void CQuelvarApp::OnFileNew() { openNewDocument(); }

void CQuelvarApp::OnFileOpen() {
    QFileDialog dialog(m_pMainWnd.get(), tr("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("All Files (*)"));
    if (platform::runModal(dialog) != platform::kIdOk || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    QString error;
    if (openDocumentFile(path, &error) == nullptr) {
        reportOpenFailure(path, error);
    }
}

void CQuelvarApp::onOpenRecentFile(int index) {
    if (index < 0 || index >= m_recentFiles.size()) {
        return;
    }
    const QString path = m_recentFiles[index];
    QString error;
    if (openDocumentFile(path, &error) == nullptr) {
        // A file that is gone or unreadable leaves the list.
        m_recentFiles.remove(index);
        m_recentFiles.writeList();
        m_pMainWnd->onRecentFilesChanged();
        reportOpenFailure(path, error);
    }
}

void CQuelvarApp::OnFilePrintSetup() { runPrintSetup(); }

bool CQuelvarApp::runPrintSetup() {
    // The printer chosen and its settings are kept for the whole run; the
    // dialog changes them only on OK.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>();
    }
    PrintSetupDialog dialog(m_printer.get(), m_pMainWnd.get());
    dialog.setObjectName(QStringLiteral("PrintSetup"));
    dialog.setWindowTitle(tr("Print Setup"));
    // Only the choice of printer and its properties (paper and page size
    // among them): every option of printing itself that Qt lets us switch
    // off is off (print range, current page, selection, page range, print
    // to file, collate), since nothing is printed on OK. Qt shows the copies
    // and the duplex choice whatever it is given.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(tr("OK"));
        }
    }
    return platform::runModal(dialog) == platform::kIdOk;
}

void CQuelvarApp::onAppExit() {
    if (m_pMainWnd) {
        m_pMainWnd->close();
    }
}

// ---------------------------------------------------------------------------
// The training history's commands

ProgressWindow* CQuelvarApp::progressWindow() const { return m_progressWindow.data(); }

ClassResultsWindow* CQuelvarApp::classResultsWindow() const { return m_classResultsWindow.data(); }

void CQuelvarApp::showBeside(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

void CQuelvarApp::onTrainingShooter() {
    m_history->releaseNotices();
    if (!m_history->open()) {
        return;
    }
    const CShotDialog1* active = m_pMainWnd->activeView();
    ShooterDialog dialog(*m_history,
                         active != nullptr ? m_history->shooterOf(*active) : std::nullopt,
                         m_pMainWnd.get());
    if (platform::runModal(dialog) != platform::kIdOk) {
        return;
    }
    if (const auto chosen = dialog.chosen()) {
        m_history->chooseShooter(*chosen);
        m_pMainWnd->showMessage(
            tr("%1 shoots in the simulator windows opened from now on.").arg(nameOf(*chosen)));
    }
}

void CQuelvarApp::onTrainingProgress() {
    m_history->releaseNotices();
    if (!m_progressWindow) {
        m_progressWindow = new ProgressWindow(*m_history, m_pMainWnd.get());
        m_progressWindow->setHitChances(m_hitChances.get());
        WindowPlacement::placeBeside(*m_progressWindow, *m_pMainWnd, QStringLiteral("Progress"));
    }
    showBeside(*m_progressWindow);
}

void CQuelvarApp::showProgressOf(std::int64_t shooter) {
    onTrainingProgress();
    m_progressWindow->showShooter(shooter);
}

void CQuelvarApp::onTrainingClassResults() {
    m_history->releaseNotices();
    if (!m_classResultsWindow) {
        m_classResultsWindow = new ClassResultsWindow(
            *m_history, [this] { return m_pMainWnd->choosePrinter(); }, m_pMainWnd.get());
        connect(m_classResultsWindow, &ClassResultsWindow::progressWanted, this,
                &CQuelvarApp::showProgressOf);
        WindowPlacement::placeBeside(*m_classResultsWindow, *m_pMainWnd,
                                     QStringLiteral("ClassResults"));
    }
    showBeside(*m_classResultsWindow);
}

void CQuelvarApp::onTrainingWeakSpots() {
    m_history->releaseNotices();
    if (CShotDialog1* view = m_pMainWnd->activeView()) {
        m_weakSpots->run(*view);
    }
}

void CQuelvarApp::onTrainingExport() {
    m_history->releaseNotices();
    const QString caption = tr("Export History");
    m_history->open();
    const auto whose =
        askWhose(m_pMainWnd.get(), *m_history, caption, tr("Export the shots of:"), std::nullopt);
    if (!whose) {
        return;
    }
    const QString suggested =
        *whose ? QStringLiteral("quelvar-history-%1.csv").arg(fileNameOf(nameOf(**whose)))
               : QStringLiteral("quelvar-history.csv");
    const QString path = askSaveName(
        m_pMainWnd.get(), {caption, tr("CSV files (*.csv)"), QStringLiteral("csv"), suggested});
    if (path.isEmpty()) {
        return;
    }
    const history::ExportResult result =
        m_history->exportCsv(path, *whose ? std::optional((*whose)->id) : std::nullopt);
    if (!result.written) {
        reportWriteFailure(m_pMainWnd.get(), QStringLiteral("ExportFailed"), caption,
                           tr("The history could not be exported to %1: %2.")
                               .arg(displayName(path), result.error));
        return;
    }
    const QString shots = result.shots == 1 ? tr("1 shot") : tr("%1 shots").arg(result.shots);
    QString message =
        *whose ? tr("%1 of %2 exported to %3.").arg(shots, nameOf(**whose), displayName(path))
               : tr("%1 exported to %2.").arg(shots, displayName(path));
    if (result.skipped == 1) {
        message += tr(" 1 damaged row was left out.");
    } else if (result.skipped > 1) {
        message += tr(" %1 damaged rows were left out.").arg(result.skipped);
    }
    m_pMainWnd->showMessage(message);
}

void CQuelvarApp::onTrainingClear() {
    m_history->releaseNotices();
    const QString caption = tr("Clear History");
    m_history->open();
    const auto current = m_history->currentShooter();
    const auto whose = askWhose(m_pMainWnd.get(), *m_history, caption, tr("Delete the shots of:"),
                                current ? std::optional(current->id) : std::nullopt);
    if (!whose) {
        return;
    }
    const std::optional<std::int64_t> shooter = *whose ? std::optional((*whose)->id) : std::nullopt;
    const std::optional<history::Counts> counts = m_history->count(shooter);
    const QString going = counts ? QStringLiteral(": %1").arg(countWords(*counts)) : QString();
    const QString text =
        *whose ? tr("Delete the shots and course runs of %1 kept in the training history%2?\n"
                    "The other shooters' stay. This cannot be undone; Export History... keeps "
                    "a copy first.")
                     .arg(nameOf(**whose), going)
               : tr("Delete every shot and course run kept in the training history%1?\n"
                    "This cannot be undone; Export History... keeps a copy first.")
                     .arg(going);
    QMessageBox question(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No,
                         m_pMainWnd.get());
    question.setObjectName(QStringLiteral("ConfirmClear"));
    question.setDefaultButton(QMessageBox::No);
    platform::runModal(question);
    if (question.clickedButton() != question.button(QMessageBox::Yes)) {
        return;
    }
    QString error;
    if (!m_history->clear(&error, shooter)) {
        reportWriteFailure(m_pMainWnd.get(), QStringLiteral("ClearFailed"), caption,
                           tr("The history could not be cleared: %1.").arg(error));
        return;
    }
    m_pMainWnd->showMessage(
        *whose ? tr("The shots and course runs of %1 were deleted from the training history.")
                     .arg(nameOf(**whose))
               : tr("The training history was cleared."));
}

void CQuelvarApp::onTrainingHistoryLocation() {
    m_history->releaseNotices();
    HistoryLocationDialog dialog(*m_history, m_pMainWnd.get());
    if (platform::runModal(dialog) != platform::kIdOk) {
        return;
    }
    const QString chosen = dialog.chosen().isEmpty() ? tr("the default file")
                                                     : QDir::toNativeSeparators(dialog.chosen());
    m_pMainWnd->showMessage(
        TrainingHistory::environmentNamesLocation()
            ? tr("The history location %1 is kept; QUELVAR_HISTORY names the history while it is "
                 "set.")
                  .arg(chosen)
            : tr("The history will be kept in %1 from the next start.").arg(chosen));
}
