#pragma once
// The About box (template IDD_ABOUT): the title and version, a note on the
// shareware terms and who makes the program. It only shows information; it
// has no caption and no close box, and OK, Enter or Escape close it.

#include <QDialog>

class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);

    // Runs the box modally: platform::kIdOk after OK or Enter, kIdCancel after Escape.
    int DoModal();
};
