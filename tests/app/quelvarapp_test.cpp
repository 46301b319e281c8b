// The application: start-up order, new and opened simulators, the recent
// file list across a restart, the start-up failure on a file that cannot be
// opened, Print Setup and Exit.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <sys/inotify.h>
#include <unistd.h>

#include "tests/app/apptest.h"

namespace {

// Answers a file dialog with `path`, as typing it and pressing the dialog's
// default button would.
ModalAnswers::Answer ChooseFile(const QString& path, QString* caption = nullptr) {
    // The answer runs later, when the dialog comes up, so `path` is captured by value; `caption`
    // is a bare pointer and its string must still exist then. A null `caption` just skips
    // recording the title.
    return [path, caption](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        // An ASSERT returns from the function it stands in, which is why the answers are lambdas
        // returning void; a failure here ends this answer and not the test that uses it.
        ASSERT_NE(files, nullptr);
        if (caption != nullptr) {
            *caption = files->windowTitle();
        }
        files->selectFile(path);
        dialog.accept();  // the file dialog's own accept, as its Open or Save button
    };
}

bool AnyVisibleWindow() {
    // Goes over the top-level widgets of the whole process, so a frame left on the screen by a
    // failed start-up is found although the application no longer gives a pointer to it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            return true;
        }
    }
    return false;
}

// Watches a file for reads of its content (Linux inotify).
class ReadWatch {
public:
    // IN_NONBLOCK lets Events() empty the queue without waiting for more. If inotify_init1 fails,
    // adding the watch to descriptor -1 fails as well and Valid() reports it. A test has to check
    // Valid() first, since a watch that was never set sees no events and would pass a check that
    // nothing was read.
    explicit ReadWatch(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK)) {
        m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(),
                                    IN_OPEN | IN_ACCESS | IN_MODIFY);
    }
    // Closing the descriptor also drops the watch that belongs to it.
    ~ReadWatch() { close(m_fd); }
    bool Valid() const { return m_fd >= 0 && m_watch >= 0; }
    // The events seen so far, or-ed together.
    uint32_t Events() {
        // Aligned for inotify_event because the records are read in place through a cast pointer.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            // One read may return several records and more may be queued behind them, so the loop
            // goes on until the queue is empty, when a non-blocking read gives -1.
            const ssize_t length = read(m_fd, buffer, sizeof buffer);
            if (length <= 0) {
                return m_seen;
            }
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                m_seen |= event->mask;
                // Records vary in size: a header of 16 bytes, then `len` bytes of name. A watch on
                // a single file gives no name, so three events in one read lie at offsets 0, 16
                // and 32.
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    int m_watch = -1;
    // Kept between calls: reading takes events off the queue, so a later call can return the
    // earlier ones only from here.
    uint32_t m_seen = 0;
};

class QuelvarAppTest : public AppTest {
protected:
    // The recent file entries of the File menu shown now.
    QStringList RecentEntries() {
        // Visibility, enabled state and text are read from the actions below, so the frame has to
        // update its commands first; otherwise the entries could still show an earlier list.
        Frame().updateCommands();
        QStringList entries;
        // The File menu is found by its place as the first of the menu bar, not by its title;
        // constFirst() needs a menu bar that is not empty.
        QMenu* file = Frame().menuBar()->actions().constFirst()->menu();
        for (QAction* entry : file->actions()) {
            // Hidden or disabled entries do not count, so an entry that stands in the menu without
            // a file behind it leaves the result empty.
            if (entry->isVisible() && entry->isEnabled() &&
                entry->objectName().startsWith(QLatin1String("ID_FILE_MRU_FILE"))) {
                entries << entry->text();
            }
        }
        return entries;
    }
};

