#pragma once
// Writing a file whole or not at all: every file the program writes whole
// (the score sheets and range cards as CSV and PDF, the history's export,
// the Progress window's charts) is written here, and only onto a regular
// file or a new name. A named pipe, a device, a socket or a folder at the
// name is refused before anything is opened, with words that say which it
// is. The content goes to a temporary file beside the name, is flushed and
// synced to the disk, and only then is renamed over the name: a save that
// fails at any step (a full disk, a failed sync, a failed rename) says why
// and leaves what was at the name as it was, byte for byte.
//
// Qt's QSaveFile::commit() alone would not do: it flushes the last buffered
// bytes without looking at the result (a small file on a full disk is
// renamed over the old one empty) and ignores a failed sync.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

class QIODevice;

namespace platform {

// What a name stands for, symbolic links followed.
enum class FileKind {
    Missing,  // nothing there that can be looked at: a new name (or one a write will say more of)
    Regular,
    Folder,
    NamedPipe,
    Socket,
    Device,  // a character or block device
    Other,
};

// What `encodedName` (bytes as QFile::encodeName gives them) stands for now.
FileKind fileKind(const QByteArray& encodedName);
inline FileKind fileKind(const QString& path) { return fileKind(QFile::encodeName(path)); }
// What the open `descriptor` is.
FileKind fileKindOf(int descriptor);

// The kind in words for a message: "a folder", "a named pipe", "a socket",
// "a device", "not a regular file"; empty for Missing and Regular.
QString kindWords(FileKind kind);

// Why a save must not write onto a name of `kind` ("it is a named pipe");
// empty when it may: a regular file or a new name. The one rule of what a
// save refuses, for this path and the document's own save in place.
QString saveRefusal(FileKind kind);

// Writes the content into `file`, a sequential device in front of the
// temporary file; false, with the reason in `error` (or none: the disk's
// reason is told), when it could not.
using ContentWriter = std::function<bool(QIODevice& file, QString* error)>;

// Writes what `write` writes as the file at `path`, whole or not at all.
// False, with the reason in `error` (in words for a message: "it is a
// named pipe", "No space left on device"), when it was not written; `path`
// is then as it was.
bool saveFile(const QString& path, const ContentWriter& write, QString* error);
// The same with `bytes` as the content.
bool saveFile(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace platform
