/*
 * Runs platform::saveFile against real files in temporary folders and checks both outcomes: the
 * new bytes are in place, or the old state is untouched and a reason is given. The tests share one
 * pattern: set up a folder, save, then compare the bytes at the path and the folder's list of
 * names with what is expected, so a stray temporary file fails a test too. Kinds of target, links,
 * failing writers and missing folders are tried by direct calls. Disk faults go through
 * saveInChild, which hands back the state before and after for comparison.
 */
#include "platform/files/savefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/files/savetargets.h"

namespace {

using quelvartest::ChildSave;
using quelvartest::Fault;
using quelvartest::Found;
using quelvartest::Target;

const QByteArray kOld = "the old content, kept byte for byte\n";

// Repeats a 23-byte pair of lines until there is enough, then cuts to the exact size: content(300)
// appends 14 times to reach 322 bytes and keeps 300. The last line may therefore be broken off.
QByteArray content(qsizetype size) {
    QByteArray bytes;
    while (bytes.size() < size) bytes += "Range,dx,dy\r\n100,0,-3\r\n";
    return bytes.left(size);
}

QString systemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

class SaveFileTest : public ::testing::Test {
protected:
    // A folder of its own for each case, so its names can be compared.
    QString folder(const QString& name) {
        const QString path = m_scratch.filePath(name);
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and this
        // method returns a string.
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    // gtest builds a new fixture for each test, and the folder is deleted with it, so the
    // parameterized cases can all use the name "fault" without meeting.
    QTemporaryDir m_scratch;
};

TEST_F(SaveFileTest, WritesOnlyOntoARegularFileOrANewName) {
    const QByteArray written = content(300);
    for (const Target target : quelvartest::kEveryTarget) {
        SCOPED_TRACE(quelvartest::nameOf(target));
        const QString place = folder(QString::fromLatin1(quelvartest::nameOf(target)));
        const QString path = QDir(place).filePath(QStringLiteral("saved.csv"));
        const QString cannot = quelvartest::makeTarget(target, path, kOld);
        // A target that can't be made here is passed over alone; GTEST_SKIP would return from the
        // test and drop the remaining targets.
        if (!cannot.isEmpty()) {
            std::printf("[   SKIP   ] %s: %s\n", quelvartest::nameOf(target),
                        cannot.toStdString().c_str());
            continue;
        }
        // Taken after the target is made and before the save, since a refused save is measured
        // against this state.
        const Found before = quelvartest::lookAt(path);
        const QStringList names = quelvartest::entriesOf(place);
        QString error;
        const bool saved = platform::saveFile(path, written, &error);
        const QString refusal = quelvartest::refusalOf(target);
        // An empty refusal means the save must succeed; otherwise it holds the exact error text
        // expected.
        if (refusal.isEmpty()) {
            EXPECT_TRUE(saved) << error.toStdString();
            EXPECT_EQ(quelvartest::lookAt(path).bytes, written);
            EXPECT_EQ(quelvartest::entriesOf(place), QStringList{QStringLiteral("saved.csv")});
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(error, refusal);
            EXPECT_EQ(quelvartest::lookAt(path), before);
            EXPECT_EQ(quelvartest::entriesOf(place), names);
        }
    }
}

TEST_F(SaveFileTest, ALinkIsFollowedToWhatItNames) {
    const QString place = folder(QStringLiteral("links"));
    const QDir dir(place);
    ASSERT_TRUE(quelvartest::makeTarget(Target::Regular, dir.filePath("file"), kOld).isEmpty());
    ASSERT_TRUE(quelvartest::makeTarget(Target::NamedPipe, dir.filePath("pipe"), {}).isEmpty());
    ASSERT_TRUE(QFile::link(dir.filePath("file"), dir.filePath("to-file")));
    ASSERT_TRUE(QFile::link(dir.filePath("pipe"), dir.filePath("to-pipe")));
    // The link is made while "absent" does not exist, so it dangles until the save creates that
    // file.
    ASSERT_TRUE(QFile::link(dir.filePath("absent"), dir.filePath("to-absent")));
    QString error;
    // Through a link to a regular file: the file is written, the link stays.
    EXPECT_TRUE(platform::saveFile(dir.filePath("to-file"), "new", &error)) << error.toStdString();
    EXPECT_EQ(quelvartest::lookAt(dir.filePath("file")).bytes, QByteArray("new"));
    // Tells following a link from replacing it: a rename onto the link's own name would leave a
    // regular file here.
    EXPECT_TRUE(QFileInfo(dir.filePath("to-file")).isSymLink());
    // A link to a pipe is refused as the pipe is.
    EXPECT_FALSE(platform::saveFile(dir.filePath("to-pipe"), "new", &error));
    EXPECT_EQ(error, QStringLiteral("it is a named pipe"));
    EXPECT_TRUE(QFileInfo(dir.filePath("to-pipe")).isSymLink());
    // A link to nothing makes the file it names.
    EXPECT_TRUE(platform::saveFile(dir.filePath("to-absent"), "new", &error))
        << error.toStdString();
    EXPECT_EQ(quelvartest::lookAt(dir.filePath("absent")).bytes, QByteArray("new"));
    EXPECT_EQ(quelvartest::entriesOf(place),
              (QStringList{"absent", "file", "pipe", "to-absent", "to-file", "to-pipe"}));
}

TEST_F(SaveFileTest, AWriterThatFailsLeavesTheOldFileAndItsReason) {
    const QString place = folder(QStringLiteral("writer"));
    const QString path = QDir(place).filePath(QStringLiteral("saved.pdf"));
    ASSERT_TRUE(quelvartest::makeTarget(Target::Regular, path, kOld).isEmpty());
    // An empty said means the writer gives no reason, so the test asks only for some error text,
    // not a particular one.
    struct Case {
        const char* what;
        platform::ContentWriter write;
        QString said;
    };
    const Case cases[] = {
        {"halfway, with its reason",
         [](QIODevice& file, QString* why) {
             // Content is already written when the writer gives up, so the save has to discard a
             // partial file.
             file.write(content(40000));
             *why = QStringLiteral("the drawing could not be finished");
             return false;
         },
         QStringLiteral("the drawing could not be finished")},
        {"at once, without a reason of its own", [](QIODevice&, QString*) { return false; },
         QString()},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        QString error;
        EXPECT_FALSE(platform::saveFile(path, each.write, &error));
        if (each.said.isEmpty()) {
            EXPECT_FALSE(error.isEmpty());
        } else {
            EXPECT_EQ(error, each.said);
        }
        // The second case reuses this file, so it too relies on the first having left it whole.
        EXPECT_EQ(quelvartest::lookAt(path).bytes, kOld);
        EXPECT_EQ(quelvartest::entriesOf(place), QStringList{QStringLiteral("saved.pdf")});
    }
}

TEST_F(SaveFileTest, ANameInAFolderThatIsNotThereSaysWhy) {
    const QString place = folder(QStringLiteral("through"));
    const QString file = QDir(place).filePath(QStringLiteral("plain"));
    ASSERT_TRUE(quelvartest::makeTarget(Target::Regular, file, kOld).isEmpty());
    // Two ways for the parent to be unusable: it does not exist, or it is a regular file.
    for (const QString& path : {QDir(place).filePath(QStringLiteral("absent/saved.csv")),
                                file + QStringLiteral("/saved.csv")}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_FALSE(platform::saveFile(path, "new", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(quelvartest::lookAt(file).bytes, kOld);
        // Also shows that the missing folder "absent" was not created along the way.
        EXPECT_EQ(quelvartest::entriesOf(place), QStringList{QStringLiteral("plain")});
    }
}

// A disk that fails at each step after the file is opened, for a file that
// stays in Qt's buffer (which Qt's commit would have renamed over the old
// one empty) and one that does not.
struct FaultCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Fault fault;
    bool overOldFile;  // else to a new name
    qsizetype size;
};

// gtest finds this through the argument's namespace, so it must stay beside FaultCase; without it
// a failure would print the struct as raw bytes.
void PrintTo(const FaultCase& each, std::ostream* out) { *out << each.name; }

class SaveFileFaultTest : public SaveFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveFileFaultTest, LeavesWhatWasThereAndSaysWhy) {
    const FaultCase& each = GetParam();
    const QString place = folder(QStringLiteral("fault"));
    const QString path = QDir(place).filePath(QStringLiteral("saved.csv"));
    const QByteArray written = content(each.size);
    const ChildSave child =
        quelvartest::saveInChild(each.fault, place, path, each.overOldFile ? kOld : QByteArray(),
                                 [&written](const QString& target, QString* error) {
                                     return platform::saveFile(target, written, error);
                                 });
    // Checked before the skip, so a reported failure is not hidden as a skipped test.
    ASSERT_TRUE(child.failure.isEmpty()) << child.failure.toStdString();
    if (!child.skipped.isEmpty()) GTEST_SKIP() << child.skipped.toStdString();
    EXPECT_FALSE(child.saved);
    // Looks for the system's words within the message, which leaves room for other text around
    // them.
    EXPECT_TRUE(child.error.contains(systemWords(quelvartest::errnoOf(each.fault))))
        << child.error.toStdString();
    EXPECT_EQ(child.after, child.before);
    // Keeps the comparison above from passing emptily: had the old file never been there, before
    // and after would still match.
    EXPECT_EQ(child.before.bytes, each.overOldFile ? kOld : QByteArray());
    EXPECT_EQ(child.entriesAfter, child.entriesBefore);
}

// The fields drive the test and the name only describes them, so keep both in step. The first row
// saves content(1000) over kOld, then expects failure, the words for errnoOf(Fault::FileSizeLimit)
// and kOld still in place.
const FaultCase kFaultCases[] = {
    {"SmallFileOverOldOneWithAFileSizeLimit", Fault::FileSizeLimit, true, 1000},
    {"LargeFileOverOldOneWithAFileSizeLimit", Fault::FileSizeLimit, true, 100000},
    {"SmallFileToNewNameWithAFileSizeLimit", Fault::FileSizeLimit, false, 1000},
    {"SmallFileOverOldOneOnAFullTmpfs", Fault::FullDisk, true, 1000},
    {"LargeFileOverOldOneOnAFullTmpfs", Fault::FullDisk, true, 100000},
    {"SmallFileToNewNameOnAFullTmpfs", Fault::FullDisk, false, 1000},
    {"SmallFileOverOldOneWithAFailedSync", Fault::FailedSync, true, 1000},
    {"SmallFileToNewNameWithAFailedSync", Fault::FailedSync, false, 1000},
    {"SmallFileOverOldOneWithAFailedRename", Fault::FailedRename, true, 1000},
    {"LargeFileOverOldOneWithAFailedRename", Fault::FailedRename, true, 100000},
};

INSTANTIATE_TEST_SUITE_P(Faults, SaveFileFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
