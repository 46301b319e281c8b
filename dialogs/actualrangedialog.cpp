/*
 * Shows one whole number in a field the user cannot edit. The caller sets m_nRange before the run,
 * and DoDataExchange ties that member to the field the constructor made.
 */
#include "dialogs/actualrangedialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/dialogtemplate.h"

CActualRangeDialog::CActualRangeDialog(QWidget* parent) : ExchangeDialog(parent) {
    platform::applyTemplate(*this, QStringLiteral("Actual Range"), 183, 42);
    QPushButton* ok = platform::addPushButton(*this, QStringLiteral("IDOK"), QStringLiteral("OK"),
                                              129, 15, 36, 14, platform::ButtonKind::Default);
    m_rangeEdit = platform::addEdit(*this, QStringLiteral("IDC_RANGE"), 14, 14, 24, 12,
                                    platform::EditKind::ReadOnly);
    platform::addLabel(*this, QStringLiteral("label_1022"), QStringLiteral("Meters to Target"), 40,
                       16, 76, 9);
    platform::applyTemplateTabOrder(*this);
    connect(ok, &QPushButton::clicked, this, &CActualRangeDialog::accept);
}

void CActualRangeDialog::DoDataExchange(platform::DataExchange& exchange) {
    // The bounds admit the initial 0 as well as the 100 to 1000 m a situation can draw, so a range
    // of 437.0 m, passed as 437, is within them.
    exchange.integer(*m_rangeEdit, m_nRange, 0, 1000);
}
