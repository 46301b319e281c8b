/*
 * Asks for a path to save to and whether a file already there may be replaced, and reports a write
 * that failed. askSaveName writes nothing itself: it returns the path, or an empty string when the
 * user backs out at either question, and the caller does the writing.
 */
#include "app/windows/savename.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/widgets/modal.h"

namespace {

bool confirmReplace(QWidget* parent, const QString& caption, const QString& path) {
    QMessageBox box(QMessageBox::Warning, caption,
                    QObject::tr("%1 already exists.\nDo you want to replace it?")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("ConfirmReplace"));
    // Enter pressed out of habit keeps the existing file.
    box.setDefaultButton(QMessageBox::No);
    platform::runModal(box);
    // Anything but a press on Yes, closing the box included, counts as a refusal.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

}  // namespace

QString askSaveName(QWidget* parent, const SaveQuestion& question) {
    QFileDialog dialog(parent, question.caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The replace question comes through the modal door too, below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(question.filter);
    dialog.setDefaultSuffix(question.suffix);
    // A full path brings its own folder; a bare name such as "card.csv" is offered in the home
    // folder.
    if (QFileInfo(question.suggested).isAbsolute()) {
        dialog.selectFile(question.suggested);
    } else {
        dialog.setDirectory(QDir::homePath());
        dialog.selectFile(question.suggested);
    }
    if (platform::runModal(dialog) != platform::kIdOk || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString path = dialog.selectedFiles().constFirst();
    // Only a regular file is offered to be replaced; anything else there is
    // refused by the write, which says why.
    if (QFileInfo(path).isFile() && !confirmReplace(parent, question.caption, path)) {
        // Declining ends the whole question; the file dialog does not come back for another name.
        return {};
    }
    return path;
}

void reportWriteFailure(QWidget* parent, const QString& name, const QString& caption,
                        const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(name);
    platform::runModal(box);
}
