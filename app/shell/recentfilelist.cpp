#include "app/shell/recentfilelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QSettings programSettings() {
    return QSettings(QString::fromLatin1(RecentFileList::kSettingsOrganization),
                     QString::fromLatin1(RecentFileList::kSettingsApplication));
}

QString entryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

// A settings value that can stand for a file: a non-empty absolute path
// without control characters, and without the replacement character that
// stands for bytes lost in decoding (such a name is not the file's own).
bool isFileName(const QString& text) {
    if (text.isEmpty() || !QDir::isAbsolutePath(text)) {
        return false;
    }
    for (const QChar character : text) {
        if (character.category() == QChar::Other_Control ||
            character == QChar::ReplacementCharacter) {
            return false;
        }
    }
    return true;
}

// Whether `text` is UTF-8: every sequence complete and shortest, no
// surrogate, nothing past U+10FFFF.
bool isUtf8(QByteArrayView text) {
    const auto byteAt = [&text](qsizetype index) {
        return static_cast<unsigned char>(text[index]);
    };
    for (qsizetype index = 0; index < text.size();) {
        const unsigned char lead = byteAt(index);
        if (lead < 0x80) {
            ++index;
            continue;
        }
        qsizetype length = 0;
        char32_t point = 0;
        char32_t lowest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, lowest = 0x10000;
        } else {
            return false;
        }
        if (index + length > text.size()) {
            return false;
        }
        for (qsizetype next = 1; next < length; ++next) {
            const unsigned char continuation = byteAt(index + next);
            if ((continuation & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (continuation & 0x3F);
        }
        if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        index += length;
    }
    return true;
}

// The lines of a settings file, each trimmed: Qt's reader ends a line at a
// carriage return as at a line feed.
QList<QByteArrayView> linesOf(QByteArrayView text) {
    QList<QByteArrayView> lines;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        lines << text.sliced(start, end - start).trimmed();
        start = end + 1;
    }
    return lines;
}

// The entries File1 to File`count` of the list's section in an unreadable
// settings file, in order ("" where there is none), read line by line: in
// junk, Qt's reader can take the lines after a stray quote or backslash into
// one value. Only a line that is UTF-8 and key=value counts, and only a
// plain value, one without the quotes, escapes and commas that Qt's reader
// would make something else of; a key given twice counts as Qt counts it,
// the last time.
QStringList plainEntries(QByteArrayView text, int count) {
    QStringList values(count);
    bool inSection = false;
    for (const QByteArrayView line : linesOf(text)) {
        if (line.contains('\0') || !isUtf8(line)) {
            continue;
        }
        if (line.startsWith('[')) {
            inSection = line == "[Recent File List]" || line == "[Recent%20File%20List]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inSection || equals <= 0) {
            continue;
        }
        const QByteArrayView value = line.sliced(equals + 1).trimmed();
        if (value.contains('"') || value.contains('\\') || value.contains(',')) {
            continue;
        }
        const QString key = QString::fromUtf8(line.first(equals).trimmed());
        for (int index = 0; index < count; ++index) {
            if (key == entryKey(index)) {
                values[index] = QString::fromUtf8(value);
            }
        }
    }
    return values;
}

// The bytes of the settings file, or nothing if there is none to read.
QByteArray settingsFileBytes() {
    QFile file(RecentFileList::settingsFileName());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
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
    m_files.clear();
    QStringList values;
    const QByteArray text = settingsFileBytes();
    if (isReadableSettingsText(text)) {
        QSettings settings = programSettings();
        if (settings.status() != QSettings::NoError) {
            return;
        }
        settings.beginGroup(kSection);
        for (int index = 0; index < m_size; ++index) {
            const QVariant value = settings.value(entryKey(index));
            values << (value.typeId() == QMetaType::QString ? value.toString() : QString());
        }
    } else {
        values = plainEntries(text, m_size);
    }
    for (const QString& value : values) {
        const QString path = QDir::cleanPath(value);
        if (isFileName(path) && !m_files.contains(path)) {
            m_files.append(path);
        }
    }
}

void RecentFileList::writeList() const {
    // Qt would write an unreadable file's junk back beside the list, so the
    // file starts afresh: the windows' places that it may have held go with
    // the junk (WindowPlacement reads and writes none while it is there).
    if (!isReadableSettingsText(settingsFileBytes())) {
        QFile::remove(settingsFileName());
    }
    QSettings settings = programSettings();
    settings.remove(kSection);
    settings.beginGroup(kSection);
    for (int index = 0; index < size(); ++index) {
        settings.setValue(entryKey(index), m_files[index]);
    }
    settings.endGroup();
    settings.sync();
}

bool RecentFileList::isReadableSettingsText(QByteArrayView text) {
    if (text.contains('\0') || !isUtf8(text)) {
        return false;
    }
    for (const QByteArrayView line : linesOf(text)) {
        if (line.isEmpty()) {
            continue;
        }
        // Qt takes any line that opens with '[' for a section header.
        const bool readable = line.startsWith('[') ? line.endsWith(']') : line.indexOf('=') > 0;
        if (!readable) {
            return false;
        }
    }
    return true;
}

QString RecentFileList::settingsFileName() { return programSettings().fileName(); }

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
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}
