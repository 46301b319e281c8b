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

#include <cstdint>

#include "app/shell/recentfilelist.h"

namespace {

// Built from the list's own organization and application names, so the tests reach the same store
// as the code under test. QSettings can be neither copied nor moved; returning one by value works
// because it is constructed directly in the caller's variable.
QSettings programSettings() {
    return QSettings(QString::fromLatin1(RecentFileList::kSettingsOrganization),
                     QString::fromLatin1(RecentFileList::kSettingsApplication));
}

// GoogleTest makes a new fixture object for each test, so every test gets its own temporary
// folder, deleted with the fixture.
class RecentFileListTest : public ::testing::Test {
protected:
    // The order matters: clear() may leave its change pending, and sync() writes it out at once.
    // Were it still pending when the file is removed, the destructor of `settings` would write it
    // afterwards and bring the file back.
    void SetUp() override {
        QSettings settings = programSettings();
        settings.clear();
        settings.sync();
        QFile::remove(settings.fileName());
    }
    // Gives a path only and creates nothing, so the list is tested with names of files that do not
    // exist.
    QString filePath(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
    QTemporaryDir m_folder;
};

TEST_F(RecentFileListTest, NewestFirstFourKeptNoDuplicates) {
    RecentFileList list;
    // Added oldest first: the fifth name pushes out "a", leaving e, d, c, b.
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        list.add(filePath(QString::fromLatin1(name)));
    }
    EXPECT_EQ(list.files(),
              (QStringList{filePath("e"), filePath("d"), filePath("c"), filePath("b")}));
    // A name already in the list moves to the front instead of appearing twice: e, d, c, b becomes
    // c, e, d, b.
    list.add(filePath("c"));
    EXPECT_EQ(list.files(),
              (QStringList{filePath("c"), filePath("e"), filePath("d"), filePath("b")}));
    list.remove(1);
    EXPECT_EQ(list.files(), (QStringList{filePath("c"), filePath("d"), filePath("b")}));
    // An index past the end is ignored; the three names stay.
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
    // Index 0 is the file added last, and the number shown is the index plus one. The single
    // ampersand marks the digit as the menu's shortcut key, so one in a path must be doubled to
    // show as itself. This file name has 41 characters and still appears uncut.
    EXPECT_EQ(list.menuText(0), QStringLiteral("&1 this-name-alone-is-longer-than-thirty.txt"));
    EXPECT_EQ(list.menuText(1), QStringLiteral("&2 /tmp/R&&D.txt"));
    EXPECT_EQ(list.menuText(2), QStringLiteral("&3 /home/.../range.txt"));
}

// A name of 30 characters shows whole; past that it is shortened to its
// root's first folder and the file, and where even that passes 30, to the
// file's name alone.
TEST_F(RecentFileListTest, NamesAreShortenedOnlyPastThirtyCharacters) {
    struct Case {
        const char* path;
        const char* shown;
    };
    const Case cases[] = {
        // The whole path of 30, then of 31.
        {"/home/shooter/ranges/notes.txt", "/home/shooter/ranges/notes.txt"},
        {"/home/shooter/ranges/notes1.txt", "/home/.../notes1.txt"},
        // The shortened path of 30, then of 31.
        {"/home/shooter/range-card-notes.txt", "/home/.../range-card-notes.txt"},
        {"/home/shooter/range-cards-notes.txt", "range-cards-notes.txt"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.path);
        // With a new list each time the path is at index 0, hence the "&1 " prefix, which does not
        // count towards the thirty characters.
        RecentFileList list;
        list.add(QString::fromLatin1(each.path));
        EXPECT_EQ(list.menuText(0), QStringLiteral("&1 ") + QString::fromLatin1(each.shown));
    }
}

TEST_F(RecentFileListTest, TheListIsKeptInTheSettings) {
    {
        RecentFileList list;
        list.add(filePath("first"));
        list.add(filePath("second"));
        list.writeList();
    }
    // The first list is gone by now, so whatever this one holds can only have come from the
    // settings.
    RecentFileList later;
    later.readList();
    EXPECT_EQ(later.files(), (QStringList{filePath("second"), filePath("first")}));

    // A shorter list replaces the longer one whole.
    later.remove(0);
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
    // The length must be given: without it QByteArray would stop at the leading NUL and be empty,
    // which in the table below means no file at all.
    const QByteArray kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);
    // Reading drops a relative name, whereas add() makes it absolute. Dropped entries leave no
    // gap: File4 comes out as the first and only file.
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
            QDir().mkpath(QFileInfo(file).absolutePath());
            // Closed at the end of this block, which flushes the content to disk before readList()
            // looks for it.
            QFile settings(file);
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write(each.content);
        }
        RecentFileList list;
        list.readList();
        EXPECT_EQ(list.files(), each.expected);

        // Whatever was there, the list can be kept again.
        list.add(filePath("next.txt"));
        list.writeList();
        RecentFileList reread;
        reread.readList();
        EXPECT_EQ(reread.files(), list.files());
    }
}

