#include "app/shell/quelvardoc.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/files/savefile.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

constexpr auto kMessageMap = std::to_array<MessageMapEntry<CQuelvarDoc>>({
    {ID_FILE_SAVE, &CQuelvarDoc::onFileSave},
});

QString displayName(const QString& path) { return QDir::toNativeSeparators(path); }

QString notRegularFile() { return CQuelvarDoc::tr("not a regular file"); }

// Why a file of `kind` is not opened with `flags`: a save names what it
// found (the one rule of what a save refuses, platform/files); an open says
// "not a regular file".
QString refusalFor(platform::FileKind kind, int flags) {
    if ((flags & O_ACCMODE) != O_RDONLY) {
        return platform::saveRefusal(kind);
    }
    return kind == platform::FileKind::Regular || kind == platform::FileKind::Missing
               ? QString()
               : notRegularFile();
}

// Opens the file named `encodedName` with `flags` (O_RDONLY, or O_WRONLY with
// O_CREAT and O_TRUNC) and returns its descriptor, or -1 with the reason in
// `reason`. Only a regular file (or a link to one) is ever opened: a name
// that is something else already is refused unopened (opening a device can
// do something of its own), and the open never waits, so a named pipe put in
// its place meanwhile is refused too instead of waiting for the other side
// for ever.
int openRegularFile(const QByteArray& encodedName, int flags, QString* reason) {
    if (const QString refusal = refusalFor(platform::fileKind(encodedName), flags);
        !refusal.isEmpty()) {
        *reason = refusal;
        return -1;
    }
    const int descriptor =
        ::open(encodedName.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        *reason = qt_error_string(errno);
        return -1;
    }
    const platform::FileKind opened = platform::fileKindOf(descriptor);
    if (opened != platform::FileKind::Regular) {
        ::close(descriptor);
        *reason = refusalFor(opened, flags);
        if (reason->isEmpty()) {
            *reason = notRegularFile();
        }
        return -1;
    }
    return descriptor;
}

// Hands `descriptor` to a QFile (which closes it) in `mode`; false, with
// the reason, if Qt cannot take it.
bool takeDescriptor(QFile& file, int descriptor, QIODevice::OpenMode mode, QString* reason) {
    if (!file.open(descriptor, mode, QFileDevice::AutoCloseHandle)) {
        *reason = file.errorString();
        ::close(descriptor);
        return false;
    }
    return true;
}

// Whether the absolute name of `encodedName` survives being held as a
// QString: decoding it for display and encoding it again gives the same
// bytes, for the name and, when it is relative, the folder it is in.
bool heldWithoutLoss(const QByteArray& encodedName) {
    const auto survives = [](const QByteArray& bytes) {
        return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
    };
    if (!survives(encodedName)) {
        return false;
    }
    if (encodedName.startsWith('/')) {
        return true;
    }
    char folder[4096];
    return ::getcwd(folder, sizeof folder) != nullptr && survives(QByteArray(folder));
}

}  // namespace

CQuelvarDoc::CQuelvarDoc() = default;

CQuelvarDoc::~CQuelvarDoc() = default;

bool CQuelvarDoc::onCommand(int id, bool run) {
    return dispatchCommand<CQuelvarDoc>(*this, kMessageMap, id, run);
}

bool CQuelvarDoc::OnNewDocument(const QString& title) {
    m_pathName.clear();
    m_cameFromExistingFile = false;
    m_title = title;
    emit titleChanged(m_title);
    return true;
}

bool CQuelvarDoc::canOpen(const QByteArray& encodedName, QString* error) {
    QString reason;
    if (encodedName.isEmpty()) {
        reason = tr("no file name given");
    } else if (const int descriptor = openRegularFile(encodedName, O_RDONLY, &reason);
               descriptor >= 0) {
        QFile file;
        if (takeDescriptor(file, descriptor, QIODevice::ReadOnly, &reason)) {
            file.close();
            return true;
        }
    }
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}

bool CQuelvarDoc::openDocument(const QByteArray& encodedName) {
    setPathName(encodedName);
    m_cameFromExistingFile = true;
    return true;
}

bool CQuelvarDoc::saveDocument(const QString& path, QString* error) {
    // The document holds nothing, so what it writes is nothing.
    QString reason;
    if (path.isEmpty()) {
        reason = tr("no file name given");
    } else if (const int descriptor =
                   openRegularFile(QFile::encodeName(path), O_WRONLY | O_CREAT | O_TRUNC, &reason);
               descriptor >= 0) {
        QFile file;
        if (takeDescriptor(file, descriptor, QIODevice::WriteOnly, &reason)) {
            file.close();
            return true;
        }
    }
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}

void CQuelvarDoc::onFileSave() {
    QString target = m_pathName;
    if (target.isEmpty() || m_cameFromExistingFile) {
        target = askSaveName();
        if (target.isEmpty()) {
            return;
        }
        // Nothing but a regular file is ever replaced: anything else is
        // refused before the question.
        const platform::FileKind existing = platform::fileKind(target);
        if (const QString refusal = platform::saveRefusal(existing); !refusal.isEmpty()) {
            reportSaveFailure(target, refusal);
            return;
        }
        if (existing == platform::FileKind::Regular && !confirmReplace(target)) {
            return;
        }
    }
    QString error;
    if (!saveDocument(target, &error)) {
        reportSaveFailure(target, error);
        return;
    }
    setPathName(QFile::encodeName(target));
    m_cameFromExistingFile = false;
}

QString CQuelvarDoc::askSaveName() const {
    QFileDialog dialog(m_dialogParent, tr("Save As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The replace question is asked by the document itself, through the
    // modal door like every other question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("All Files (*)"));
    if (m_pathName.isEmpty()) {
        dialog.selectFile(m_title);
    } else {
        dialog.selectFile(m_pathName);
    }
    if (platform::runModal(dialog) != platform::kIdOk) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

bool CQuelvarDoc::confirmReplace(const QString& path) const {
    QMessageBox box(QMessageBox::Warning, tr("Save As"),
                    tr("%1 already exists.\nDo you want to replace it?").arg(displayName(path)),
                    QMessageBox::Yes | QMessageBox::No, m_dialogParent);
    box.setObjectName(QStringLiteral("ConfirmReplace"));
    box.setDefaultButton(QMessageBox::No);
    platform::runModal(box);
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void CQuelvarDoc::reportSaveFailure(const QString& path, const QString& error) const {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("quelvar"),
                    tr("Cannot save %1: %2.").arg(displayName(path), error), QMessageBox::Ok,
                    m_dialogParent);
    box.setObjectName(QStringLiteral("SaveFailed"));
    platform::runModal(box);
}

void CQuelvarDoc::setPathName(const QByteArray& encodedName) {
    const QFileInfo file(QFile::decodeName(encodedName));
    m_pathName = file.absoluteFilePath();
    m_title = file.fileName();
    emit titleChanged(m_title);
    // The recent file list holds names as Qt does; one that would come back
    // as another name (bytes that are no UTF-8) is left out of it.
    if (heldWithoutLoss(encodedName)) {
        emit fileNamed(m_pathName);
    }
}
