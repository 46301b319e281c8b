// The application: start-up order, new and opened simulators, the recent
// file list across a restart, the start-up failure on a file that cannot be
// opened, Print Setup and Exit.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "tests/app/apptest.h"
#include "tests/app/historyapptest.h"
#include "tests/history/historytest.h"
#include "tests/support/core/csvreader.h"
#include "tests/support/dialogdriver.h"

namespace {

using quelvartest::AppTest;
using quelvartest::HistoryAppTest;
using quelvartest::makeFifo;
using quelvartest::ModalAnswers;
using quelvartest::readFile;
using quelvartest::writeFile;

// Answers a file dialog with `path`, as typing it and pressing the dialog's
// default button would.
ModalAnswers::Answer chooseFile(const QString& path, QString* caption = nullptr) {
    // The path is copied into the answer, but the caption is held as a bare pointer, so the string
    // behind it must live until the dialog has been answered.
    return [path, caption](QDialog& dialog) {
        // A failed ASSERT returns from this lambda alone: the dialog is then left unanswered and
        // the calling test carries on.
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        if (caption != nullptr) {
            *caption = files->windowTitle();
        }
        // The name has to be selected before accept(), which acts on the selection the dialog
        // holds at that moment.
        files->selectFile(path);
        dialog.accept();  // the file dialog's own accept, as its Open or Save button
    };
}

bool anyVisibleWindow() {
    // Qt lists hidden top-level widgets here too, so being in the list is not enough and
    // visibility is asked of every widget.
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
    // IN_NONBLOCK is what lets events() stop: once the queue is empty, read() fails at once
    // instead of waiting for an event that may not come.
    explicit ReadWatch(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK)) {
        // IN_OPEN is watched along with reads and writes so that a test can tell a file that was
        // opened but not read from one that was not touched at all.
        m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(),
                                    IN_OPEN | IN_ACCESS | IN_MODIFY);
    }
    // Closing the inotify descriptor also drops its watch, so the watch needs no removal of its
    // own.
    ~ReadWatch() { close(m_fd); }
    bool valid() const { return m_fd >= 0 && m_watch >= 0; }
    // The events seen so far, or-ed together.
    uint32_t events() {
        // The buffer is read through inotify_event pointers, so it must be aligned as that type
        // requires; a plain char array promises no such alignment.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = read(m_fd, buffer, sizeof buffer);
            // An empty queue arrives here as -1, the non-blocking read's error, and ends the loop.
            // The mask is a member, so a later call returns the earlier events together with the
            // new ones.
            if (length <= 0) {
                return m_seen;
            }
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                m_seen |= event->mask;
                // Records vary in length: a fixed header, then len bytes of name. A watch on a
                // single file reports no name, so len is 0 and the step is the 16 bytes of the
                // header alone.
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    int m_watch = -1;
    uint32_t m_seen = 0;
};

// Adds to the shared application fixture a way to read the recent file entries as the user would
// see them, from the menu and not from the stored list.
class QuelvarAppTest : public AppTest {
protected:
    // The recent file entries of the File menu shown now.
    QStringList recentEntries() {
        // The commands are updated first, so the entries are read in their present state and not
        // as an earlier update left them.
        mainFrame().updateCommands();
        QStringList entries;
        // The File menu is found by position, as the first menu of the bar; putting another menu
        // before it would make this read the wrong one.
        QMenu* file = mainFrame().menuBar()->actions().constFirst()->menu();
        for (QAction* entry : file->actions()) {
            // Entries are recognised by the start of their object name, whatever their number.
            // Hidden and disabled ones are passed over, so a menu without a recent file list gives
            // an empty result.
            if (entry->isVisible() && entry->isEnabled() &&
                entry->objectName().startsWith(QLatin1String("ID_FILE_MRU_FILE"))) {
                entries << entry->text();
            }
        }
        return entries;
    }
};

