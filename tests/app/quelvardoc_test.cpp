// The document: it holds nothing, so saving writes an empty file; and a file
// the user opened is never written over unasked.
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "tests/app/apptest.h"

namespace {

// The Save As dialog answered with `path` (or cancelled when it is empty);
// `asked` records that it came and in which mode.
ModalAnswers::Answer SaveAs(const QString& path, int* asked = nullptr) {
    // `asked` must outlive the answer, which runs only when the dialog comes up; `path` is held as
    // a copy.
    return [path, asked](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Save As"));
        if (asked != nullptr) {
            // Counted before the choice is made, so a cancelled dialog counts too.
            ++*asked;
        }
        // An empty path stands for Cancel, and the return keeps accept() from being called after
        // it.
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        files->selectFile(path);
        dialog.accept();
    };
}

// The replace question answered with Yes or No; `text` gets its wording.
ModalAnswers::Answer Replace(bool yes, QString* text = nullptr) {
    return [yes, text](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        if (text != nullptr) {
            *text = box->text();
        }
        // Clicking the box's own button gives the caller the result it would get from a user;
        // accept() would not say which button was meant. The box needs both a Yes and a No button.
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    };
}

class QuelvarDocTest : public AppTest {
protected:
    void SaveWithCtrlS() {
        // The shortcut is delivered only to an active window, so the frame is activated before the
        // key click.
        Activate();
        QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // Looks the active document up at each call, because opening a file makes another one active.
    // There must be a simulator open.
    CQuelvarDoc& Document() { return *Frame().ActiveDocument(); }

    // A simulator opened on a file of the user's, with content.
    QString OpenUsersFile() {
        const QString path = ScratchFile(QStringLiteral("my notes.txt"));
        WriteFile(path, kContent);
        // For the About box that comes with the opened simulator.
        ModalAnswers answers{ModalAnswers::Accept()};
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(m_app->OpenDocumentFile(path, nullptr), nullptr);
        return path;
    }

    const QByteArray kContent{"Range card: 300 m hold 2 dots, 600 m hold 6 dots.\n"};
};

// Saves twice: the first time the document has no path and must ask, the second time it has one it
// wrote itself and must not.
TEST_F(QuelvarDocTest, SavingANewDocumentAsksForANameAndWritesAnEmptyFile) {
    Start();
    const QString path = ScratchFile(QStringLiteral("session.qvr"));
    int asked = 0;
    {
        // The answer is bound to this block, so that the second save below runs with no answer at
        // hand.
        ModalAnswers answers{SaveAs(path, &asked)};
        SaveWithCtrlS();
    }
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(QFileInfo::exists(path));
    // A size of 0 alone would also be reported for a missing file, hence the check that it exists
    // just before.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(Document().GetTitle(), QStringLiteral("session.qvr"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("quelvar - session.qvr"));
    EXPECT_EQ(m_app->RecentFiles().Files(), QStringList{QFileInfo(path).absoluteFilePath()});

    // The file is this program's own now: saving again writes it at once.
    ModalAnswers none;
    SaveWithCtrlS();
    EXPECT_TRUE(none.Seen().isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(QuelvarDocTest, CancellingSaveAsWritesNothing) {
    Start();
    ModalAnswers answers{SaveAs(QString())};
    SaveWithCtrlS();
    EXPECT_EQ(answers.Remaining(), 0);
    // Cancel leaves the document without a path and with its first title, so a later save has to
    // ask again.
    EXPECT_TRUE(Document().GetPathName().isEmpty());
    EXPECT_EQ(Document().GetTitle(), QStringLiteral("Quelvar1"));
}

TEST_F(QuelvarDocTest, SavingAnOpenedFileNeverDestroysItUnasked) {
    struct Case {
        const char* what;
        QString chosen;           // answer to Save As; empty cancels
        bool replaceAnswer;       // answer to the replace question, if asked
        bool replaceAsked;
        bool openedFileKept;
        QString writtenTo;        // the file that ends up empty, if any
    };
    const QString other = ScratchFile(QStringLiteral("copy.qvr"));
    const QString mine = ScratchFile(QStringLiteral("my notes.txt"));
    // Save As comes up in all four rows; the replace question comes only where the chosen path is
    // that of the opened file itself.
    const Case cases[] = {
        {"cancelled", QString(), false, false, true, QString()},
        {"another name", other, false, false, true, other},
        {"the same file, not replaced", mine, false, true, true, QString()},
        {"the same file, replaced", mine, true, true, false, mine},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The row "another name" creates this file. Left in place it would bring up the replace
        // question when that name is chosen again.
        QFile::remove(other);
        Start();
        const QString path = OpenUsersFile();
        // The table names `mine` as the file to choose, so it has to be the very one that was
        // opened.
        ASSERT_EQ(path, mine);
        ASSERT_TRUE(Document().CameFromExistingFile());

        int asked = 0;
        QString question;
        ModalAnswers answers{SaveAs(each.chosen, &asked)};
        if (each.replaceAsked) {
            // Added only where the question is expected. If it does not come, an answer remains;
            // if it comes unexpectedly, none is there for it.
            answers.Add(Replace(each.replaceAnswer, &question));
        }
        SaveWithCtrlS();
        EXPECT_EQ(asked, 1) << "Save asks for a name";
        EXPECT_EQ(answers.Remaining(), 0);
        if (each.replaceAsked) {
            EXPECT_TRUE(question.contains(QStringLiteral("my notes.txt"))) << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("replace"))) << question.toStdString();
        }
        // Compares two truths: in the last row the file has become empty, the left side is false,
        // and so is `openedFileKept`.
        EXPECT_EQ(ReadFile(mine) == kContent, each.openedFileKept);
        if (!each.writtenTo.isEmpty()) {
            EXPECT_EQ(QFileInfo(each.writtenTo).size(), 0);
            EXPECT_EQ(Document().GetPathName(), QFileInfo(each.writtenTo).absoluteFilePath());
            // Once written, the file counts as the document's own and no longer as one the user
            // opened. Where nothing was written, the mark stays and the next save asks again.
            EXPECT_FALSE(Document().CameFromExistingFile());
        } else {
            EXPECT_TRUE(Document().CameFromExistingFile());
        }
    }
}

TEST_F(QuelvarDocTest, SavingOverAnyExistingFileNeedsAYes) {
    Start();
    const QString existing = ScratchFile(QStringLiteral("existing.txt"));
    WriteFile(existing, "keep me");
    {
        // The document is new and was not opened from this file, yet the question comes all the
        // same: it depends on the chosen path, not on the document's origin.
        ModalAnswers answers{SaveAs(existing), Replace(false)};
        SaveWithCtrlS();
        EXPECT_EQ(answers.Remaining(), 0);
    }
    EXPECT_EQ(ReadFile(existing), QByteArray("keep me"));
    // Answering No leaves the document as it was, unnamed, so the next block can go through Save
    // As again.
    EXPECT_EQ(Document().GetTitle(), QStringLiteral("Quelvar1"));
    {
        ModalAnswers answers{SaveAs(existing), Replace(true)};
        SaveWithCtrlS();
    }
    EXPECT_EQ(QFileInfo(existing).size(), 0);
}

TEST_F(QuelvarDocTest, TheFileCheckOpensWithoutReading) {
    QDir(m_scratch.path()).mkdir(QStringLiteral("folder"));
    const QString file = ScratchFile(QStringLiteral("present.txt"));
    WriteFile(file, "x");
    const QString link = ScratchFile(QStringLiteral("link.txt"));
    // A link is judged by what it points to, so it passes like the file itself.
    ASSERT_TRUE(QFile::link(file, link));
    const QString pipe = ScratchFile(QStringLiteral("pipe"));
    ASSERT_TRUE(MakeFifo(pipe));
    struct Case {
        const char* what;
        QString path;
        bool opens;
        const char* reason;  // part of the error when it does not
    };
    const Case cases[] = {
        {"a file", file, true, ""},
        {"a link to a file", link, true, ""},
        {"a missing file", ScratchFile(QStringLiteral("absent.txt")), false, "No such file"},
        {"a folder", ScratchFile(QStringLiteral("folder")), false, "not a regular file"},
        // Opening it would wait for a writer for ever.
        {"a named pipe", pipe, false, "not a regular file"},
        {"a device", QStringLiteral("/dev/null"), false, "not a regular file"},
        {"no name", QString(), false, "no file name"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        QString error;
        // Called without a document or a running simulator, since CanOpen() is static.
        EXPECT_EQ(CQuelvarDoc::CanOpen(each.path, &error), each.opens);
        // The two results go together: the error is empty exactly when the file can be opened.
        EXPECT_EQ(error.isEmpty(), each.opens) << error.toStdString();
        // The rows that open have an empty reason, which any text contains, so this check only
        // bites on refusals.
        EXPECT_TRUE(error.contains(QLatin1String(each.reason), Qt::CaseInsensitive))
            << error.toStdString();
    }
}

TEST_F(QuelvarDocTest, WritingWhereNoFileCanBeReportsWhy) {
    QDir(m_scratch.path()).mkdir(QStringLiteral("folder"));
    CQuelvarDoc document;
    QString error;
    // The target is itself a folder; in the second call the folder it should lie in does not
    // exist. Both must return false, and the first must also give a reason.
    EXPECT_FALSE(document.OnSaveDocument(ScratchFile(QStringLiteral("folder")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(document.OnSaveDocument(ScratchFile(QStringLiteral("no folder/file")), &error));
}

}  // namespace
