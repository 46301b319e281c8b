/*
 * Builds a small fixed box of labels with a single OK button. All the controls are made in the
 * constructor, and DoModal then runs the finished box and hands back the result of the run.
 */
#include "dialogs/aboutdialog.h"

#include <QPushButton>

#include "platform/widgets/dialogtemplate.h"
#include "platform/widgets/modal.h"

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    // The caption is empty because the bare frame has none to show. Controls are placed as x, y,
    // width, height in the units of this 141 by 201 size: OK ends at 84 + 50 = 134 across and 180
    // + 14 = 194 down, just inside.
    platform::applyTemplate(*this, QString(), 141, 201, platform::DialogFrame::Bare);
    QPushButton* ok = platform::addPushButton(*this, QStringLiteral("IDOK"), QStringLiteral("OK"),
                                              84, 180, 50, 14, platform::ButtonKind::Default);
    platform::addLabel(*this, QStringLiteral("label_title"), QStringLiteral("Tarkevo Version 2.0"),
                       20, 15, 110, 14);
    platform::addLabel(*this, QStringLiteral("label_maker"),
                       QStringLiteral("Made by the quelvar developers"), 40, 135, 66, 29);
    platform::addLabel(*this, QStringLiteral("label_shareware"),
                       QStringLiteral("This program is shareware. Questions and suggestions "
                                      "are welcome: send them to the quelvar developers."),
                       20, 94, 105, 35);
    platform::addLabel(*this, QStringLiteral("label_closing"),
                       QStringLiteral("Copyright 2026 the quelvar developers"), 7, 170, 71, 24);
    platform::applyTemplateTabOrder(*this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int CAboutDialog::DoModal() { return platform::runModal(*this); }