TEST_F(QuelvarAppTest, TheAboutBoxComesBeforeTheMainWindowAndWithEachNewSimulator) {
    // The starting values are the opposite of what the first About box should find (a frame,
    // hidden, with 0 simulators), so a snapshot that was not filled in fails the checks.
    struct Seen {
        bool frameExists = false;
        bool frameVisible = true;
        int simulators = -1;
    };
    QList<Seen> seen;
    // Runs while the dialog is open and takes its snapshot before accepting, because accepting
    // lets the program go on to create the simulator being counted.
    const auto look = [&](QDialog& dialog) {
        Seen now;
        if (CMainFrame* frame = m_app->mainFrame()) {
            now.frameExists = true;
            now.frameVisible = frame->isVisible();
            now.simulators = static_cast<int>(frame->childFrames().size());
        }
        seen << now;
        dialog.accept();
    };
    {
        ModalAnswers answers{look};
        // The application is stored in m_app before InitInstance runs, since the answer reaches
        // the main frame through m_app while InitInstance is still waiting on the About box.
        m_app = std::make_unique<CQuelvarApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("CAboutDialog")});
    }
    // Stops the test here if the box was not seen exactly once, because the lines below index the
    // first snapshot.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].frameExists);
    EXPECT_FALSE(seen[0].frameVisible);
    EXPECT_EQ(seen[0].simulators, 0);

    CMainFrame& frame = mainFrame();
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(frame.childFrames().size(), 1);
    EXPECT_TRUE(frame.childFrames()[0]->isMaximized());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("quelvar - Quelvar1"));
    // Qt matches a key press against shortcuts in the active window, so without this the Ctrl+N
    // below could go unnoticed.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    // Ctrl+N and the File menu's New each make one more simulator, each
    // after its own About box, shown over the main window.
    struct Case {
        const char* how;
        std::function<void()> start;
        const char* title;
    };
    const Case cases[] = {
        {"Ctrl+N", [&] { QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier); },
         "quelvar - Quelvar2"},
        {"File New", [&] { frame.action(ID_FILE_NEW)->trigger(); }, "quelvar - Quelvar3"},
    };
    // Counts the simulators, starting with the one made at start-up. In the first row it becomes 2
    // while the About box saw 1; in the second it becomes 3 while the box saw 2.
    int expected = 1;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        // The snapshots of the row before are dropped, so the size check below counts this row's
        // About boxes alone.
        seen.clear();
        ModalAnswers answers{look};
        each.start();
        ++expected;
        EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("CAboutDialog")});
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].frameVisible);
        EXPECT_EQ(seen[0].simulators, expected - 1);
        EXPECT_EQ(frame.childFrames().size(), expected);
        EXPECT_TRUE(frame.activeChild()->isMaximized());
        EXPECT_EQ(frame.windowTitle(), QString::fromLatin1(each.title));
        // Every new simulator starts from the defaults.
        EXPECT_EQ(frame.activeView()->state().m_nTargetX, 200);
        EXPECT_EQ(frame.activeView()->state().shotCount(), 0);
    }
}

// The images of one icon at the sizes it holds, largest first, premultiplied
// as a pixmap holds them.
QList<QImage> imagesOf(const QIcon& icon) {
    QList<QSize> sizes = icon.availableSizes();
    // The lists are compared index by index, so the order is fixed here and does not depend on the
    // order in which the icon reports its sizes.
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() > b.width(); });
    QList<QImage> images;
    for (const QSize& size : sizes) {
        // Images of different formats do not compare equal even where they look the same, so both
        // this function and embeddedImage convert to one format.
        images << icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return images;
}

// An image of an embedded file, premultiplied: `index` counts an icon file's
// images.
QImage embeddedImage(const QString& path, int index = 0) {
    QImageReader reader(path);
    // The result is not checked: a PNG is read at the default index 0, and an image that cannot be
    // read comes back null, which the test's isNull loop reports for its expected list.
    reader.jumpToImage(index);
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST_F(QuelvarAppTest, EveryWindowShowsTheProgramsIconAtEverySizeTheSimulatorsTheirOwn) {
    // Icon 128 as it is at 32 and 16; the theme's drawings at the other sizes.
    const QList<QImage> expected = {
        embeddedImage(":/icons/hicolor/256.png"), embeddedImage(":/icons/hicolor/128.png"),
        embeddedImage(":/icons/hicolor/64.png"),  embeddedImage(":/icons/hicolor/48.png"),
        embeddedImage(":/icons/128.ico", 0),      embeddedImage(":/icons/hicolor/24.png"),
        embeddedImage(":/icons/128.ico", 1)};
    // The expected images stand in the order imagesOf returns them, from 256 down to 16, which
    // puts the two taken from icon 128 at indexes 4 (32 pixels) and 6 (16 pixels).
    for (const QImage& image : expected) ASSERT_FALSE(image.isNull());
    ASSERT_EQ(expected[4].size(), QSize(32, 32));
    ASSERT_EQ(expected[6].size(), QSize(16, 16));
    // The theme's own 32 is another drawing: the window shows icon 128's.
    ASSERT_FALSE(embeddedImage(":/icons/hicolor/32.png") == expected[4]);

    // Filled while the About box is open, as its icon can be asked for only through the dialog
    // handed to the answer.
    QList<QImage> aboutIcon;
    {
        ModalAnswers answers{[&](QDialog& dialog) {
            aboutIcon = imagesOf(dialog.windowIcon());
            dialog.accept();
        }};
        m_app = std::make_unique<CQuelvarApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("CAboutDialog")});
    }
    // The desktop finds the installed entry and icon by this name.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("io.github.quelvar.Quelvar"));

    struct Case {
        const char* window;
        QList<QImage> images;
    };
    const Case cases[] = {
        {"the main window", imagesOf(mainFrame().windowIcon())},
        {"the program", imagesOf(QGuiApplication::windowIcon())},
        {"the About box, shown before the main window", aboutIcon},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.window);
        // The counts must agree as well: an additional size in the icon would shift the indexes,
        // and a missing one would make the loop read past the end.
        ASSERT_EQ(each.images.size(), expected.size());
        for (qsizetype index = 0; index < expected.size(); ++index) {
            SCOPED_TRACE(expected[index].width());
            EXPECT_TRUE(each.images[index] == expected[index]);
        }
    }
    // A simulator's window keeps icon 129, its two images only.
    ASSERT_EQ(mainFrame().childFrames().size(), 1);
    const QList<QImage> child = imagesOf(mainFrame().childFrames()[0]->windowIcon());
    EXPECT_TRUE(child == QList<QImage>({embeddedImage(":/icons/129.ico", 0),
                                        embeddedImage(":/icons/129.ico", 1)}));
}