// Each About box is answered by `look`, which notes the state of the frame at that moment. The
// test can then compare what existed while the box was up with what exists after the command has
// returned.
TEST_F(QuelvarAppTest, TheAboutBoxComesBeforeTheMainWindowAndWithEachNewSimulator) {
    struct Seen {
        // The starting values are the opposite of what the first About box should find (a frame,
        // hidden, with 0 simulators), so a look that met no frame fails the checks instead of
        // passing by default.
        bool frameExists = false;
        bool frameVisible = true;
        int simulators = -1;
    };
    QList<Seen> seen;
    const auto look = [&](QDialog& dialog) {
        Seen now;
        // The box may come up when there is no frame yet; the defaults of `now` then stay and tell
        // the test so.
        if (CMainFrame* frame = m_app->MainFrame()) {
            now.frameExists = true;
            now.frameVisible = frame->isVisible();
            now.simulators = static_cast<int>(frame->Children().size());
        }
        seen << now;
        dialog.accept();
    };
    {
        // The braces end this set of answers before the cases below make their own, one set for
        // each command.
        ModalAnswers answers{look};
        m_app = std::make_unique<CQuelvarApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        EXPECT_EQ(answers.Seen(), QStringList{QStringLiteral("CAboutDialog")});
    }
    // An ASSERT, because the next lines index the list and must not run on an empty one.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].frameExists);
    EXPECT_FALSE(seen[0].frameVisible);
    EXPECT_EQ(seen[0].simulators, 0);

    CMainFrame& frame = Frame();
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(frame.Children().size(), 1);
    EXPECT_TRUE(frame.Children()[0]->isMaximized());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("quelvar - Quelvar1"));
    frame.activateWindow();
    // A key click reaches a menu shortcut only in the active window, so Ctrl+N below depends on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    // Ctrl+N and the File menu's New each make one more simulator, each
    // after its own About box, shown over the main window.
    struct Case {
        const char* how;
        std::function<void()> start;
        const char* title;
    };
    const Case cases[] = {
        {"Ctrl+N", [&] { QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier); }, "quelvar - Quelvar2"},
        {"File New", [&] { frame.Action(ID_FILE_NEW)->trigger(); }, "quelvar - Quelvar3"},
    };
    int expected = 1;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        seen.clear();
        // Holds one answer for the one About box expected; a second dialog would find none left.
        ModalAnswers answers{look};
        each.start();
        ++expected;
        EXPECT_EQ(answers.Seen(), QStringList{QStringLiteral("CAboutDialog")});
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].frameVisible);
        // The box comes before the simulator is made. In the first round `expected` has just gone
        // from 1 to 2, the box saw 1 simulator, and 2 are there once the command is done.
        EXPECT_EQ(seen[0].simulators, expected - 1);
        EXPECT_EQ(frame.Children().size(), expected);
        EXPECT_TRUE(frame.ActiveChild()->isMaximized());
        EXPECT_EQ(frame.windowTitle(), QString::fromLatin1(each.title));
        // Every new simulator starts from the defaults.
        EXPECT_EQ(frame.ActiveView()->State().m_nTargetX, 200);
        EXPECT_EQ(frame.ActiveView()->State().ShotCount(), 0);
    }
}

