/*
 * Builds the dialog at fixed template coordinates and turns a radio button click into a range in
 * metres. The constructor adds OK, Cancel and the ten choices, and ties each choice to a handler
 * of its own. A handler overwrites m_nBdcRange, which is the only result the caller reads once the
 * dialog has closed.
 */
#include "dialogs/setbdcdialog.h"

#include <QPushButton>
#include <QRadioButton>

#include "platform/widgets/dialogtemplate.h"

CSetBdcDialog::CSetBdcDialog(QWidget* parent) : ExchangeDialog(parent) {
    platform::applyTemplate(*this, QStringLiteral("Set BDC"), 167, 161);
    QPushButton* ok = platform::addPushButton(*this, QStringLiteral("IDOK"), QStringLiteral("OK"),
                                              119, 122, 41, 14, platform::ButtonKind::Default);
    QPushButton* cancel = platform::addPushButton(*this, QStringLiteral("IDCANCEL"),
                                                  QStringLiteral("Cancel"), 120, 142, 40, 14);
    // Neither connection touches m_nBdcRange. OK is not held back while no choice exists, and a
    // value clicked before Cancel stays in the member, so a caller must test the result of DoModal
    // first.
    connect(ok, &QPushButton::clicked, this, &CSetBdcDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CSetBdcDialog::reject);

    // Creates and connects a button in one call. The signal is clicked, which Qt does not emit for
    // setChecked, so marking a button from code would leave m_nBdcRange unchanged.
    const auto radio = [this](const char* name, const char* text, int x, int y, int width,
                              int height, void (CSetBdcDialog::*handler)()) {
        QRadioButton* button = platform::addRadioButton(
            *this, QString::fromLatin1(name), QString::fromLatin1(text), x, y, width, height);
        connect(button, &QRadioButton::clicked, this, handler);
    };
    // The first button's text ends in a blank, as the template has it.
    radio("IDC_BDC_100", "100 Meters ", 7, 22, 90, 9, &CSetBdcDialog::OnBdc100);
    radio("IDC_BDC_200", "200 Meters", 7, 36, 88, 8, &CSetBdcDialog::OnBdc200);
    platform::addLabel(*this, QStringLiteral("label_1008"), QStringLiteral("Select BDC Range"), 7,
                       7, 66, 12);
    radio("IDC_BDC_300", "300 Meters", 7, 50, 53, 9, &CSetBdcDialog::OnBdc300);
    radio("IDC_BDC_400", "400 Meters", 7, 63, 47, 11, &CSetBdcDialog::OnBdc400);
    radio("IDC_BDC_500", "500 Meters", 7, 76, 52, 11, &CSetBdcDialog::OnBdc500);
    radio("IDC_BDC_600", "600 Meters", 7, 90, 51, 11, &CSetBdcDialog::OnBdc600);
    radio("IDC_BDC_700", "700 Meters", 7, 102, 51, 12, &CSetBdcDialog::OnBdc700);
    radio("IDC_BDC_800", "800 Meters", 7, 115, 53, 12, &CSetBdcDialog::OnBdc800);
    radio("IDC_BDC_900", "900 Meters", 7, 128, 56, 12, &CSetBdcDialog::OnBdc900);
    radio("IDC_BDC_1000", "1000 Meters", 7, 142, 61, 9, &CSetBdcDialog::OnBdc1000);
    // Stands after the last control, so that all of them exist when the tab order is set.
    platform::applyTemplateTabOrder(*this);
}

// Assigning an int gives the optional a value: 300 clicked and then 500 leaves 500.
void CSetBdcDialog::OnBdc100() { m_nBdcRange = 100; }
void CSetBdcDialog::OnBdc200() { m_nBdcRange = 200; }
void CSetBdcDialog::OnBdc300() { m_nBdcRange = 300; }
void CSetBdcDialog::OnBdc400() { m_nBdcRange = 400; }
void CSetBdcDialog::OnBdc500() { m_nBdcRange = 500; }
void CSetBdcDialog::OnBdc600() { m_nBdcRange = 600; }
void CSetBdcDialog::OnBdc700() { m_nBdcRange = 700; }
void CSetBdcDialog::OnBdc800() { m_nBdcRange = 800; }
void CSetBdcDialog::OnBdc900() { m_nBdcRange = 900; }
void CSetBdcDialog::OnBdc1000() { m_nBdcRange = 1000; }