TEST_F(QuelvarAppTest, OpeningAFileMakesAFreshSimulatorAndNeverReadsTheFile) {
    start();
    const QString path = scratchFile(QStringLiteral("range notes.txt"));
    const QByteArray content("whatever this holds, it is not read\n");
    writeFile(path, content);
    // The watch starts after the test has written the file, so the test's own writing is not among
    // the events.
    ReadWatch watch(path);
    ASSERT_TRUE(watch.valid());

    // A shot in the first simulator makes it differ from a new one, so the shot count of 0 checked
    // below can come only from a fresh simulator.
    activeView().OnFireShot();
    QString caption;
    // The answers are used in order: the file dialog gets the path, then the About box of the new
    // simulator is accepted.
    ModalAnswers answers{chooseFile(path, &caption), ModalAnswers::accept()};
    QTest::keyClick(&mainFrame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(answers.seen(),
              (QStringList{QStringLiteral("QFileDialog"), QStringLiteral("CAboutDialog")}));
    EXPECT_EQ(caption, QStringLiteral("Open"));

    ASSERT_EQ(mainFrame().childFrames().size(), 2);
    const CSimulatorState& state = activeView().state();
    EXPECT_EQ(state.shotCount(), 0);
    EXPECT_EQ(state.m_dRange, 100.0);
    EXPECT_EQ(state.m_nTargetX, 200);
    EXPECT_EQ(mainFrame().activeDocument()->title(), QStringLiteral("range notes.txt"));
    EXPECT_EQ(mainFrame().windowTitle(), QStringLiteral("quelvar - range notes.txt"));
    EXPECT_EQ(recentEntries().size(), 0) << "menu 129 has no recent file list";

    // The file was opened, never read, never changed.
    const uint32_t events = watch.events();
    // This check gives the next two their worth: it shows that the watch was working and that the
    // file was reached, so the absent bits mean something.
    EXPECT_TRUE(events & IN_OPEN);
    EXPECT_FALSE(events & IN_ACCESS);
    EXPECT_FALSE(events & IN_MODIFY);
    EXPECT_EQ(readFile(path), content);
}

TEST_F(QuelvarAppTest, AFileNamedAtStartOpensTheFirstSimulator) {
    const QString path = scratchFile(QStringLiteral("target.dat"));
    writeFile(path, "\x01\x02 binary");
    CCommandLineInfo info;
    info.m_fileName = path;
    start(info);
    ASSERT_EQ(mainFrame().childFrames().size(), 1);
    EXPECT_EQ(mainFrame().windowTitle(), QStringLiteral("quelvar - target.dat"));
    // The file list holds absolute paths, so the expected path is made absolute before comparing.
    EXPECT_EQ(m_app->recentFiles().files(), QStringList{QFileInfo(path).absoluteFilePath()});
}

TEST_F(QuelvarAppTest, AFileNamedInAnyBytesOpensAndOnlyNamesHeldWithoutLossAreListed) {
    struct Case {
        const char* what;
        QByteArray name;  // under the scratch folder
        QString title;
        bool listed;
    };
    const Case cases[] = {
        {"UTF-8", "caf\xc3\xa9.txt", QStringLiteral("quelvar - caf\u00e9.txt"), true},
        // Latin-1's e acute is no UTF-8: the title shows a replacement
        // character, and the list, which holds names as Qt decodes them,
        // leaves the file out rather than list a name that is not its own.
        {"no UTF-8", "caf\xe9.txt", QStringLiteral("quelvar - caf\ufffd.txt"), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The path is put together as bytes, because a QString could not carry the lone byte E9
        // through and back: decoding turns it into U+FFFD, which encodes to other bytes.
        const QByteArray path = QFile::encodeName(m_scratch.path()) + "/" + each.name;
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        ::close(file);
        CCommandLineInfo info;
        // The raw bytes go through the command-line parser with the program's name first, so this
        // covers the way a name takes from the command line to the window title.
        ASSERT_TRUE(ParseCommandLine(QList<QByteArray>{"quelvar", path}, info, nullptr));
        start(info);
        ASSERT_EQ(mainFrame().childFrames().size(), 1);
        EXPECT_EQ(mainFrame().windowTitle(), each.title);
        const QStringList listed = m_app->recentFiles().files();
        // In the second row the decoded name holds U+FFFD, so this looks for the very entry the
        // list should have left out.
        EXPECT_EQ(listed.contains(QFile::decodeName(path)), each.listed);
        // Looks at every listed name for the replacement character, so a lossy name entered in
        // some other form, such as another path to it, is caught too.
        EXPECT_EQ(listed.filter(QStringLiteral("\ufffd")), QStringList{});
        m_app.reset();
        // QTemporaryDir removes by decoded names, which name other files.
        ::unlink(path.constData());
    }
}

TEST_F(QuelvarAppTest, AFileThatCannotBeOpenedEndsStartUpWithTheReason) {
    QDir(m_scratch.path()).mkdir(QStringLiteral("a folder"));
    // Opening a pipe for reading normally blocks until a writer appears, and this one has no
    // writer, so a start-up that opened it in the plain way would hang here and not merely fail.
    ASSERT_TRUE(makeFifo(scratchFile(QStringLiteral("a pipe"))));
    struct Case {
        const char* what;
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", scratchFile(QStringLiteral("no such file.txt")), "No such file"},
        {"a folder", scratchFile(QStringLiteral("a folder")), "not a regular file"},
        {"a named pipe", scratchFile(QStringLiteral("a pipe")), "not a regular file"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // No answers: an About box (or any dialog) would fail the test.
        ModalAnswers none;
        m_app = std::make_unique<CQuelvarApp>();
        CCommandLineInfo info;
        info.m_fileName = each.path;
        EXPECT_FALSE(m_app->InitInstance(info));
        EXPECT_TRUE(none.seen().isEmpty());
        EXPECT_EQ(m_app->mainFrame(), nullptr);
        EXPECT_FALSE(anyVisibleWindow());
        const QString error = m_app->startupError();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(each.path))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(each.reason), Qt::CaseInsensitive))
            << error.toStdString();
        // A file that could not be opened must not enter the recent list either, or the next start
        // would offer it.
        EXPECT_TRUE(m_app->recentFiles().files().isEmpty());
    }
}