TEST_F(QuelvarAppTest, OpeningAFileMakesAFreshSimulatorAndNeverReadsTheFile) {
    Start();
    const QString path = ScratchFile(QStringLiteral("range notes.txt"));
    const QByteArray content("whatever this holds, it is not read\n");
    WriteFile(path, content);
    // Set after the file has been written and asked for its events before ReadFile() at the end,
    // so that the test's own writing and reading do not show up as the application's.
    ReadWatch watch(path);
    ASSERT_TRUE(watch.Valid());

    // Gives the first simulator a shot, so that a count of 0 after opening shows a new state and
    // not the old one under a new title.
    View().OnFireShot();
    QString caption;
    // The answers are used in the order the dialogs come: first the file dialog, then the About
    // box of the new simulator.
    ModalAnswers answers{ChooseFile(path, &caption), ModalAnswers::Accept()};
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(answers.Seen(),
              (QStringList{QStringLiteral("QFileDialog"), QStringLiteral("CAboutDialog")}));
    EXPECT_EQ(caption, QStringLiteral("Open"));

    // The first simulator stays open beside the new one, and View() now means the new one because
    // it is active.
    ASSERT_EQ(Frame().Children().size(), 2);
    const CSimulatorState& state = View().State();
    EXPECT_EQ(state.ShotCount(), 0);
    EXPECT_EQ(state.m_dRange, 100.0);
    EXPECT_EQ(state.m_nTargetX, 200);
    EXPECT_EQ(Frame().ActiveDocument()->GetTitle(), QStringLiteral("range notes.txt"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("quelvar - range notes.txt"));
    EXPECT_EQ(RecentEntries().size(), 0) << "menu 129 has no recent file list";

    // The file was opened, never read, never changed.
    const uint32_t events = watch.Events();
    // This check keeps the two below honest: without an open event the watch might have missed the
    // file altogether.
    EXPECT_TRUE(events & IN_OPEN);
    EXPECT_FALSE(events & IN_ACCESS);
    EXPECT_FALSE(events & IN_MODIFY);
    EXPECT_EQ(ReadFile(path), content);
}

// The named file takes the place of the unnamed first simulator: there is one child window, not
// two, and the file enters the recent list by its absolute path.
TEST_F(QuelvarAppTest, AFileNamedAtStartOpensTheFirstSimulator) {
    const QString path = ScratchFile(QStringLiteral("target.dat"));
    // The space ends the second hex escape; the b of "binary" is a hex digit and would otherwise
    // be taken into it.
    WriteFile(path, "\x01\x02 binary");
    CCommandLineInfo info;
    info.m_strFileName = path;
    Start(info);
    ASSERT_EQ(Frame().Children().size(), 1);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("quelvar - target.dat"));
    EXPECT_EQ(m_app->RecentFiles().Files(), QStringList{QFileInfo(path).absoluteFilePath()});
}

// Start-up is run three times, each with a path that exists as something other than a plain file
// or not at all. InitInstance() has to return false before any dialog or window is shown, and
// leave its reason in StartupError().
TEST_F(QuelvarAppTest, AFileThatCannotBeOpenedEndsStartUpWithTheReason) {
    QDir(m_scratch.path()).mkdir(QStringLiteral("a folder"));
    // The pipe has to exist before the cases run, or its row would give the reason for a missing
    // file instead.
    ASSERT_TRUE(MakeFifo(ScratchFile(QStringLiteral("a pipe"))));
    struct Case {
        const char* what;
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", ScratchFile(QStringLiteral("no such file.txt")), "No such file"},
        {"a folder", ScratchFile(QStringLiteral("a folder")), "not a regular file"},
        {"a named pipe", ScratchFile(QStringLiteral("a pipe")), "not a regular file"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // No answers: an About box (or any dialog) would fail the test.
        ModalAnswers none;
        m_app = std::make_unique<CQuelvarApp>();
        CCommandLineInfo info;
        info.m_strFileName = each.path;
        EXPECT_FALSE(m_app->InitInstance(info));
        EXPECT_TRUE(none.Seen().isEmpty());
        // A failed start leaves no frame behind, not even a hidden one, which AnyVisibleWindow()
        // alone would not notice.
        EXPECT_EQ(m_app->MainFrame(), nullptr);
        EXPECT_FALSE(AnyVisibleWindow());
        const QString error = m_app->StartupError();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(each.path))) << error.toStdString();
        // Looks for a part of the text without regard to case, so the words around the reason may
        // differ.
        EXPECT_TRUE(error.contains(QLatin1String(each.reason), Qt::CaseInsensitive))
            << error.toStdString();
        // A file that could not be opened must not be offered again as a recent one.
        EXPECT_TRUE(m_app->RecentFiles().Files().isEmpty());
    }
}

