#pragma once
// The recent file list of the File menu: the last four files opened or
// saved, newest first, kept in the program's standard settings (Qt's
// QSettings for the application, group "Recent File List", keys File1 to
// File4) so that it survives a restart. A missing settings file gives an
// empty list; entries that are not file names are ignored.
//
// A settings file is unreadable when it holds a NUL byte, bytes that are no
// UTF-8, or a line that is neither blank, a section header ("[name]") nor
// key=value: Qt's reader would take such junk as keys and write them back.
// The list keeps the good entries Qt's reader finds in it, and the next
// write replaces the whole file with a clean one. The same file keeps the
// places of the windows (app/windowplacement.h).

#include <QByteArrayView>
#include <QString>
#include <QStringList>

class QSettings;

class RecentFileList {
public:
    static constexpr int kDefaultSize = 4;
    // Whose settings they are: the program's standard settings location for
    // this organisation and application name.
    static constexpr const char* kSettingsOrganization = "quelvar";
    static constexpr const char* kSettingsApplication = "quelvar";

    explicit RecentFileList(int size = kDefaultSize);

    // Replaces the list with what the settings hold.
    void readList();
    // Writes the list to the settings at once. An unreadable settings file
    // is replaced by a clean one.
    void writeList() const;

    // Whether `text`, a settings file's bytes, is readable (see above).
    static bool isReadableSettingsText(QByteArrayView text);
    // The program's settings file, where the list is kept.
    static QString settingsFileName();

    // Puts `path` (made absolute) at the top; a file already listed moves up,
    // and the oldest falls off past the list's size.
    void add(const QString& path);
    void remove(int index);

    int size() const { return static_cast<int>(m_files.size()); }
    int maxSize() const { return m_size; }
    const QString& operator[](int index) const { return m_files[index]; }
    const QStringList& files() const { return m_files; }

    // The menu text of entry `index`: "&1 " and the file's name, shortened to
    // its folder's first part and the file name when the whole path is long.
    QString menuText(int index) const;

private:
    int m_size;
    QStringList m_files;
};