TEST_F(QuelvarAppTest, TheRecentFileListSurvivesARestart) {
    start();
    QStringList paths;
    // Five files are one more than the list keeps, so the first must drop out and file2.txt to
    // file5.txt remain.
    for (int index = 1; index <= 5; ++index) {
        paths << scratchFile(QStringLiteral("file%1.txt").arg(index));
        writeFile(paths.last(), "x");
        // Opening a document shows the About box once, so every file takes one answer, made anew
        // in each turn of the loop.
        ModalAnswers answers{ModalAnswers::accept()};
        ASSERT_NE(m_app->openDocumentFile(paths.last(), nullptr), nullptr);
    }

    // Restart: a new application reads the list from the settings.
    m_app.reset();
    start();
    // The recent file list belongs to the menu shown when no simulator is open, so the one made by
    // start() has to go before the entries can be read.
    mainFrame().mdiArea()->closeAllSubWindows();
    // The closing may need turns of the event loop to finish, so the menu is waited for and not
    // checked at once.
    EXPECT_EVENTUALLY(mainFrame().menuId() == IDR_MAINFRAME);
    EXPECT_EQ(m_app->recentFiles().size(), 4);
    // The newest first, four kept, numbered for the menu.
    const QStringList entries = recentEntries();
    ASSERT_EQ(entries.size(), 4);
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(entries[index].toStdString());
        // At index 0 the entry must read "&1 " and end in file5.txt; at index 3 it must read "&4 "
        // and end in file2.txt. The ampersand makes the digit the entry's access key.
        EXPECT_TRUE(entries[index].startsWith(QStringLiteral("&%1 ").arg(index + 1)));
        EXPECT_TRUE(entries[index].endsWith(QStringLiteral("file%1.txt").arg(5 - index)));
    }

    // Choosing an entry opens that file in a new simulator and moves it up.
    ModalAnswers answers{ModalAnswers::accept()};
    // The offset 2 is the third entry. With file5, file4, file3 and file2 in the list, that is
    // file3.txt, which is paths[2] because paths counts from 0.
    trigger(ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(mainFrame().windowTitle(), QStringLiteral("quelvar - file3.txt"));
    EXPECT_EQ(m_app->recentFiles().files().first(), QFileInfo(paths[2]).absoluteFilePath());
}

TEST_F(QuelvarAppTest, ARecentFileThatIsGoneLeavesTheListWithAMessage) {
    const QString kept = scratchFile(QStringLiteral("kept.txt"));
    const QString gone = scratchFile(QStringLiteral("gone.txt"));
    writeFile(kept, "k");
    writeFile(gone, "g");
    start();
    {
        ModalAnswers answers{ModalAnswers::accept(), ModalAnswers::accept()};
        // The order matters: gone.txt is opened last and so becomes the first entry, the one
        // triggered below.
        m_app->openDocumentFile(kept, nullptr);
        m_app->openDocumentFile(gone, nullptr);
    }
    ASSERT_TRUE(QFile::remove(gone));
    // Closing the simulators brings back the menu with the recent files, and it makes the later
    // check meaningful: any child frame found then was opened by the failed attempt.
    mainFrame().mdiArea()->closeAllSubWindows();
    EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());

    QString message;
    ModalAnswers answers{[&](QDialog& dialog) {
        message = static_cast<QMessageBox&>(dialog).text();
        dialog.accept();
    }};
    // The dialog runs inside this call, so the answer and the string it fills have to exist before
    // it.
    trigger(ID_FILE_MRU_FILE1);  // gone.txt, the newest
    EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("QMessageBox")});
    EXPECT_TRUE(message.contains(QStringLiteral("gone.txt"))) << message.toStdString();
    EXPECT_TRUE(mainFrame().childFrames().isEmpty());
    EXPECT_EQ(m_app->recentFiles().files(), QStringList{QFileInfo(kept).absoluteFilePath()});
}