// The marker keeps a missing file distinct from an empty one. Having no equals sign, it also fails
// the readability check, so a file that was never written cannot pass for a clean one.
QByteArray settingsBytes() {
    QFile file(RecentFileList::settingsFileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no settings file>");
}

// Returning closes the file, so its content is on disk before the caller reads the list.
// ASSERT_TRUE leaves only this function, which therefore has to return void.
void writeSettingsFile(const QByteArray& content) {
    const QString file = RecentFileList::settingsFileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile settings(file);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(content);
}

TEST_F(RecentFileListTest, ASettingsFileIsReadableOnlyAsSectionsAndEntriesInUtf8) {
    struct Case {
        const char* what;
        QByteArray text;
        bool readable;
    };
    // The NUL cases give their length, 6, or the text would end at the NUL. The malformed
    // sequences each break one UTF-8 rule: C0 AF would decode to 2F, the slash, in two bytes
    // instead of one; ED A0 80 to U+D800; F4 90 80 80 to U+110000, one past the last code point.
    const Case cases[] = {
        {"empty", "", true},
        {"as Qt writes it", "[Recent%20File%20List]\nFile1=/tmp/a b.txt\n", true},
        {"blank lines, blanks and CR LF", "\r\n  [General]  \r\n\tkey = value\r\n\r\n", true},
        {"UTF-8 of two, three and four bytes", "k=caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf\n",
         true},
        {"a NUL byte", QByteArray("k=v\n\0\n", 6), false},
        {"a NUL inside a value", QByteArray("k=a\0b\n", 6), false},
        {"a byte that is no UTF-8", "k=caf\xe9\n", false},
        {"a sequence cut short", "k=\xe2\x82\n", false},
        {"a sequence cut short at the end", "k=\xe2\x82", false},
        {"an overlong slash", "k=\xc0\xaf\n", false},
        {"a surrogate", "k=\xed\xa0\x80\n", false},
        {"past U+10FFFF", "k=\xf4\x90\x80\x80\n", false},
        {"a word alone", "[General]\nnonsense\n", false},
        {"a value without a key", "=value\n", false},
        {"a section never closed", "[General\nk=v\n", false},
        {"text after a section", "[General] k=v\n", false},
        {"a comment", "; a comment\nk=v\n", false},
        // Qt's reader ends a line at a lone CR too.
        {"junk after a carriage return", "k=v\rjunk\n", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(RecentFileList::isReadableSettingsText(each.text), each.readable);
    }
}

TEST_F(RecentFileListTest, AnUnreadableFileKeepsItsGoodEntriesAndIsWrittenAfresh) {
    const QString first = filePath("first.txt");
    const QString second = filePath("second.txt");
    // What a clean file holding the same list looks like.
    QFile::remove(RecentFileList::settingsFileName());
    // Added in reverse, because the newest comes first: `first` must end up ahead of `second`, as
    // in the entries below.
    RecentFileList clean;
    clean.add(second);
    clean.add(first);
    clean.writeList();
    const QByteArray cleanFile = settingsBytes();
    ASSERT_TRUE(RecentFileList::isReadableSettingsText(cleanFile));

    // The section name has plain blanks here, not the %20 that Qt writes, so reading has to accept
    // this spelling as well.
    const QByteArray entries =
        "[Recent File List]\nFile1=" + first.toUtf8() + "\nFile2=" + second.toUtf8() + "\n";
    // Bytes of every value, from a fixed seed, before the entries.
    QByteArray noise;
    std::uint32_t seed = 12720;
    for (int index = 0; index < 600; ++index) {
        // Unsigned arithmetic wraps at 32 bits by definition, so each run yields the same bytes
        // and a failure can be repeated. The top byte is taken because the low bits of such a
        // generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        noise += static_cast<char>(seed >> 24);
    }
    struct Case {
        const char* what;
        QByteArray content;
    };
    // Junk stands before the section in four cases and inside it in the last. The two newlines
    // after the random bytes make sure the section header starts a line of its own.
    const Case cases[] = {
        {"NUL bytes", QByteArray("Junk=\0\0\0\n", 9) + entries},
        {"bytes that are no UTF-8", "Caf\xe9=\xff\xfe\n" + entries},
        {"a line that is no setting", "this is no setting\n" + entries},
        {"random bytes", noise + "\n\n" + entries},
        {"junk in the list's own section", entries + "this is no setting\n"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Guards the table itself: a case whose text counted as readable would not exercise the
        // recovery of entries from a damaged file.
        ASSERT_FALSE(RecentFileList::isReadableSettingsText(each.content));
        writeSettingsFile(each.content);
        RecentFileList list;
        list.readList();
        EXPECT_EQ(list.files(), (QStringList{first, second}));
        // The next write leaves nothing of the junk.
        list.writeList();
        // Comparing bytes is possible because the list holds the same files in the same order as
        // `clean` did.
        EXPECT_EQ(settingsBytes(), cleanFile);
    }
}

}  // namespace
