/*
 * Makes the kinds of file system entry a save can meet at its path, and runs a save while a write,
 * sync or rename is made to fail. A seccomp filter cannot be removed once installed, so
 * saveInChild forks and the child brings the fault on itself alone. The child sets up, looks at
 * the target and its folder, saves, looks again and streams a ChildSave into a pipe. The parent
 * reads the pipe to its end, reaps the child and decodes the result. Setup steps return an empty
 * string for success, else the reason.
 */
#include "tests/support/files/savetargets.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelvartest {

namespace {

// In bytes. A single write of 100 bytes to a new file stores 64, and the next one fails with
// EFBIG; a save of 64 bytes or fewer never meets the limit.
constexpr rlim_t kFileSizeLimit = 64;
// The parent reads the pipe without a timeout, so this bounds its wait as well.
constexpr unsigned kChildSeconds = 60;
constexpr const char* kTmpfsOptions = "size=64k";

#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
// Zero marks a processor without a filter; failCalls then returns a reason before it builds
// anything.
constexpr unsigned kAuditArch = 0;
#endif

QString systemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Makes every call of `calls` fail with `error` in this process from now on
// (seccomp's filter mode, which needs no privilege once no new ones can be
// gained). Empty on success, else why not.
QString failCalls(const std::vector<long>& calls, int error) {
    if (kAuditArch == 0) {
        return QStringLiteral("no seccomp filter is written for this processor");
    }
    // System call numbers differ between architectures, so the architecture is compared first: a
    // match jumps over the ALLOW, any other falls into it. The last load leaves the call's number
    // in the accumulator for the comparisons below.
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : calls) {
        // On a match the next instruction returns the error; otherwise that one is skipped and the
        // next call is compared. Two calls make a program of 4 + 2 * 2 + 1 = 9 instructions.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
        program.push_back(
            BPF_STMT(BPF_RET | BPF_K,
                     SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)));
    }
    // Calls that are not listed end here. The kernel rejects a filter whose last jump would lead
    // past its end.
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    // The filter points into the vector's storage, so it is made after the last push_back, which
    // could move that storage.
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        return QStringLiteral("seccomp filters are not permitted here: ") + systemWords(errno);
    }
    return {};
}

// The system calls by which a rename can reach the kernel; one left out would still succeed. Some
// processors, 64-bit ARM among them, have no SYS_rename, hence the guards.
std::vector<long> renameCalls() {
    std::vector<long> calls{SYS_renameat};
#ifdef SYS_rename
    calls.push_back(SYS_rename);
#endif
#ifdef SYS_renameat2
    calls.push_back(SYS_renameat2);
#endif
    return calls;
}

// A tmpfs of 64 KiB over `folder`, seen by this process only.
QString mountSmallTmpfs(const QString& folder) {
    // The namespace must be separate before anything is mounted. It goes away with the child, and
    // the tmpfs with it, so nothing needs unmounting. Without the privilege this takes, the reason
    // returned makes the case a skipped one.
    if (::unshare(CLONE_NEWNS) != 0) {
        return QStringLiteral("no mount namespace of its own may be made here (unshare: %1)")
            .arg(systemWords(errno));
    }
    // Nothing mounted here reaches the namespace the child came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, kTmpfsOptions) != 0) {
        return QStringLiteral("no tmpfs may be mounted here (mount: %1)").arg(systemWords(errno));
    }
    return {};
}

// Fills the file system `folder` is on: a file of its own written until no
// byte more goes in.
QString fill(const QString& folder) {
    // This file stays in the folder, so it appears in the listings both before and after the save.
    const int descriptor =
        ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("fill"))).constData(),
               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return QStringLiteral("the filling cannot be made");
    const std::vector<char> block(4096, 'f');
    int error = 0;
    while (error == 0) {
        // A short write counts as progress and the loop goes round again; only a negative result
        // ends it, and its errno tells a full disk from another failure.
        if (::write(descriptor, block.data(), block.size()) < 0) error = errno;
    }
    // The last bytes of a block that did not fit whole.
    while (::write(descriptor, block.data(), 1) == 1) {
    }
    ::close(descriptor);
    return error == ENOSPC ? QString()
                           : QStringLiteral("the disk did not fill: ") + systemWords(error);
}

// A pipe may take only part of the bytes at once, so the rest is offered again from where the last
// write stopped.
bool writeAll(int descriptor, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done,
                                        static_cast<std::size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += written;
    }
    return true;
}

// Reads until end of file, which comes only once every write end of the pipe is closed. A read
// error returns what has arrived so far.
QByteArray readAll(int descriptor) {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return bytes;
        bytes.append(buffer, got);
    }
}

// The device number travels as a quint64, whatever the width of dev_t. The order of the fields
// must match the reading operator below.
QDataStream& operator<<(QDataStream& out, const Found& found) {
    return out << found.type << quint64(found.device) << found.bytes << found.entries;
}