TEST_F(QuelvarAppTest, ANamedPipeIsRefusedWithAMessageNotOpened) {
    // Chosen in File Open, or a recent file that has become a named pipe
    // since: either way a message names it and no simulator opens.
    const QString kept = scratchFile(QStringLiteral("kept.txt"));
    writeFile(kept, "k");
    struct Case {
        const char* what;
        const char* name;
        bool recent;
    };
    const Case cases[] = {{"File Open", "chosen pipe", false},
                          {"a recent file", "recent pipe", true}};
    start();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QString pipe = scratchFile(QString::fromLatin1(each.name));
        // Only this row needs a history: the file must first be opened as a regular file to get
        // into the list, and last so that it is the first entry.
        if (each.recent) {
            // A file opened earlier, replaced by a pipe of the same name.
            writeFile(pipe, "was a file");
            ModalAnswers answers{ModalAnswers::accept(), ModalAnswers::accept()};
            ASSERT_NE(m_app->openDocumentFile(kept, nullptr), nullptr);
            ASSERT_NE(m_app->openDocumentFile(pipe, nullptr), nullptr);
            // A pipe cannot be made under a name that is taken, so the regular file is removed
            // first; the list still holds its path.
            ASSERT_TRUE(QFile::remove(pipe));
        }
        ASSERT_TRUE(makeFifo(pipe));
        mainFrame().mdiArea()->closeAllSubWindows();
        EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());
        // Refreshes the menu entries after the files were opened and the simulators closed, so
        // that the first entry stands for the newest file when it is triggered.
        mainFrame().updateCommands();

        QString message;
        const ModalAnswers::Answer readMessage = [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            message = box->text();
            dialog.accept();
        };
        // Starts empty and is filled by row: the recent entry leads straight to the message, while
        // File Open shows the file dialog before it.
        ModalAnswers answers;
        if (each.recent) {
            answers.add(readMessage);
            trigger(ID_FILE_MRU_FILE1);  // the pipe, the newest
        } else {
            answers.add(chooseFile(pipe));
            answers.add(readMessage);
            trigger(ID_FILE_OPEN);
        }
        // Every answer must have been used, so the message did appear. An About box would have
        // been one dialog more than there are answers.
        EXPECT_EQ(answers.remaining(), 0);
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(pipe))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("not a regular file")))
            << message.toStdString();
        EXPECT_TRUE(mainFrame().childFrames().isEmpty());
        EXPECT_FALSE(m_app->recentFiles().files().contains(QFileInfo(pipe).absoluteFilePath()));
    }
    // Holds after both rows: kept.txt entered the list in the second, the chosen pipe never got
    // in, and the recent one was taken out.
    EXPECT_EQ(m_app->recentFiles().files(), QStringList{QFileInfo(kept).absoluteFilePath()});
}

// The warnings Qt prints while a block runs, about printers only.
class PrinterWarnings {
public:
    // Qt has one message handler for the whole process and returns the one it replaces, which the
    // destructor puts back. While this object lives, messages are not passed on to the earlier
    // handler.
    PrinterWarnings() { m_previous = qInstallMessageHandler(&PrinterWarnings::collect); }
    ~PrinterWarnings() { qInstallMessageHandler(m_previous); }
    // A copy would put the earlier handler back when it ended, while the first object was still
    // meant to be collecting.
    PrinterWarnings(const PrinterWarnings&) = delete;
    PrinterWarnings& operator=(const PrinterWarnings&) = delete;
    // The list is static because Qt takes a plain function as handler, which has no object to
    // store into. It therefore outlives the object, and whoever starts a new block must clear it.
    static QStringList& seen() {
        static QStringList seen;
        return seen;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message.contains(QLatin1String("printer"), Qt::CaseInsensitive)) {
            seen() << message;
        }
    }
    QtMessageHandler m_previous = nullptr;
};

