/*
 * Keeps a bounded list of absolute paths in memory, newest first, and copies it to and from
 * QSettings. A change made by add or remove reaches the settings only when writeList runs. Paths
 * are cleaned both in add and in readList, which lets duplicates be found by comparing text.
 */
#include "app/recentfilelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QSettings programSettings() {
    return QSettings(QString::fromLatin1(RecentFileList::kSettingsOrganization),
                     QString::fromLatin1(RecentFileList::kSettingsApplication));
}

QString entryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

// A settings value that can stand for a file: a non-empty absolute path
// without control characters.
bool isFileName(const QString& text) {
    if (text.isEmpty() || !QDir::isAbsolutePath(text)) {
        return false;
    }
    for (const QChar character : text) {
        if (character.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

// Longer display names are shortened to the root's first folder and the file.
constexpr int kLongestDisplayName = 30;

QString shortened(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    if (native.size() <= kLongestDisplayName) {
        return native;
    }
    const QString name = QFileInfo(path).fileName();
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() > 1) {
        const QString separator = QDir::toNativeSeparators(QStringLiteral("/"));
        const QString candidate =
            separator + parts.constFirst() + separator + QStringLiteral("...") + separator + name;
        if (candidate.size() <= kLongestDisplayName) {
            return candidate;
        }
    }
    return name;
}

}  // namespace

RecentFileList::RecentFileList(int size) : m_size(size) {}

void RecentFileList::readList() {
    // Cleared before the status check, so unreadable settings leave an empty list, not the old
    // one.
    m_files.clear();
    QSettings settings = programSettings();
    if (settings.status() != QSettings::NoError) {
        return;
    }
    settings.beginGroup(kSection);
    for (int index = 0; index < m_size; ++index) {
        const QVariant value = settings.value(entryKey(index));
        // A missing key gives an invalid variant and is skipped, so later entries close the gap.
        if (value.typeId() != QMetaType::QString) {
            continue;
        }
        const QString path = QDir::cleanPath(value.toString());
        if (isFileName(path) && !m_files.contains(path)) {
            m_files.append(path);
        }
    }
}

void RecentFileList::writeList() const {
    {
        QSettings settings = programSettings();
        if (settings.status() == QSettings::FormatError) {
            // Nothing in a garbled file can be kept; start it afresh.
            QFile::remove(settings.fileName());
        }
    }
    QSettings settings = programSettings();
    // The whole group goes first, since a list that has shrunk would otherwise leave old keys to
    // be read back.
    settings.remove(kSection);
    settings.beginGroup(kSection);
    for (int index = 0; index < size(); ++index) {
        settings.setValue(entryKey(index), m_files[index]);
    }
    settings.endGroup();
    settings.sync();
}

void RecentFileList::add(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    while (size() > m_size) {
        m_files.removeLast();
    }
}

void RecentFileList::remove(int index) {
    if (index >= 0 && index < size()) {
        m_files.removeAt(index);
    }
}

QString RecentFileList::menuText(int index) const {
    QString name = shortened(m_files[index]);
    // A single & marks a menu mnemonic, so R&D.txt becomes R&&D.txt. Done after shortening, so the
    // doubling doesn't count towards the limit.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The name goes in last, so a %1 within it is not taken for a marker.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}
