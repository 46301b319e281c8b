// The recent file list: its order and length, its menu texts, and how it
// lives in the settings (kept across instances; missing or garbled settings
// ignored).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/recentfilelist.h"

namespace {

// Opens the very settings the list uses, by the same two names. QSettings cannot be copied;
// returning it like this works because the object is built directly in the caller's place.
QSettings programSettings() {
    return QSettings(QString::fromLatin1(RecentFileList::kSettingsOrganization),
                     QString::fromLatin1(RecentFileList::kSettingsApplication));
}

class RecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings settings = programSettings();
        settings.clear();
        // Writes the cleared state out at once, so that nothing is left waiting to be written
        // after the file has been removed. Each test thus starts with no settings file.
        settings.sync();
        QFile::remove(settings.fileName());
    }
    QString filePath(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
    // A new folder for each test. The list is given names in it that were not created as files, so
    // it does not ask for them to exist.
    QTemporaryDir m_folder;
};

TEST_F(RecentFileListTest, NewestFirstFourKeptNoDuplicates) {
    RecentFileList list;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        // The fifth name pushes out the oldest: after "e" the list is e, d, c, b.
        list.add(filePath(QString::fromLatin1(name)));
    }
    EXPECT_EQ(list.files(),
              (QStringList{filePath("e"), filePath("d"), filePath("c"), filePath("b")}));
    // A name already present moves to the front and is not entered twice, so the length stays at
    // four.
    list.add(filePath("c"));
    EXPECT_EQ(list.files(),
              (QStringList{filePath("c"), filePath("e"), filePath("d"), filePath("b")}));
    // Index 1 is "e" at this point. The later call with 7 lies past the end and has to be ignored.
    list.remove(1);
    EXPECT_EQ(list.files(), (QStringList{filePath("c"), filePath("d"), filePath("b")}));
    list.remove(7);
    EXPECT_EQ(list.size(), 3);

    // A relative name is kept as the absolute file it names.
    RecentFileList relative;
    relative.add(QStringLiteral("notes.txt"));
    EXPECT_EQ(relative[0], QDir::current().absoluteFilePath(QStringLiteral("notes.txt")));
}

TEST_F(RecentFileListTest, MenuTextsAreNumberedAndShortened) {
    RecentFileList list;
    list.add(QStringLiteral("/home/shooter/a very long folder name/deeper still/range.txt"));
    list.add(QStringLiteral("/tmp/R&D.txt"));
    list.add(QStringLiteral("/srv/a/b/c/d/e/f/g/h/i/this-name-alone-is-longer-than-thirty.txt"));
    // The last one added is number 1. Its name is kept whole even though it is longer than the
    // shortened form allows, and its folders are left out.
    EXPECT_EQ(list.menuText(0), QStringLiteral("&1 this-name-alone-is-longer-than-thirty.txt"));
    // A single & would mark the next letter as the menu's access key, so it is doubled to be shown
    // as one.
    EXPECT_EQ(list.menuText(1), QStringLiteral("&2 /tmp/R&&D.txt"));
    EXPECT_EQ(list.menuText(2), QStringLiteral("&3 /home/.../range.txt"));
}

TEST_F(RecentFileListTest, TheListIsKeptInTheSettings) {
    {
        RecentFileList list;
        list.add(filePath("first"));
        list.add(filePath("second"));
        // Writing is a separate step: add() changes the list in memory, and a new instance sees it
        // only after writeList() and its own readList().
        list.writeList();
    }
    RecentFileList later;
    later.readList();
    EXPECT_EQ(later.files(), (QStringList{filePath("second"), filePath("first")}));

    // A shorter list replaces the longer one whole.
    later.remove(0);
    // The stored pair second, first is replaced by first alone.
    later.writeList();
    RecentFileList again;
    again.readList();
    EXPECT_EQ(again.files(), QStringList{filePath("first")});
}

TEST_F(RecentFileListTest, MissingOrGarbledSettingsAreIgnored) {
    struct Case {
        const char* what;
        QByteArray content;  // of the settings file; empty: no file at all
        QStringList expected;
    };
    const QString good = filePath("good.txt");
    // The literal's eleven bytes, its leading NUL among them; not its terminator.
    static constexpr char kGarbageBytes[] = "\x00\xff\x13[[[\x01\x02=\n\x7f";
    // The length is passed because a constructor given only the pointer would stop at the leading
    // NUL. The content would be empty, which in this table means no file.
    const QByteArray kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);
    const Case cases[] = {
        {"no settings file", QByteArray(), {}},
        {"binary garbage", kGarbage, {}},
        {"entries that name no file",
         QByteArray(
             "[Recent File List]\nFile1=\nFile2=relative/name.txt\nFile3=@Variant(\\0\\0\\0\\x7f)\n"
             "File4=") +
             good.toUtf8() + "\n",
         {good}},
        {"the same file twice",
         QByteArray("[Recent File List]\nFile1=") + good.toUtf8() + "\nFile2=" + good.toUtf8() +
             "\n",
         {good}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QString file = programSettings().fileName();
        QFile::remove(file);
        if (!each.content.isEmpty()) {
            // The folder of the settings file may not exist yet, as nothing has been stored there
            // in this test run.
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile settings(file);
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            // The file object ends with this block, which closes it and writes its buffer out
            // before the list reads the file.
            settings.write(each.content);
        }
        RecentFileList list;
        list.readList();
        // Empty, relative and wrongly typed entries are skipped one by one, so the good File4
        // after them is still read; the same path twice gives one entry.
        EXPECT_EQ(list.files(), each.expected);

        // Whatever was there, the list can be kept again.
        list.add(filePath("next.txt"));
        list.writeList();
        RecentFileList reread;
        reread.readList();
        // Compares the two lists and not fixed names: with "good.txt" read before, both hold
        // next.txt and then good.txt.
        EXPECT_EQ(reread.files(), list.files());
    }
}

}  // namespace