TEST_F(QuelvarAppTest, TheRecentFileListSurvivesARestart) {
    Start();
    QStringList paths;
    // Five files are one more than the list keeps, so file1.txt, the oldest, has to fall out.
    for (int index = 1; index <= 5; ++index) {
        paths << ScratchFile(QStringLiteral("file%1.txt").arg(index));
        WriteFile(paths.last(), "x");
        // Each opened file brings one About box, so each round has an answer of its own.
        ModalAnswers answers{ModalAnswers::Accept()};
        ASSERT_NE(m_app->OpenDocumentFile(paths.last(), nullptr), nullptr);
    }

    // Restart: a new application reads the list from the settings.
    m_app.reset();
    Start();
    // Start() opens a simulator, and the menu shown with one open has no recent file list. The
    // entries can be read only after the frame has gone back to the IDR_MAINFRAME menu, hence the
    // wait.
    Frame().MdiArea()->closeAllSubWindows();
    EXPECT_EVENTUALLY(Frame().MenuId() == IDR_MAINFRAME);
    EXPECT_EQ(m_app->RecentFiles().GetSize(), 4);
    // The newest first, four kept, numbered for the menu.
    const QStringList entries = RecentEntries();
    ASSERT_EQ(entries.size(), 4);
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(entries[index].toStdString());
        // The numbers go up while the file names go down: index 0 is "&1 " with file5.txt, index 3
        // is "&4 " with file2.txt. The space after the number belongs to the check.
        EXPECT_TRUE(entries[index].startsWith(QStringLiteral("&%1 ").arg(index + 1)));
        EXPECT_TRUE(entries[index].endsWith(QStringLiteral("file%1.txt").arg(5 - index)));
    }

    // Choosing an entry opens that file in a new simulator and moves it up.
    ModalAnswers answers{ModalAnswers::Accept()};
    // The ids of the entries follow one another, so adding 2 means the third entry. The list is
    // file5, file4, file3, file2, which makes that file3.txt, held in `paths[2]`.
    Trigger(ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("quelvar - file3.txt"));
    EXPECT_EQ(m_app->RecentFiles().Files().first(), QFileInfo(paths[2]).absoluteFilePath());
}

TEST_F(QuelvarAppTest, ARecentFileThatIsGoneLeavesTheListWithAMessage) {
    const QString kept = ScratchFile(QStringLiteral("kept.txt"));
    const QString gone = ScratchFile(QStringLiteral("gone.txt"));
    WriteFile(kept, "k");
    WriteFile(gone, "g");
    Start();
    {
        // One Accept for the About box of each file. The braces end this set before the message
        // box gets its own answer below.
        ModalAnswers answers{ModalAnswers::Accept(), ModalAnswers::Accept()};
        m_app->OpenDocumentFile(kept, nullptr);
        m_app->OpenDocumentFile(gone, nullptr);
    }
    // Removed only after it was opened, since a file must exist to get into the list in the first
    // place.
    ASSERT_TRUE(QFile::remove(gone));
    Frame().MdiArea()->closeAllSubWindows();
    // With no simulator left, the check for an empty frame after the command proves that choosing
    // the entry made none.
    EXPECT_EVENTUALLY(Frame().Children().isEmpty());

    QString message;
    ModalAnswers answers{[&](QDialog& dialog) {
        message = static_cast<QMessageBox&>(dialog).text();
        dialog.accept();
    }};
    Trigger(ID_FILE_MRU_FILE1);  // gone.txt, the newest
    EXPECT_EQ(answers.Seen(), QStringList{QStringLiteral("QMessageBox")});
    EXPECT_TRUE(message.contains(QStringLiteral("gone.txt"))) << message.toStdString();
    EXPECT_TRUE(Frame().Children().isEmpty());
    // The failed entry is taken out and the one behind it moves up, so `kept` is now the whole
    // list.
    EXPECT_EQ(m_app->RecentFiles().Files(), QStringList{QFileInfo(kept).absoluteFilePath()});
}

