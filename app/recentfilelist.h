#pragma once
// The recent file list of the File menu: the last four files opened or
// saved, newest first, kept in the program's standard settings (Qt's
// QSettings for the application, group "Recent File List", keys File1 to
// File4) so that it survives a restart. A missing settings file gives an
// empty list; a garbled one, or entries that are not file names, are ignored.

#include <QString>
#include <QStringList>

class QSettings;

class CRecentFileList {
public:
    static constexpr int kDefaultSize = 4;
    // Whose settings they are: the program's standard settings location for
    // this organisation and application name.
    static constexpr const char* kSettingsOrganization = "quelvar";
    static constexpr const char* kSettingsApplication = "quelvar";

    explicit CRecentFileList(int size = kDefaultSize);

    // Replaces the list with what the settings hold.
    void ReadList();
    // Writes the list to the settings at once. A garbled settings file is
    // replaced by a good one.
    void WriteList() const;

    // Puts `path` (made absolute) at the top; a file already listed moves up,
    // and the oldest falls off past the list's size.
    void Add(const QString& path);
    void Remove(int index);

    int GetSize() const { return static_cast<int>(m_files.size()); }
    int MaxSize() const { return m_nSize; }
    const QString& operator[](int index) const { return m_files[index]; }
    const QStringList& Files() const { return m_files; }

    // The menu text of entry `index`: "&1 " and the file's name, shortened to
    // its folder's first part and the file name when the whole path is long.
    QString MenuText(int index) const;

private:
    int m_nSize;
    QStringList m_files;
};
