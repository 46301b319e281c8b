/*
 * Lays out the wind dialog and moves its two numbers between members and edit fields.
 * DoDataExchange ties each field to its member and its permitted range, and the button for a calm
 * wind reuses that exchange to show the values it has set.
 */
#include "dialogs/winddialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/dialogtemplate.h"

CWindDialog::CWindDialog(QWidget* parent) : ExchangeDialog(parent) {
    platform::applyTemplate(*this, QStringLiteral("Wind"), 169, 92);
    QPushButton* ok = platform::addPushButton(*this, QStringLiteral("IDOK"), QStringLiteral("OK"),
                                              118, 70, 33, 14, platform::ButtonKind::Default);
    m_speedEdit = platform::addEdit(*this, QStringLiteral("IDC_WIND_SPEED"), 21, 20, 35, 12);
    m_directionEdit = platform::addEdit(*this, QStringLiteral("IDC_WIND_DIR"), 21, 43, 35, 13);
    platform::addLabel(*this, QStringLiteral("label_1055"), QStringLiteral("Wind Speed in MPH"), 64,
                       23, 92, 8);
    platform::addLabel(*this, QStringLiteral("label_1056"),
                       QStringLiteral("Wind Direction in Degree's"), 63, 46, 93, 9);
    QPushButton* zero = platform::addPushButton(*this, QStringLiteral("IDC_ZERO_WIND"),
                                                QStringLiteral("Zero Wind"), 19, 71, 40, 13);
    platform::applyTemplateTabOrder(*this);
    connect(ok, &QPushButton::clicked, this, &CWindDialog::accept);
    connect(zero, &QPushButton::clicked, this, &CWindDialog::OnZeroWind);
}

// The members must be zeroed before UpdateData(false), which writes members to fields; the other
// way round the old wind would stay on screen.
void CWindDialog::OnZeroWind() {
    m_nWindDir = 0;
    m_nWindSpeed = 0;
    UpdateData(false);
}

void CWindDialog::DoDataExchange(platform::DataExchange& exchange) {
    // Direction first, although its field is the second on screen.
    exchange.integer(*m_directionEdit, m_nWindDir, 0, 359);
    // Both bounds are inclusive, so 40 is accepted and 41 is not.
    exchange.integer(*m_speedEdit, m_nWindSpeed, 0, 40);
}
