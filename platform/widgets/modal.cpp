#include "platform/widgets/modal.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace platform {
namespace {
ModalHook& installedHook() {
    static ModalHook hook;
    return hook;
}
}  // namespace

ModalHook setModalHook(ModalHook hook) { return std::exchange(installedHook(), std::move(hook)); }

int runModal(QDialog& dialog) {
    if (installedHook()) {
        // Answer from inside the modal loop, so the dialog is really shown
        // and modal while the hook drives it.
        QPointer<QDialog> running(&dialog);
        QTimer::singleShot(0, &dialog, [running] {
            if (running && running->isVisible() && installedHook()) {
                installedHook()(*running);
            }
        });
    }
    return dialog.exec() == QDialog::Accepted ? kIdOk : kIdCancel;
}

}  // namespace platform