QDataStream& operator>>(QDataStream& in, Found& found) {
    quint64 device = 0;
    in >> found.type >> device >> found.bytes >> found.entries;
    found.device = device;
    return in;
}

// Writes `result` to `report` and ends the child, with none of the
// process's exit handlers run (they belong to the test's process).
[[noreturn]] void sendAndEnd(int report, const ChildSave& result) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // saveInChild reads these in the same order; a field added here must be added there in the
    // same place. The file size limit does not apply to a pipe, so a report longer than 64 bytes
    // still passes.
    out << result.skipped << result.failure << result.saved << result.error << result.before
        << result.after << result.entriesBefore << result.entriesAfter;
    writeAll(report, bytes);
    ::_exit(0);
}

// The child's side: everything it does until it reports. Never returns.
[[noreturn]] void runChild(int report, Fault fault, const QString& folder, const QString& target,
                           const QByteArray& oldBytes,
                           const std::function<bool(const QString&, QString*)>& save) {
    ChildSave result;
    // Ends the child with whatever the result holds at that moment, so the code after a send()
    // runs only if the step before it worked.
    const auto send = [&] { sendAndEnd(report, result); };
    // A child that hangs ends on SIGALRM, and its case fails.
    ::alarm(kChildSeconds);
    // The mount hides what the folder held, so it comes before the old file is written, which then
    // lies on the small file system too.
    if (fault == Fault::FullDisk) {
        result.skipped = mountSmallTmpfs(folder);
        if (!result.skipped.isEmpty()) send();
    }
    // A null array means no old file, while an empty one that is not null makes an old file of no
    // bytes. The file closes at the end of this block, before a limit or a full disk could cut it
    // short.
    if (!oldBytes.isNull()) {
        QFile old(target);
        if (!old.open(QIODevice::WriteOnly) || old.write(oldBytes) != oldBytes.size()) {
            result.failure = QStringLiteral("the old file cannot be written");
            send();
        }
    }
    switch (fault) {
    case Fault::FileSizeLimit: {
        // By default this signal ends the process. Ignored, it lets the write return EFBIG, the
        // error errnoOf names for this fault.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered and the hard one is passed back as read, which needs no
        // privilege.
        limit.rlim_cur = kFileSizeLimit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            result.skipped = QStringLiteral("no file size limit may be set here");
        }
        break;
    }
    case Fault::FailedSync: {
        // Both sync calls fail, so it does not matter which one the save uses; its writes still
        // succeed.
        std::vector<long> calls{SYS_fsync};
#ifdef SYS_fdatasync
        calls.push_back(SYS_fdatasync);
#endif
        result.skipped = failCalls(calls, EIO);
        break;
    }
    case Fault::FailedRename: result.skipped = failCalls(renameCalls(), EIO); break;
    case Fault::FullDisk: result.failure = fill(folder); break;
    }
    // Without the fault in force the save would prove nothing, so it is not tried.
    if (!result.skipped.isEmpty() || !result.failure.isEmpty()) send();
    // Looked at after the fault is in place, so the setup's own traces are in both pictures and a
    // difference comes from the save, such as a temporary file left in the folder.
    result.before = lookAt(target);
    result.entriesBefore = entriesOf(folder);
    result.saved = save(target, &result.error);
    result.after = lookAt(target);
    result.entriesAfter = entriesOf(folder);
    sendAndEnd(report, result);
}

}  // namespace

const char* nameOf(Target target) {
    switch (target) {
    case Target::Regular: return "a regular file";
    case Target::NewName: return "a new name";
    case Target::NamedPipe: return "a named pipe";
    case Target::Device: return "a device node";
    case Target::Socket: return "a socket";
    case Target::Folder: return "a folder";
    }
    return "?";
}

// Returns an empty string once the entry exists, else why not. The path should be free: a pipe,
// device or socket cannot be made over an existing entry, while a regular file is overwritten.
// Only Target::Regular uses `oldBytes`.
QString makeTarget(Target target, const QString& path, const QByteArray& oldBytes) {
    const QByteArray name = QFile::encodeName(path);
    switch (target) {
    case Target::Regular: {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(oldBytes) == oldBytes.size()) return {};
        return QStringLiteral("cannot write ") + path;
    }
    case Target::NewName: return {};
    case Target::NamedPipe:
        return ::mkfifo(name.constData(), 0600) == 0
                   ? QString()
                   : QStringLiteral("mkfifo: ") + systemWords(errno);
    case Target::Device:
        // The null device's number: were it written, nothing would come of it.
        if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) return {};
        return QStringLiteral("no device node may be made here (mknod: %1)")
            .arg(systemWords(errno));
    case Target::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte is kept for the terminating zero, which the zeroed address supplies. Linux has
        // 108 bytes here, so a name of 107 fits and one of 108 is refused.
        if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) {
            return QStringLiteral("the socket's name is too long: ") + path;
        }
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Binding is what creates the entry in the file system, and it remains after the
        // descriptor is closed.
        const bool bound =
            descriptor >= 0 &&
            ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        // Kept before close, which may change errno.
        const int error = errno;
        if (descriptor >= 0) ::close(descriptor);
        return bound ? QString() : QStringLiteral("bind: ") + systemWords(error);
    }
    case Target::Folder: {
        // Naming the file touches nothing on disk; the folder is made first in the condition
        // below. The entry inside lets lookAt show whether the contents survived.
        QFile inside(QDir(path).filePath(QStringLiteral("inside")));
        if (QDir().mkpath(path) && inside.open(QIODevice::WriteOnly) && inside.write("x") == 1) {
            return {};
        }
        return QStringLiteral("cannot make the folder ") + path;
    }
    }
    return QStringLiteral("no such target");
}

