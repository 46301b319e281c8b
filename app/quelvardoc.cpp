/*
 * Keeps a document's title, its path and whether that path came from opening a file; no content is
 * kept. The save command comes in through onCommand and the message map to onFileSave, which
 * settles the name, writes, and only then adopts the name. setPathName changes path and title
 * together and signals both. openDocument checks nothing itself, so canOpen is the test to make
 * before it.
 */
#include "app/quelvardoc.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <array>

#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

namespace {

// A command this document is to handle needs a row here.
constexpr auto kMessageMap = std::to_array<MessageMapEntry<CQuelvarDoc>>({
    {ID_FILE_SAVE, &CQuelvarDoc::onFileSave},
});

QString displayName(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

CQuelvarDoc::CQuelvarDoc() = default;

CQuelvarDoc::~CQuelvarDoc() = default;

bool CQuelvarDoc::onCommand(int id, bool run) {
    return dispatchCommand<CQuelvarDoc>(*this, kMessageMap, id, run);
}

// The cleared path makes the first save ask for a name. Only the title is signalled, as there is
// no file to name yet.
bool CQuelvarDoc::OnNewDocument(const QString& title) {
    m_pathName.clear();
    m_cameFromExistingFile = false;
    m_title = title;
    emit titleChanged(m_title);
    return true;
}

bool CQuelvarDoc::canOpen(const QString& path, QString* error) {
    const auto refuse = [error](const QString& reason) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    };
    if (path.isEmpty()) {
        return refuse(tr("no file name given"));
    }
    // Only a regular file (or a link to one) is tried: opening a named pipe
    // would wait for a writer for ever, and a folder or a device is no file
    // of the user's.
    const QFileInfo info(path);
    // Must come before open(). A path that does not exist passes this test and is refused below
    // with the system's own reason.
    if (info.exists() && !info.isFile()) {
        return refuse(tr("not a regular file"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refuse(file.errorString());
    }
    file.close();
    return true;
}

bool CQuelvarDoc::openDocument(const QString& path) {
    setPathName(path);
    // Makes the next save ask for a name although the path is known: saving writes an empty file,
    // which would wipe out the one opened.
    m_cameFromExistingFile = true;
    return true;
}

bool CQuelvarDoc::saveDocument(const QString& path, QString* error) {
    // The document holds nothing, so what it writes is nothing.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    file.close();
    return true;
}

void CQuelvarDoc::onFileSave() {
    QString target = m_pathName;
    // Untitled and opened documents ask. After a successful save the path is set and the flag is
    // false, so the next save writes to the same file without a question.
    if (target.isEmpty() || m_cameFromExistingFile) {
        target = askSaveName();
        if (target.isEmpty()) {
            return;
        }
        if (QFileInfo::exists(target) && !confirmReplace(target)) {
            return;
        }
    }
    QString error;
    if (!saveDocument(target, &error)) {
        reportSaveFailure(target, error);
        return;
    }
    // Done only after the write succeeded; a failed save leaves path, title and flag alone, and
    // the next attempt starts from the same state.
    setPathName(target);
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
    // Cancelling gives an empty name, which onFileSave takes as the end of the save.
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
    // Enter alone must not replace a file.
    box.setDefaultButton(QMessageBox::No);
    platform::runModal(box);
    // Anything but Yes counts as a refusal.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void CQuelvarDoc::reportSaveFailure(const QString& path, const QString& error) const {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("quelvar"),
                    tr("Cannot save %1: %2.").arg(displayName(path), error), QMessageBox::Ok,
                    m_dialogParent);
    box.setObjectName(QStringLiteral("SaveFailed"));
    platform::runModal(box);
}

void CQuelvarDoc::setPathName(const QString& path) {
    // Made absolute so that a later change of the working folder does not change which file is
    // meant: in /tmp, "notes/a.txt" gives the path "/tmp/notes/a.txt" and the title "a.txt".
    m_pathName = QFileInfo(path).absoluteFilePath();
    m_title = QFileInfo(path).fileName();
    // Both members are set before either signal, so a listener that reads the document sees a
    // matching pair.
    emit titleChanged(m_title);
    emit fileNamed(m_pathName);
}
