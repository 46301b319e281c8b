#include "platform/files/savefile.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QSaveFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("SaveFile", text); }

void say(QString* error, const QString& words) {
    if (error != nullptr) {
        *error = words;
    }
}

FileKind kindOfMode(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFREG: return FileKind::Regular;
    case S_IFDIR: return FileKind::Folder;
    case S_IFIFO: return FileKind::NamedPipe;
    case S_IFSOCK: return FileKind::Socket;
    case S_IFCHR:
    case S_IFBLK: return FileKind::Device;
    default: return FileKind::Other;
    }
}

}  // namespace

FileKind fileKind(const QByteArray& encodedName) {
    struct stat found {};
    if (encodedName.isEmpty() || ::stat(encodedName.constData(), &found) != 0) {
        return FileKind::Missing;
    }
    return kindOfMode(found.st_mode);
}

FileKind fileKindOf(int descriptor) {
    struct stat found {};
    if (::fstat(descriptor, &found) != 0) {
        return FileKind::Missing;
    }
    return kindOfMode(found.st_mode);
}

QString kindWords(FileKind kind) {
    switch (kind) {
    case FileKind::Missing:
    case FileKind::Regular: return {};
    case FileKind::Folder: return tr("a folder");
    case FileKind::NamedPipe: return tr("a named pipe");
    case FileKind::Socket: return tr("a socket");
    case FileKind::Device: return tr("a device");
    case FileKind::Other: break;
    }
    return tr("not a regular file");
}

QString saveRefusal(FileKind kind) {
    switch (kind) {
    case FileKind::Missing:
    case FileKind::Regular: return {};
    case FileKind::Other: return tr("it is not a regular file");
    default: return tr("it is %1").arg(kindWords(kind));
    }
}

bool saveFile(const QString& path, const ContentWriter& write, QString* error) {
    const QByteArray encodedName = QFile::encodeName(path);
    // Looked at before anything is opened: QSaveFile would rename its file
    // over a pipe or a device as over a regular file.
    if (const QString refusal = saveRefusal(fileKind(encodedName)); !refusal.isEmpty()) {
        say(error, refusal);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        say(error, file.errorString());
        return false;
    }
    // On any failure the temporary file is cancelled, and removed with
    // `file`; the name was never touched.
    const auto fail = [&](const QString& reason) {
        file.cancelWriting();
        say(error, reason);
        return false;
    };
    QString reason;
    if (!write(file, &reason)) {
        return fail(reason.isEmpty() ? file.errorString() : reason);
    }
    // What is still buffered goes to the disk now, where a failure is seen:
    // commit() would flush it and go on to the rename whatever came of it.
    // A disk that takes part of it leaves Qt with no reason ("Unknown
    // error"); the rest is tried once more, and fails with the disk's own.
    if (file.error() != QFileDevice::NoError || (!file.flush() && !file.flush())) {
        return fail(file.errorString());
    }
    if (::fsync(file.handle()) != 0) {
        return fail(qt_error_string(errno));
    }
    // Once more just before the rename: a pipe or a device put at the name
    // meanwhile is not replaced either.
    if (const QString refusal = saveRefusal(fileKind(encodedName)); !refusal.isEmpty()) {
        return fail(refusal);
    }
    if (!file.commit()) {
        say(error, file.errorString());
        return false;
    }
    return true;
}

bool saveFile(const QString& path, const QByteArray& bytes, QString* error) {
    return saveFile(
        path,
        [&bytes](QIODevice& file, QString*) {
            // Until all is written: after a part, the next write fails with
            // the disk's reason.
            for (qsizetype done = 0; done < bytes.size();) {
                const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
                if (written <= 0) {
                    return false;
                }
                done += written;
            }
            return true;
        },
        error);
}

}  // namespace platform
