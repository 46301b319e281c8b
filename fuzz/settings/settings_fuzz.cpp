// Any bytes as the program's settings file: reading the recent file list
// never crashes and gives at most four entries, each a clean absolute name
// with no control or replacement character, none twice; writing the list
// then leaves a readable file (see RecentFileList) that reads back to the
// same list. A window's kept place (WindowPlacement) reads as none or as a
// rectangle of some size within any screen's reach. The settings live in a
// folder of the run's own, never the user's.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>

#include "app/shell/recentfilelist.h"
#include "app/shell/windowplacement.h"

namespace {

QTemporaryDir* folder = nullptr;
QString settingsFile;
time_t inputCount = 0;

bool isCleanName(const QString& name) {
    if (name.isEmpty() || !QDir::isAbsolutePath(name) || QDir::cleanPath(name) != name) {
        return false;
    }
    for (const QChar character : name) {
        if (character.category() == QChar::Other_Control ||
            character == QChar::ReplacementCharacter) {
            return false;
        }
    }
    return true;
}

void writeInput(const std::uint8_t* data, std::size_t size) {
    QFile file(settingsFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    // Qt keeps what it read of a settings file until the file's size or time
    // changes: each input gets a time of its own.
    ++inputCount;
    const timespec times[2] = {{inputCount, 0}, {inputCount, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(settingsFile).constData(), times, 0);
}

QByteArray settingsBytes() {
    QFile file(settingsFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Before Qt first looks for the settings folder, which it does once.
    folder = new QTemporaryDir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder->path()));
    settingsFile = RecentFileList::settingsFileName();
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeInput(data, size);
    for (const char* name : {"MainWindow", "RangeCard", "Progress", "ScoreSheet"}) {
        const QRect place = WindowPlacement::keptPlace(QString::fromLatin1(name));
        if (place == QRect()) continue;
        for (const int edge : {place.left(), place.top(), place.right(), place.bottom()}) {
            if (edge <= -(1 << 20) || edge >= (1 << 20)) __builtin_trap();
        }
        if (place.isEmpty()) __builtin_trap();
    }
    RecentFileList list;
    list.readList();
    if (list.size() > list.maxSize()) __builtin_trap();
    for (int index = 0; index < list.size(); ++index) {
        if (!isCleanName(list[index]) || list.files().indexOf(list[index]) != index) {
            __builtin_trap();
        }
    }
    list.writeList();
    if (!RecentFileList::isReadableSettingsText(settingsBytes())) __builtin_trap();
    RecentFileList again;
    again.readList();
    if (again.files() != list.files()) __builtin_trap();
    return 0;
}
