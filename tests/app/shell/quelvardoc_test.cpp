// The document: it holds nothing, so saving writes an empty file; and a file
// the user opened is never written over unasked.
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "tests/app/apptest.h"

namespace {

using quelvartest::AppTest;
using quelvartest::makeFifo;
using quelvartest::ModalAnswers;
using quelvartest::readFile;
using quelvartest::writeFile;

// The Save As dialog answered with `path` (or cancelled when it is empty);
// `asked` records that it came and in which mode.
ModalAnswers::Answer saveAs(const QString& path, int* asked = nullptr) {
    return [path, asked](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Save As"));
        if (asked != nullptr) {
            ++*asked;
        }
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        files->selectFile(path);
        dialog.accept();
    };
}

// The replace question answered with Yes or No; `text` gets its wording.
ModalAnswers::Answer replace(bool yes, QString* text = nullptr) {
    return [yes, text](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        if (text != nullptr) {
            *text = box->text();
        }
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    };
}

class QuelvarDocTest : public AppTest {
protected:
    void saveWithCtrlS() {
        activate();
        QTest::keyClick(&mainFrame(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    CQuelvarDoc& activeDocument() { return *mainFrame().activeDocument(); }

    // A simulator opened on a file of the user's, with content.
    QString openUsersFile() {
        const QString path = scratchFile(QStringLiteral("my notes.txt"));
        writeFile(path, kContent);
        ModalAnswers answers{ModalAnswers::accept()};
        EXPECT_NE(m_app->openDocumentFile(path, nullptr), nullptr);
        return path;
    }

    const QByteArray kContent{"Range card: 300 m hold 2 dots, 600 m hold 6 dots.\n"};
};

TEST_F(QuelvarDocTest, SavingANewDocumentAsksForANameAndWritesAnEmptyFile) {
    start();
    const QString path = scratchFile(QStringLiteral("session.qvr"));
    int asked = 0;
    {
        ModalAnswers answers{saveAs(path, &asked)};
        saveWithCtrlS();
    }
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(activeDocument().title(), QStringLiteral("session.qvr"));
    EXPECT_EQ(mainFrame().windowTitle(), QStringLiteral("quelvar - session.qvr"));
    EXPECT_EQ(m_app->recentFiles().files(), QStringList{QFileInfo(path).absoluteFilePath()});

    // The file is this program's own now: saving again writes it at once.
    ModalAnswers none;
    saveWithCtrlS();
    EXPECT_TRUE(none.seen().isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(QuelvarDocTest, CancellingSaveAsWritesNothing) {
    start();
    ModalAnswers answers{saveAs(QString())};
    saveWithCtrlS();
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_TRUE(activeDocument().pathName().isEmpty());
    EXPECT_EQ(activeDocument().title(), QStringLiteral("Quelvar1"));
}

TEST_F(QuelvarDocTest, SavingAnOpenedFileNeverDestroysItUnasked) {
    struct Case {
        const char* what;
        QString chosen;      // answer to Save As; empty cancels
        bool replaceAnswer;  // answer to the replace question, if asked
        bool replaceAsked;
        bool openedFileKept;
        QString writtenTo;  // the file that ends up empty, if any
    };
    const QString other = scratchFile(QStringLiteral("copy.qvr"));
    const QString mine = scratchFile(QStringLiteral("my notes.txt"));
    const Case cases[] = {
        {"cancelled", QString(), false, false, true, QString()},
        {"another name", other, false, false, true, other},
        {"the same file, not replaced", mine, false, true, true, QString()},
        {"the same file, replaced", mine, true, true, false, mine},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        QFile::remove(other);
        start();
        const QString path = openUsersFile();
        ASSERT_EQ(path, mine);
        ASSERT_TRUE(activeDocument().cameFromExistingFile());

        int asked = 0;
        QString question;
        ModalAnswers answers{saveAs(each.chosen, &asked)};
        if (each.replaceAsked) {
            answers.add(replace(each.replaceAnswer, &question));
        }
        saveWithCtrlS();
        EXPECT_EQ(asked, 1) << "Save asks for a name";
        EXPECT_EQ(answers.remaining(), 0);
        if (each.replaceAsked) {
            EXPECT_TRUE(question.contains(QStringLiteral("my notes.txt")))
                << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("replace"))) << question.toStdString();
        }
        EXPECT_EQ(readFile(mine) == kContent, each.openedFileKept);
        if (!each.writtenTo.isEmpty()) {
            EXPECT_EQ(QFileInfo(each.writtenTo).size(), 0);
            EXPECT_EQ(activeDocument().pathName(), QFileInfo(each.writtenTo).absoluteFilePath());
            EXPECT_FALSE(activeDocument().cameFromExistingFile());
        } else {
            EXPECT_TRUE(activeDocument().cameFromExistingFile());
        }
    }
}

TEST_F(QuelvarDocTest, SavingOverAnyExistingFileNeedsAYes) {
    start();
    const QString existing = scratchFile(QStringLiteral("existing.txt"));
    writeFile(existing, "keep me");
    {
        ModalAnswers answers{saveAs(existing), replace(false)};
        saveWithCtrlS();
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(readFile(existing), QByteArray("keep me"));
    EXPECT_EQ(activeDocument().title(), QStringLiteral("Quelvar1"));
    {
        ModalAnswers answers{saveAs(existing), replace(true)};
        saveWithCtrlS();
    }
    EXPECT_EQ(QFileInfo(existing).size(), 0);
}

// Opens a named pipe for reading if nobody has said done() within a few
// seconds, so a save that waits for a reader comes back and the test fails
// instead of hanging; released() tells whether it had to.
class PipeReleaser {
public:
    explicit PipeReleaser(const QString& pipe)
        : m_pipe(QFile::encodeName(pipe)), m_thread([this] { watch(); }) {}
    ~PipeReleaser() { done(); }
    PipeReleaser(const PipeReleaser&) = delete;
    PipeReleaser& operator=(const PipeReleaser&) = delete;
    void done() {
        m_done = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    bool released() const { return m_released; }

private:
    void watch() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!m_done && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!m_done) {
            m_released = true;
            const int reader = ::open(m_pipe.constData(), O_RDONLY | O_NONBLOCK);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::close(reader);
        }
    }
    QByteArray m_pipe;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

TEST_F(QuelvarDocTest, SavingOntoAnythingButARegularFileIsRefusedAtOnce) {
    const QString lonePipe = scratchFile(QStringLiteral("lone pipe"));
    const QString readPipe = scratchFile(QStringLiteral("read pipe"));
    ASSERT_TRUE(makeFifo(lonePipe));
    ASSERT_TRUE(makeFifo(readPipe));
    // A reader holds this one open: opening it for writing would succeed.
    const int reader = ::open(QFile::encodeName(readPipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Case {
        const char* what;
        QString path;
        const char* refusal;  // the box's words for it
    };
    const Case cases[] = {
        {"a named pipe nobody reads", lonePipe, "it is a named pipe"},
        {"a named pipe with a reader", readPipe, "it is a named pipe"},
        {"a device that takes no data", QStringLiteral("/dev/full"), "it is a device"},
        {"a device that takes any", QStringLiteral("/dev/null"), "it is a device"},
        // A folder cannot be chosen here: the dialog opens it instead.
    };
    start();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Every message box is recorded; a question to replace the file is
        // answered Yes, so nothing but the refusal itself stops the save.
        QStringList boxes;
        QString message;
        const ModalAnswers::Answer record = [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            boxes << box->objectName();
            if (box->button(QMessageBox::Yes) != nullptr) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
            message = box->text();
            dialog.reject();
        };
        ModalAnswers answers{saveAs(each.path), record, record};
        PipeReleaser releaser(lonePipe);
        saveWithCtrlS();
        releaser.done();
        EXPECT_FALSE(releaser.released()) << "the save waited for a reader";
        // The refusal comes before any question about replacing the file.
        EXPECT_EQ(boxes, QStringList{QStringLiteral("SaveFailed")});
        EXPECT_EQ(message,
                  QStringLiteral("Cannot save %1: %2.")
                      .arg(QDir::toNativeSeparators(each.path), QLatin1String(each.refusal)));
        EXPECT_EQ(activeDocument().title(), QStringLiteral("Quelvar1"));
        EXPECT_TRUE(activeDocument().pathName().isEmpty());
        EXPECT_TRUE(m_app->recentFiles().files().isEmpty());
    }
    ::close(reader);
}

TEST_F(QuelvarDocTest, TheFileCheckOpensWithoutReading) {
    QDir(m_scratch.path()).mkdir(QStringLiteral("folder"));
    const QString file = scratchFile(QStringLiteral("present.txt"));
    writeFile(file, "x");
    const QString link = scratchFile(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString pipe = scratchFile(QStringLiteral("pipe"));
    ASSERT_TRUE(makeFifo(pipe));
    struct Case {
        const char* what;
        QString path;
        bool opens;
        const char* reason;  // part of the error when it does not
    };
    const Case cases[] = {
        {"a file", file, true, ""},
        {"a link to a file", link, true, ""},
        {"a missing file", scratchFile(QStringLiteral("absent.txt")), false, "No such file"},
        {"a folder", scratchFile(QStringLiteral("folder")), false, "not a regular file"},
        // Opening it would wait for a writer for ever.
        {"a named pipe", pipe, false, "not a regular file"},
        {"a device", QStringLiteral("/dev/null"), false, "not a regular file"},
        {"no name", QString(), false, "no file name"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        QString error;
        EXPECT_EQ(CQuelvarDoc::canOpen(each.path, &error), each.opens);
        EXPECT_EQ(error.isEmpty(), each.opens) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(each.reason), Qt::CaseInsensitive))
            << error.toStdString();
    }
}

TEST_F(QuelvarDocTest, WritingWhereNoFileCanBeReportsWhy) {
    QDir(m_scratch.path()).mkdir(QStringLiteral("folder"));
    const QString pipe = scratchFile(QStringLiteral("pipe"));
    ASSERT_TRUE(makeFifo(pipe));
    struct Case {
        const char* what;
        QString path;
        const char* reason;  // part of the error; empty: any reason
    };
    const Case cases[] = {
        {"a folder", scratchFile(QStringLiteral("folder")), "it is a folder"},
        // Nobody reads it: opening it for writing would wait for ever.
        {"a named pipe", pipe, "it is a named pipe"},
        {"a device", QStringLiteral("/dev/full"), "it is a device"},
        {"a missing folder", scratchFile(QStringLiteral("no folder/file")), ""},
        {"no name", QString(), "no file name"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        CQuelvarDoc document;
        QString error;
        EXPECT_FALSE(document.saveDocument(each.path, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(each.reason))) << error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(scratchFile(QStringLiteral("folder"))).isDir());
    EXPECT_FALSE(QFileInfo(pipe).isFile());
}

}  // namespace
