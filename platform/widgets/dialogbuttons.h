#pragma once
// The buttons under a dialog laid out by layouts (one that is not built from
// a template): its accept button, the default, named "IDOK" and captioned as
// the dialog's action ("OK", "Start"), and "Cancel", named "IDCANCEL", as the
// template dialogs name theirs, so that callers and tests find them alike.
// Accepting or cancelling ends the dialog.

#include <QDialogButtonBox>
#include <QString>

class QDialog;

namespace platform {

QDialogButtonBox* acceptAndCancel(QDialog& dialog, const QString& acceptText);

}  // namespace platform
