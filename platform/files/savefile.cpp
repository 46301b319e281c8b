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

// What the content is written to: the temporary file, opened unbuffered,
// behind a buffer of this device's own whose every byte reaches the file or
// is reported with the disk's reason. Qt's own buffer would not do: a write
// the disk takes only in part is counted as an error "Unknown error", and
// every write after it fails without reaching the disk, whose reason (a full
// disk) is then never learnt; a large write taken in part is not reported
// at all. Here a part taken is followed by the rest, which fails with the
// disk's own reason. Sequential: the content is written once, in order.
class WholeWrites : public QIODevice {
public:
    explicit WholeWrites(QSaveFile& file) : m_file(file) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    // Writes what is buffered; false, with the reason, when the disk did
    // not take it all (or an earlier write failed).
    bool drain() {
        if (!m_reason.isEmpty()) return false;
        const bool whole = writeWhole(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        return whole;
    }
    const QString& reason() const { return m_reason; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        if (!m_reason.isEmpty()) return -1;
        m_buffer.append(data, length);
        if (m_buffer.size() >= kBufferBytes && !drain()) return -1;
        return length;
    }

private:
    static constexpr qsizetype kBufferBytes = 64 * 1024;

    bool writeWhole(const char* data, qint64 length) {
        for (qint64 done = 0; done < length;) {
            const qint64 written = m_file.write(data + done, length - done);
            if (written <= 0) {
                m_reason = m_file.errorString();
                return false;
            }
            done += written;
        }
        return true;
    }

    QSaveFile& m_file;
    QByteArray m_buffer;
    QString m_reason;
};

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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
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
    WholeWrites content(file);
    QString reason;
    if (!write(content, &reason)) {
        // The disk's reason first: a writer that fails because its writes
        // did has only its own words for it.
        return fail(!content.reason().isEmpty() ? content.reason()
                    : !reason.isEmpty()         ? reason
                                                : file.errorString());
    }
    // Everything on the disk now, each write's result looked at: commit()
    // alone would flush the last bytes and rename whatever came of it.
    if (!content.drain()) {
        return fail(content.reason());
    }
    if (file.error() != QFileDevice::NoError) {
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
        path, [&bytes](QIODevice& file, QString*) { return file.write(bytes) == bytes.size(); },
        error);
}

}  // namespace platform
