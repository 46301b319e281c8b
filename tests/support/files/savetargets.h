#pragma once
// Saves tried against every kind of target and against a disk that fails.
//
// A target is what stands at the name a save is given: a regular file with
// old content, a new name, a named pipe, a device node (made with mknod, a
// null device), a socket or a folder. lookAt() records what is there, to
// show afterwards that a refused or failed save left it exactly as it was.
//
// saveInChild() runs one save in a forked child that meets a fault: a file
// size limit (RLIMIT_FSIZE, with SIGXFSZ ignored, as on a full disk), a
// failed fsync or a failed rename (made to fail with EIO by a seccomp
// filter, as a failing disk would), or a full 64 KiB tmpfs mounted in a
// mount namespace of the child's own. The child reports what the save said
// and what stood at the target afterwards; the test's own process is never
// limited, filtered or mounted on.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

namespace quelvartest {

enum class Target { Regular, NewName, NamedPipe, Device, Socket, Folder };
inline constexpr Target kEveryTarget[] = {Target::Regular, Target::NewName, Target::NamedPipe,
                                          Target::Device,  Target::Socket,  Target::Folder};
const char* nameOf(Target target);

// Makes `target` at `path`: a regular file holding `oldBytes`, nothing (a
// new name), a named pipe, a null device node, a listening socket's name or
// a folder holding one file. Empty on success, else why it cannot be made
// here (mknod not permitted): the test skips that case and says why.
QString makeTarget(Target target, const QString& path, const QByteArray& oldBytes);

// The words a save's refusal of `target` gives ("it is a named pipe");
// empty for the targets a save writes (a regular file, a new name).
QString refusalOf(Target target);

// What stands at a path: its file type (S_IFMT bits, 0 when nothing), its
// device number, its bytes (a regular file) or its entries (a folder).
struct Found {
    unsigned type = 0;
    unsigned long long device = 0;
    QByteArray bytes;
    QStringList entries;
    friend bool operator==(const Found&, const Found&) = default;
};
Found lookAt(const QString& path);
void PrintTo(const Found& found, std::ostream* out);

// The names in `folder`, sorted: a temporary file left behind shows here.
QStringList entriesOf(const QString& folder);

enum class Fault {
    FileSizeLimit,  // writes past 64 bytes fail with EFBIG
    FailedSync,     // fsync and fdatasync fail with EIO
    FailedRename,   // rename, renameat and renameat2 fail with EIO
    FullDisk,       // the folder is a 64 KiB tmpfs, filled to the last byte
};
const char* nameOf(Fault fault);
// The errno each fault gives the save.
int errnoOf(Fault fault);

struct ChildSave {
    QString skipped;  // why the fault cannot be made here; the case is skipped
    QString failure;  // why the child did not report (it crashed, ...); the case fails
    bool saved = false;
    QString error;              // what the save said
    Found before;               // what stood at the target just before the save
    Found after;                // and just after it
    QStringList entriesBefore;  // the folder's names just before the save
    QStringList entriesAfter;   // and just after it
};

// In a forked child: (for FullDisk, a tmpfs over `folder` in a mount
// namespace of its own), `oldBytes` written as the regular file `target`
// inside `folder` unless `oldBytes` is null (a new name), the disk filled
// (FullDisk), the fault brought on, then `save` run with `target`.
ChildSave saveInChild(Fault fault, const QString& folder, const QString& target,
                      const QByteArray& oldBytes,
                      const std::function<bool(const QString& target, QString* error)>& save);

}  // namespace quelvartest