TEST_F(QuelvarAppTest, PrintSetupChoosesThePrinterAndKeepsTheChoiceOnlyOnOK) {
    start();
    // One printer for the whole run: each row opens Print Setup, finds what
    // the run before left, types a number of copies as the user would and
    // answers; Cancel leaves the printer as it was.
    struct Case {
        const char* name;
        bool withSimulator;
        int typed;
        bool ok;
        int kept;  // the copies afterwards
    };
    const Case cases[] = {
        {"cancelled", true, 3, false, 1},
        {"OK", true, 2, true, 2},
        {"cancelled, no simulator open", false, 5, false, 2},
    };
    // Both carry over between rows: the printer the row before used, and the copies the next
    // dialog should open on. The copies go 1, then 1 after the cancelled 3, 2 after OK, and 2
    // after the cancelled 5.
    QPrinter* kept = nullptr;
    int before = 1;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        if (!each.withSimulator) {
            mainFrame().mdiArea()->closeAllSubWindows();
            EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());
            mainFrame().updateCommands();
        }
        QString title;
        int shown = -1;
        QPrinter* printer = nullptr;
        // Kept apart from the answer that is registered, because a failed ASSERT returns from this
        // lambda only; the wrapper below then still has the chance to close the dialog.
        const auto answer = [&](QDialog& dialog) {
            auto* setup = qobject_cast<QPrintDialog*>(&dialog);
            ASSERT_NE(setup, nullptr);
            title = dialog.windowTitle();
            // The dialog's printer is noted here so that it can be compared with the application's
            // after the dialog has closed.
            printer = setup->printer();
            // The printers to choose from, with their properties.
            auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            EXPECT_TRUE(printers->isVisible());
            auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
            ASSERT_NE(properties, nullptr);
            EXPECT_TRUE(properties->isVisible());
            // The controls are found by the object names Qt gives them inside its own dialog, so a
            // Qt that names them otherwise fails the ASSERT and does not skip the check.
            auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
            ASSERT_NE(copies, nullptr);
            shown = copies->value();
            copies->setFocus();
            // The old number is selected so that typing replaces it; otherwise typing 3 beside the
            // 1 already there would give 13 or 31.
            copies->selectAll();
            QTest::keyClicks(copies, QString::number(each.typed));
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QPushButton* button =
                buttons->button(each.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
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
        // The list is shared by all rows, so what an earlier row collected is dropped before the
        // dialog opens.
        PrinterWarnings::seen().clear();
        trigger(ID_FILE_PRINT_SETUP);
        EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("QPrintDialog")});
        EXPECT_EQ(title, QStringLiteral("Print Setup"));
        EXPECT_EQ(PrinterWarnings::seen(), QStringList());
        // Still null if the answer stopped before reaching the printer; the lines below use it, so
        // the test ends here in that case.
        ASSERT_NE(printer, nullptr);
        // The printer is the application's, kept for whatever prints.
        EXPECT_EQ(printer, m_app->printer());
        if (kept != nullptr) {
            EXPECT_EQ(printer, kept);
        }
        // The dialog opens on what the last OK chose.
        EXPECT_EQ(shown, before);
        kept = printer;
        EXPECT_EQ(printer->copyCount(), each.kept);
        // Taken from the printer itself, so the next row compares the dialog with what was really
        // kept.
        before = printer->copyCount();
    }
}

TEST_F(QuelvarAppTest, PrintSetupOffersNothingOfPrintingItself) {
    start();
    // All of these are copied out while the dialog is open and checked after it has been answered,
    // when its controls can no longer be asked.
    QAbstractPrintDialog::PrintDialogOptions options;
    QStringList shownThere;
    QStringList printerNames;
    bool copiesShown = false;
    ModalAnswers answers{[&](QDialog& dialog) {
        auto* setup = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(setup, nullptr);
        options = setup->options();
        // All of it in view: the dialog opens with its options folded away.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text().startsWith(QLatin1String("&Options"))) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        // Qt's own controls for the print range, the pages, the current
        // page, the selection and collating.
        for (const char* name :
             {"gbPrintRange", "printAll", "printRange", "pagesRadioButton", "pagesLineEdit",
              "printCurrentPage", "printSelection", "pageSetCombo", "collate"}) {
            auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
            // A control that is missing would pass as not shown, so its presence is required
            // first; a renamed control then fails here and does not silently empty the check.
            EXPECT_NE(control, nullptr) << name;
            if (control != nullptr && control->isVisible()) {
                shownThere << QString::fromLatin1(name);
            }
        }
        if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"))) {
            for (int index = 0; index < printers->count(); ++index) {
                printerNames << printers->itemText(index);
            }
        }
        auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
        copiesShown = copies != nullptr && copies->isVisible();
        dialog.reject();
    }};
    trigger(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(answers.remaining(), 0);
    // The options are checked as well as the controls, as a control may be hidden for other
    // reasons while its option is still set.
    for (const QAbstractPrintDialog::PrintDialogOption option :
         {QAbstractPrintDialog::PrintToFile, QAbstractPrintDialog::PrintSelection,
          QAbstractPrintDialog::PrintPageRange, QAbstractPrintDialog::PrintCollateCopies,
          QAbstractPrintDialog::PrintCurrentPage}) {
        EXPECT_FALSE(options.testFlag(option)) << "option " << option;
    }
    EXPECT_EQ(shownThere, QStringList());
    // No printing to a file among the printers.
    for (const QString& name : printerNames) {
        EXPECT_FALSE(name.contains(QLatin1String("File"), Qt::CaseInsensitive))
            << name.toStdString();
    }
    // What Qt always shows stays.
    EXPECT_TRUE(copiesShown);
}

TEST_F(QuelvarAppTest, ExitClosesEverythingWithoutAsking) {
    start();
    newSimulator();
    // A shot fired gives the simulator something that closing discards, so a question about
    // unsaved work would have its occasion.
    activeView().OnFireShot();
    // Holds no answers, so a dialog raised by Exit would be recorded and make the last check fail.
    ModalAnswers none;
    trigger(ID_APP_EXIT);
    EXPECT_EVENTUALLY(!mainFrame().isVisible());
    EXPECT_EVENTUALLY(mainFrame().childFrames().isEmpty());
    EXPECT_TRUE(none.seen().isEmpty());
}

// ---------------------------------------------------------------------------
// The training history's commands: Export History... and Clear History...