TEST_F(QuelvarAppTest, ANamedPipeIsRefusedWithAMessageNotOpened) {
    // Chosen in File Open, or a recent file that has become a named pipe
    // since: either way a message names it and no simulator opens.
    const QString kept = ScratchFile(QStringLiteral("kept.txt"));
    WriteFile(kept, "k");
    struct Case {
        const char* what;
        const char* name;
        bool recent;
    };
    // The order matters: the File Open row runs while the recent list is still empty, and the
    // second row then fills it with both files. The last check therefore covers both ways in.
    const Case cases[] = {{"File Open", "chosen pipe", false}, {"a recent file", "recent pipe", true}};
    Start();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QString pipe = ScratchFile(QString::fromLatin1(each.name));
        if (each.recent) {
            // A file opened earlier, replaced by a pipe of the same name.
            WriteFile(pipe, "was a file");
            ModalAnswers answers{ModalAnswers::Accept(), ModalAnswers::Accept()};
            // `kept` is opened before the pipe's file, so the latter is the newest and stands
            // behind ID_FILE_MRU_FILE1.
            ASSERT_NE(m_app->OpenDocumentFile(kept, nullptr), nullptr);
            ASSERT_NE(m_app->OpenDocumentFile(pipe, nullptr), nullptr);
            // The plain file has to go before the pipe is made, because a pipe cannot be created
            // under a name in use.
            ASSERT_TRUE(QFile::remove(pipe));
        }
        ASSERT_TRUE(MakeFifo(pipe));
        Frame().MdiArea()->closeAllSubWindows();
        EXPECT_EVENTUALLY(Frame().Children().isEmpty());
        // Brings the commands in line with a frame that has no simulator before one of them is
        // triggered.
        Frame().updateCommands();

        QString message;
        const ModalAnswers::Answer readMessage = [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            message = box->text();
            dialog.accept();
        };
        ModalAnswers answers;
        // A recent entry goes straight to the message, while File Open shows its file dialog
        // first; the answers have to be added in that order.
        if (each.recent) {
            answers.Add(readMessage);
            Trigger(ID_FILE_MRU_FILE1);  // the pipe, the newest
        } else {
            answers.Add(ChooseFile(pipe));
            answers.Add(readMessage);
            Trigger(ID_FILE_OPEN);
        }
        // Nothing left over means that the message did come up, and for File Open the file dialog
        // before it.
        EXPECT_EQ(answers.Remaining(), 0);
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(pipe))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("not a regular file"))) << message.toStdString();
        EXPECT_TRUE(Frame().Children().isEmpty());
        // In the File Open row this shows that the pipe was not added, in the recent row that its
        // old entry was dropped.
        EXPECT_FALSE(m_app->RecentFiles().Files().contains(QFileInfo(pipe).absoluteFilePath()));
    }
    EXPECT_EQ(m_app->RecentFiles().Files(), QStringList{QFileInfo(kept).absoluteFilePath()});
}

// The warnings Qt prints while a block runs, about printers only.
class PrinterWarnings {
public:
    // Qt takes a plain function pointer as its handler, so collect() is static and writes to the
    // static list of Seen(). The handler found here is put back by the destructor; the list is not
    // cleared by either.
    PrinterWarnings() { m_previous = qInstallMessageHandler(&PrinterWarnings::collect); }
    ~PrinterWarnings() { qInstallMessageHandler(m_previous); }
    // A copy would put the previous handler back a second time, when the first object is destroyed
    // or later, so copying is ruled out.
    PrinterWarnings(const PrinterWarnings&) = delete;
    PrinterWarnings& operator=(const PrinterWarnings&) = delete;
    static QStringList& Seen() {
        static QStringList seen;
        return seen;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message) {
        // Messages that do not mention a printer are dropped, not passed on to the previous
        // handler, for as long as the object lives.
        if (message.contains(QLatin1String("printer"), Qt::CaseInsensitive)) {
            Seen() << message;
        }
    }
    QtMessageHandler m_previous = nullptr;
};

