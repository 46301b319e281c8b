/*
 * Makes an Ok and Cancel button box whose signals accept or reject the given dialog.
 */
#include "platform/widgets/dialogbuttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace platform {

QDialogButtonBox* acceptAndCancel(QDialog& dialog, const QString& acceptText) {
    // The box has no parent yet: the caller has to put it into the dialog's layout, which then
    // makes the dialog its owner.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* accept = buttons->button(QDialogButtonBox::Ok);
    accept->setText(acceptText);
    accept->setObjectName(QStringLiteral("IDOK"));
    accept->setDefault(true);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(QDialog::tr("Cancel"));
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace platform