QString refusalOf(Target target) {
    switch (target) {
    case Target::Regular:
    case Target::NewName: return {};
    case Target::NamedPipe: return QStringLiteral("it is a named pipe");
    case Target::Device: return QStringLiteral("it is a device");
    case Target::Socket: return QStringLiteral("it is a socket");
    case Target::Folder: return QStringLiteral("it is a folder");
    }
    return {};
}

// Uses lstat, so a symbolic link is described itself and not what it points to. Only a regular
// file is opened, since opening a pipe that has no writer would block. If lstat fails, the default
// Found is returned.
Found lookAt(const QString& path) {
    Found found;
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return found;
    found.type = status.st_mode & S_IFMT;
    // The number of the device the node stands for, not of the file system that holds it.
    found.device = status.st_rdev;
    if (S_ISREG(status.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) found.bytes = file.readAll();
    } else if (S_ISDIR(status.st_mode)) {
        found.entries = entriesOf(path);
    }
    return found;
}

void PrintTo(const Found& found, std::ostream* out) {
    switch (found.type) {
    case 0: *out << "nothing"; return;
    case S_IFREG: *out << "a regular file of " << found.bytes.size() << " bytes"; break;
    case S_IFDIR:
        *out << "a folder of " << found.entries.join(QLatin1Char(',')).toStdString();
        break;
    case S_IFIFO: *out << "a named pipe"; break;
    case S_IFSOCK: *out << "a socket"; break;
    case S_IFCHR: *out << "a character device " << found.device; break;
    default: *out << "type " << found.type; break;
    }
    // Contents are quoted up to 80 bytes; from 81 on only the size is shown.
    if (found.type == S_IFREG && found.bytes.size() <= 80) {
        *out << " \"" << found.bytes.toStdString() << '"';
    }
}

// Hidden brings in dot files and System brings in pipes, sockets and devices, which QDir otherwise
// leaves out. Sorting by name lets two listings be compared directly.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const char* nameOf(Fault fault) {
    switch (fault) {
    case Fault::FileSizeLimit: return "a file size limit (as on a full disk)";
    case Fault::FailedSync: return "a failed sync";
    case Fault::FailedRename: return "a failed rename";
    case Fault::FullDisk: return "a full tmpfs";
    }
    return "?";
}

// Must agree with what runChild sets up: the limit's EFBIG, the EIO handed to failCalls, and the
// ENOSPC that fill waits for.
int errnoOf(Fault fault) {
    switch (fault) {
    case Fault::FileSizeLimit: return EFBIG;
    case Fault::FailedSync:
    case Fault::FailedRename: return EIO;
    case Fault::FullDisk: return ENOSPC;
    }
    return 0;
}

// `save` runs in the child's copy of memory, so changes it makes to captured variables do not
// reach the caller; only the fields of ChildSave come back.
ChildSave saveInChild(Fault fault, const QString& folder, const QString& target,
                      const QByteArray& oldBytes,
                      const std::function<bool(const QString& target, QString* error)>& save) {
    ChildSave result;
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        result.failure = QStringLiteral("no pipe to the child");
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        result.failure = QStringLiteral("fork: ") + systemWords(errno);
        ::close(channel[0]);
        ::close(channel[1]);
        return result;
    }
    if (child == 0) {
        ::close(channel[0]);
        runChild(channel[1], fault, folder, target, oldBytes, save);
    }
    ::close(channel[1]);
    // Reading comes before waitpid: a report larger than the pipe holds would block the child in
    // its write while the parent waited for it to end. The parent's own write end is closed by
    // now, or end of file would not come.
    const QByteArray report = readAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child stopped by its alarm gives "the child ended on signal 14".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.isEmpty()) {
        result.failure = WIFSIGNALED(status)
                             ? QStringLiteral("the child ended on signal %1").arg(WTERMSIG(status))
                             : QStringLiteral("the child ended without a report");
        return result;
    }
    QDataStream in(report);
    in >> result.skipped >> result.failure >> result.saved >> result.error >> result.before >>
        result.after >> result.entriesBefore >> result.entriesAfter;
    // A report that ends early leaves the stream in an error state, and the fields it did not
    // reach cannot be relied on.
    if (in.status() != QDataStream::Ok) result.failure = QStringLiteral("the report was cut short");
    return result;
}

}  // namespace quelvartest
