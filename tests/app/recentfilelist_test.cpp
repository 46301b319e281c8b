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

QSettings ProgramSettings() {
    return QSettings(QString::fromLatin1(CRecentFileList::kSettingsOrganization),
                     QString::fromLatin1(CRecentFileList::kSettingsApplication));
}

class RecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings settings = ProgramSettings();
        settings.clear();
        settings.sync();
        QFile::remove(settings.fileName());
    }
    QString Path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
    QTemporaryDir m_folder;
};

TEST_F(RecentFileListTest, NewestFirstFourKeptNoDuplicates) {
    CRecentFileList list;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        list.Add(Path(QString::fromLatin1(name)));
    }
    EXPECT_EQ(list.Files(), (QStringList{Path("e"), Path("d"), Path("c"), Path("b")}));
    list.Add(Path("c"));
    EXPECT_EQ(list.Files(), (QStringList{Path("c"), Path("e"), Path("d"), Path("b")}));
    list.Remove(1);
    EXPECT_EQ(list.Files(), (QStringList{Path("c"), Path("d"), Path("b")}));
    list.Remove(7);
    EXPECT_EQ(list.GetSize(), 3);

    // A relative name is kept as the absolute file it names.
    CRecentFileList relative;
    relative.Add(QStringLiteral("notes.txt"));
    EXPECT_EQ(relative[0], QDir::current().absoluteFilePath(QStringLiteral("notes.txt")));
}

TEST_F(RecentFileListTest, MenuTextsAreNumberedAndShortened) {
    CRecentFileList list;
    list.Add(QStringLiteral("/home/shooter/a very long folder name/deeper still/range.txt"));
    list.Add(QStringLiteral("/tmp/R&D.txt"));
    list.Add(QStringLiteral("/srv/a/b/c/d/e/f/g/h/i/this-name-alone-is-longer-than-thirty.txt"));
    EXPECT_EQ(list.MenuText(0), QStringLiteral("&1 this-name-alone-is-longer-than-thirty.txt"));
    EXPECT_EQ(list.MenuText(1), QStringLiteral("&2 /tmp/R&&D.txt"));
    EXPECT_EQ(list.MenuText(2), QStringLiteral("&3 /home/.../range.txt"));
}

TEST_F(RecentFileListTest, TheListIsKeptInTheSettings) {
    {
        CRecentFileList list;
        list.Add(Path("first"));
        list.Add(Path("second"));
        list.WriteList();
    }
    CRecentFileList later;
    later.ReadList();
    EXPECT_EQ(later.Files(), (QStringList{Path("second"), Path("first")}));

    // A shorter list replaces the longer one whole.
    later.Remove(0);
    later.WriteList();
    CRecentFileList again;
    again.ReadList();
    EXPECT_EQ(again.Files(), QStringList{Path("first")});
}

TEST_F(RecentFileListTest, MissingOrGarbledSettingsAreIgnored) {
    struct Case {
        const char* what;
        QByteArray content;  // of the settings file; empty: no file at all
        QStringList expected;
    };
    const QString good = Path("good.txt");
    const Case cases[] = {
        {"no settings file", QByteArray(), {}},
        {"binary garbage", QByteArray("\x00\xff\x13[[[\x01\x02=\n\x7f", 13), {}},
        {"entries that name no file",
         QByteArray("[Recent File List]\nFile1=\nFile2=relative/name.txt\nFile3=@Variant(\\0\\0\\0\\x7f)\n"
                    "File4=") + good.toUtf8() + "\n",
         {good}},
        {"the same file twice", QByteArray("[Recent File List]\nFile1=") + good.toUtf8() +
                                    "\nFile2=" + good.toUtf8() + "\n",
         {good}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QString file = ProgramSettings().fileName();
        QFile::remove(file);
        if (!each.content.isEmpty()) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile settings(file);
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write(each.content);
        }
        CRecentFileList list;
        list.ReadList();
        EXPECT_EQ(list.Files(), each.expected);

        // Whatever was there, the list can be kept again.
        list.Add(Path("next.txt"));
        list.WriteList();
        CRecentFileList reread;
        reread.ReadList();
        EXPECT_EQ(reread.Files(), list.Files());
    }
}

}  // namespace