TEST_F(QuelvarAppTest, PrintSetupChoosesThePrinterAndKeepsTheChoiceOnlyOnOK) {
    Start();
    // One printer for the whole run: each row opens Print Setup, finds what
    // the run before left, types an output file as the user would and
    // answers; Cancel leaves the printer as it was.
    struct Case {
        const char* name;
        bool withSimulator;
        const char* typed;
        bool ok;
        const char* kept;  // the output file afterwards ("" for none)
    };
    const Case cases[] = {
        {"cancelled", true, "cancelled.pdf", false, ""},
        {"OK", true, "chosen.pdf", true, "chosen.pdf"},
        {"cancelled, no simulator open", false, "other.pdf", false, "chosen.pdf"},
    };
    // An empty name stays an empty string and does not become a path, which is what a printer
    // without an output file reports.
    const auto scratch = [this](const char* name) {
        return *name != '\0' ? ScratchFile(QString::fromLatin1(name)) : QString();
    };
    // Both carry over from row to row. After the first Cancel `before` is empty and the next row
    // does not check what it shows; OK then leaves chosen.pdf, which the third row has to find and
    // keep although other.pdf is typed.
    QPrinter* kept = nullptr;
    QString before;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        if (!each.withSimulator) {
            Frame().MdiArea()->closeAllSubWindows();
            EXPECT_EVENTUALLY(Frame().Children().isEmpty());
            Frame().updateCommands();
        }
        QString title;
        QString shown;
        QPrinter* printer = nullptr;
        // Kept apart from the wrapper further down because a failed ASSERT leaves this lambda
        // only; the wrapper still runs on and can close the dialog.
        const auto answer = [&](QDialog& dialog) {
            auto* setup = qobject_cast<QPrintDialog*>(&dialog);
            ASSERT_NE(setup, nullptr);
            title = dialog.windowTitle();
            printer = setup->printer();
            // The printers to choose from, with their properties.
            auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
            // The child widgets are found by the object names Qt gives them in its own print
            // dialog. If a name does not match, the test fails here and does not follow a null
            // pointer.
            ASSERT_NE(printers, nullptr);
            EXPECT_TRUE(printers->isVisible());
            EXPECT_GE(printers->count(), 1);
            auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
            ASSERT_NE(properties, nullptr);
            EXPECT_TRUE(properties->isVisible());
            auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            shown = file->text();
            // Key clicks are added to the text already there, so the old name has to go first.
            file->clear();
            QTest::keyClicks(file, scratch(each.typed));
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QPushButton* button =
                buttons->button(each.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
            // A real click on the button takes the dialog through its own handling of OK, which
            // carries the typed file name over to the printer.
            QTest::mouseClick(button, Qt::LeftButton);
        };
        ModalAnswers answers{[&](QDialog& dialog) {
            answer(dialog);
            // A check that stopped the answer half-way must not leave the
            // dialog waiting.
            if (dialog.isVisible()) {
                ADD_FAILURE() << "Print Setup left open";
                dialog.reject();
            }
        }};
        PrinterWarnings warnings;
        // The list is static and still holds the messages of the row before, so each row empties
        // it before the command runs.
        PrinterWarnings::Seen().clear();
        Trigger(ID_FILE_PRINT_SETUP);
        EXPECT_EQ(answers.Seen(), QStringList{QStringLiteral("QPrintDialog")});
        EXPECT_EQ(title, QStringLiteral("Print Setup"));
        EXPECT_EQ(PrinterWarnings::Seen(), QStringList());
        // Stays null if the answer stopped before it got to the printer; the lines below need it.
        ASSERT_NE(printer, nullptr);
        if (kept != nullptr) {
            // The same printer object has to come back each time, not just one with equal
            // settings.
            EXPECT_EQ(printer, kept);
        }
        if (!before.isEmpty()) {
            // The dialog opens on what the last OK chose.
            EXPECT_EQ(shown, before);
        }
        kept = printer;
        // The printer is used after the dialog has ended, so it has to belong to the application
        // and not to the dialog.
        EXPECT_EQ(printer->outputFileName(), scratch(each.kept));
        before = printer->outputFileName();
        // Nothing is printed: setting up writes no file.
        EXPECT_FALSE(QFileInfo::exists(scratch(each.typed)));
    }
}

TEST_F(QuelvarAppTest, ExitClosesEverythingWithoutAsking) {
    Start();
    NewSimulator();
    View().OnFireShot();
    // Two simulators are open and one has a shot, yet no answer is provided: any question on the
    // way out would fail the test.
    ModalAnswers none;
    Trigger(ID_APP_EXIT);
    EXPECT_EVENTUALLY(!Frame().isVisible());
    EXPECT_EVENTUALLY(Frame().Children().isEmpty());
    EXPECT_TRUE(none.Seen().isEmpty());
}

}  // namespace