class HistoryCommandsTest : public HistoryAppTest {
protected:
    // Three shots, the last in the drill with an estimate of 437 m.
    void fireThree() {
        // The order makes the third shot the odd one: the estimate is set after the drill command
        // and before firing, and the drill command is given again afterwards, so the first two
        // shots carry no estimate.
        fire();
        trigger(ID_FIRE_NEWSITUATION);
        fire();
        trigger(ID_TRAINING_DRILL);
        activeView().setEstimateText(QStringLiteral("437"));
        fire();
        trigger(ID_TRAINING_DRILL);
    }
    qint64 shotsKept() { return history().history()->shots().shots.size(); }
};

TEST_F(HistoryCommandsTest, ExportWritesEveryShotAsCsvThatReadsBack) {
    startWithHistory();
    fireThree();
    const QString path = scratchFile(QStringLiteral("my shots"));  // the suffix is added
    QString caption;
    {
        ModalAnswers answers{chooseFile(path, &caption)};
        trigger(ID_TRAINING_EXPORT);
        EXPECT_EQ(answers.remaining(), 0);
        EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("QFileDialog")});
    }
    EXPECT_EQ(caption, QStringLiteral("Export History"));
    const QString written = path + QStringLiteral(".csv");
    const std::vector<std::vector<std::string>> rows =
        quelvartest::readCsv(readFile(written).toStdString());
    // One header row and three shots make four rows.
    ASSERT_EQ(rows.size(), 4u);
    // The width and the three headings pin down the columns, so the bare indexes used below are
    // known to mean what the checks take them for.
    ASSERT_EQ(rows[0].size(), 33u);
    EXPECT_EQ(rows[0][0], "Time");
    EXPECT_EQ(rows[0][14], "Result");
    EXPECT_EQ(rows[0][17], "Estimate (m)");
    const history::ShotList kept = history().history()->shots();
    ASSERT_EQ(kept.shots.size(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const history::ShotRecord& shot = kept.shots[index];
        // Row 0 is the header, so the shot at index 0 is in row 1. The rows must come in the same
        // order as the kept list.
        const std::vector<std::string>& row = rows[index + 1];
        ASSERT_EQ(row.size(), 33u);
        EXPECT_EQ(row[1], std::to_string(shot.session));
        EXPECT_EQ(row[2], "1");
        // Compared for exact equality, so the file must hold enough digits for the number to read
        // back unchanged.
        EXPECT_EQ(std::stod(row[3]), shot.fired.range);
        // The situations are drawn, so a shot may also have hit the hostage.
        EXPECT_EQ(row[14],
                  shot.fired.hostageHit ? "hostage hit" : (shot.fired.hit ? "hit" : "miss"));
        EXPECT_EQ(row[17], index == 2 ? "437" : "");
        // The text is read back with its milliseconds and compared as a count since the epoch, so
        // a time cut to whole seconds, or moved by a time zone, would not match.
        EXPECT_EQ(QDateTime::fromString(QString::fromStdString(row[0]), Qt::ISODateWithMs)
                      .toMSecsSinceEpoch(),
                  shot.time.time_since_epoch().count());
    }
    EXPECT_EQ(mainFrame().messageText(), QStringLiteral("3 shots exported to %1.").arg(written));
}

// The status bar counts the shots written and the damaged rows left out,
// one of each in the singular, none of the rows not at all.
TEST_F(HistoryCommandsTest, TheExportsMessageCountsItsShotsAndTheRowsLeftOut) {
    struct Case {
        int shots;
        int damaged;
        const char* said;  // after "N shot(s) exported to FILE."
    };
    const Case cases[] = {
        {0, 0, "0 shots exported to %1."},
        {1, 1, "1 shot exported to %1. 1 damaged row was left out."},
        {2, 2, "2 shots exported to %1. 2 damaged rows were left out."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.said);
        // Every row gets its own database and export, such as 2-2.sqlite and 2-2.csv, so no shots
        // are left over from the row before.
        const QString name = QStringLiteral("%1-%2").arg(each.shots).arg(each.damaged);
        m_historyPath = scratchFile(name + QStringLiteral(".sqlite"));
        // Set before startWithHistory() below, so that the application started for this row finds
        // this row's database.
        qputenv(history::kPathVariable, QFile::encodeName(m_historyPath));
        {
            // The block ends the History object before the rows are altered directly and before
            // the application opens the same file.
            const auto made = history::History::open(m_historyPath);
            ASSERT_TRUE(made->isReady()) << made->reason().toStdString();
            // Stores the good and the damaged shots alike. For the last row that is four, of which
            // the statement below spoils the last two.
            for (int n = 1; n <= each.shots + each.damaged; ++n) {
                ASSERT_TRUE(made->recordShot(quelvartest::madeShot(n, quelvartest::timeOf(n))));
            }
        }
        // Counts on shot n being stored with the time n: with 2 good shots, those at times 3 and 4
        // are changed. The value 'square' is what makes a row count as damaged.
        quelvartest::RawDatabase(m_historyPath)
            .exec(QStringLiteral("UPDATE shots SET picture = 'square' WHERE time > %1")
                      .arg(each.shots));
        startWithHistory();
        const QString path = scratchFile(name + QStringLiteral(".csv"));
        {
            ModalAnswers answers{chooseFile(path)};
            trigger(ID_TRAINING_EXPORT);
            EXPECT_EQ(answers.remaining(), 0);
        }
        // The header and the good shots alone: in the last row 4 shots are stored and 3 lines are
        // written. With no shots at all the file still has its header.
        EXPECT_EQ(quelvartest::readCsv(readFile(path).toStdString()).size(),
                  static_cast<std::size_t>(1 + each.shots));
        EXPECT_EQ(mainFrame().messageText(), QString::fromLatin1(each.said).arg(path));
        // The application is ended before the next row points the environment at another database.
        m_app.reset();
    }
}

