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

constexpr auto kMessageMap = std::to_array<MessageMapEntry<CQuelvarDoc>>({
    {ID_FILE_SAVE, &CQuelvarDoc::OnFileSave},
});

QString displayName(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

CQuelvarDoc::CQuelvarDoc() = default;

CQuelvarDoc::~CQuelvarDoc() = default;

bool CQuelvarDoc::OnCmdMsg(int id, bool run) {
    return DispatchCommand<CQuelvarDoc>(*this, kMessageMap, id, run);
}

bool CQuelvarDoc::OnNewDocument(const QString& title) {
    m_strPathName.clear();
    m_bCameFromExistingFile = false;
    m_strTitle = title;
    emit titleChanged(m_strTitle);
    return true;
}

bool CQuelvarDoc::CanOpen(const QString& path, QString* error) {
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

bool CQuelvarDoc::OnOpenDocument(const QString& path) {
    setPathName(path);
    m_bCameFromExistingFile = true;
    return true;
}

bool CQuelvarDoc::OnSaveDocument(const QString& path, QString* error) {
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

void CQuelvarDoc::OnFileSave() {
    QString target = m_strPathName;
    if (target.isEmpty() || m_bCameFromExistingFile) {
        target = askSaveName();
        if (target.isEmpty()) {
            return;
        }
        if (QFileInfo::exists(target) && !confirmReplace(target)) {
            return;
        }
    }
    QString error;
    if (!OnSaveDocument(target, &error)) {
        reportSaveFailure(target, error);
        return;
    }
    setPathName(target);
    m_bCameFromExistingFile = false;
}

QString CQuelvarDoc::askSaveName() const {
    QFileDialog dialog(m_pDialogParent, tr("Save As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The replace question is asked by the document itself, through the
    // modal door like every other question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("All Files (*)"));
    if (m_strPathName.isEmpty()) {
        dialog.selectFile(m_strTitle);
    } else {
        dialog.selectFile(m_strPathName);
    }
    if (platform::RunModal(dialog) != platform::kIdOk) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

bool CQuelvarDoc::confirmReplace(const QString& path) const {
    QMessageBox box(QMessageBox::Warning, tr("Save As"),
                    tr("%1 already exists.\nDo you want to replace it?").arg(displayName(path)),
                    QMessageBox::Yes | QMessageBox::No, m_pDialogParent);
    box.setObjectName(QStringLiteral("ConfirmReplace"));
    box.setDefaultButton(QMessageBox::No);
    platform::RunModal(box);
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void CQuelvarDoc::reportSaveFailure(const QString& path, const QString& error) const {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("quelvar"),
                    tr("Cannot save %1: %2.").arg(displayName(path), error), QMessageBox::Ok,
                    m_pDialogParent);
    box.setObjectName(QStringLiteral("SaveFailed"));
    platform::RunModal(box);
}

void CQuelvarDoc::setPathName(const QString& path) {
    m_strPathName = QFileInfo(path).absoluteFilePath();
    m_strTitle = QFileInfo(path).fileName();
    emit titleChanged(m_strTitle);
    emit fileNamed(m_strPathName);
}