TEST_F(HistoryCommandsTest, AnExportThatFailsSaysWhyAndLeavesNothing) {
    startWithHistory();
    fireThree();
    writeFile(scratchFile(QStringLiteral("plain-file")), "not a folder");
    writeFile(scratchFile(QStringLiteral("old.csv")), "the export of last week\r\n");
    const auto entriesNow = [this] {
        return QDir(m_scratch.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    };
    // Taken after the shots and the two planted files, so that any later difference, such as a
    // partly written file left behind, comes from an export.
    const QStringList before = entriesNow();

    // Into a folder that is a regular file.
    const QString through = scratchFile(QStringLiteral("plain-file/shots.csv"));
    QString message;
    {
        ModalAnswers answers{chooseFile(through), quelvartest::captureMessage(message)};
        trigger(ID_TRAINING_EXPORT);
        EXPECT_EQ(answers.remaining(), 0);
    }
    // The reason after the colon is left open; what is fixed is that the message names the chosen
    // path in full.
    EXPECT_TRUE(message.startsWith(QStringLiteral("The history could not be exported to ") +
                                   through + QStringLiteral(": ")))
        << message.toStdString();
    EXPECT_EQ(readFile(scratchFile(QStringLiteral("plain-file"))), "not a folder");

    // Over an older export: asked first, and No keeps it as it was.
    const QString old = scratchFile(QStringLiteral("old.csv"));
    {
        // The second answer is the question about replacing the file. It checks the box's object
        // name first, so that No is not clicked in some other message.
        ModalAnswers answers{chooseFile(old), [](QDialog& dialog) {
                                 auto* box = qobject_cast<QMessageBox*>(&dialog);
                                 ASSERT_NE(box, nullptr);
                                 EXPECT_EQ(box->objectName(), QStringLiteral("ConfirmReplace"));
                                 box->button(QMessageBox::No)->click();
                             }};
        trigger(ID_TRAINING_EXPORT);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(readFile(old), "the export of last week\r\n");
    // Cancelled: nothing asked, nothing written.
    {
        // A single answer, for the file dialog: a question after cancelling would find none left.
        ModalAnswers answers{ModalAnswers::reject()};
        trigger(ID_TRAINING_EXPORT);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(entriesNow(), before);

    // Yes replaces it with the whole export.
    {
        ModalAnswers answers{
            chooseFile(old), [](QDialog& dialog) {
                qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
            }};
        trigger(ID_TRAINING_EXPORT);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(quelvartest::readCsv(readFile(old).toStdString()).size(), 4u);
    // The same names as before: the old file was replaced under its own name, with nothing added
    // beside it.
    EXPECT_EQ(entriesNow(), before);
}

TEST_F(HistoryCommandsTest, ClearAsksFirstAndOnlyYesEmptiesTheHistory) {
    startWithHistory();
    fireThree();
    ASSERT_EQ(shotsKept(), 3);
    struct Case {
        const char* how;
        ModalAnswers::Answer answer;
        bool cleared;
    };
    // Builds an answer that checks the whole question before clicking, so both the No row and the
    // Yes row verify its name, text and default button.
    const auto click = [](QMessageBox::StandardButton which) {
        return [which](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), QStringLiteral("ConfirmClear"));
            // No is the default, so pressing Enter without reading does not delete the history.
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            // One shooter: no question whose; every shot goes, and how many.
            EXPECT_TRUE(box->text().startsWith(
                QStringLiteral("Delete every shot and course run kept in the training history: "
                               "3 shots and no course runs?")))
                << box->text().toStdString();
            box->button(which)->click();
        };
    };
    // Yes has to come last: the rows before it expect the three shots to remain, and the question
    // it answers still speaks of 3 shots.
    const Case cases[] = {
        {"No", click(QMessageBox::No), false},
        {"Escape", [](QDialog& dialog) { quelvartest::pressEscape(dialog); }, false},
        {"the close box", [](QDialog& dialog) { dialog.close(); }, false},
        {"Yes", click(QMessageBox::Yes), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ModalAnswers answers{c.answer};
        trigger(ID_TRAINING_CLEAR);
        EXPECT_EQ(answers.remaining(), 0);
        // Counted after every row, so a refusal that deleted anything would show at once and not
        // only at the end.
        EXPECT_EQ(shotsKept(), c.cleared ? 0 : 3);
    }
    EXPECT_EQ(mainFrame().messageText(), QStringLiteral("The training history was cleared."));
    // The run goes on writing to it.
    fire();
    // One and not four: the new shot is kept in the emptied history, and none of the earlier ones
    // has come back.
    EXPECT_EQ(shotsKept(), 1);
}

}  // namespace
