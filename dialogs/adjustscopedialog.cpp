/*
 * Lays out the scope adjustment dialog and turns its button presses into changes of four click
 * counts. The constructor builds the controls and connects the buttons. The five adjusting buttons
 * all go through step(), which runs one of the plain rules on a copy of the counts, stores the
 * result and refreshes the edits. DoDataExchange() ties each count to its edit and its bounds.
 */
#include "dialogs/adjustscopedialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/dialogtemplate.h"

// Only the four edits are kept as members, because DoDataExchange() needs them later; the buttons
// are used just for the connections below.
CAdjustScopeDialog::CAdjustScopeDialog(QWidget* parent) : ExchangeDialog(parent) {
    platform::applyTemplate(*this, QStringLiteral("Adjust Scope"), 253, 118);
    QPushButton* ok = platform::addPushButton(*this, QStringLiteral("IDOK"), QStringLiteral("OK"),
                                              210, 97, 36, 14, platform::ButtonKind::Default);
    QPushButton* cancel = platform::addPushButton(*this, QStringLiteral("IDCANCEL"),
                                                  QStringLiteral("Cancel"), 211, 80, 35, 14);
    QPushButton* up = platform::addPushButton(*this, QStringLiteral("IDC_ADJUST_UP"),
                                              QStringLiteral("Adjust Up"), 61, 18, 50, 11);
    m_upEdit = platform::addEdit(*this, QStringLiteral("IDC_EDIT_UP"), 7, 15, 27, 14);
    QPushButton* down = platform::addPushButton(*this, QStringLiteral("IDC_ADJUST_DOWN"),
                                                QStringLiteral("Adjust Down"), 61, 39, 50, 11);
    m_downEdit = platform::addEdit(*this, QStringLiteral("IDC_EDIT_DOWN"), 7, 39, 27, 14);
    QPushButton* clear = platform::addPushButton(*this, QStringLiteral("IDC_CLEAR"),
                                                 QStringLiteral("Clear"), 109, 97, 33, 14);
    platform::addLabel(*this, QStringLiteral("label_1009"), QStringLiteral("Up"), 39, 18, 20, 8);
    platform::addLabel(*this, QStringLiteral("label_1010"), QStringLiteral("Down"), 39, 41, 21, 10);
    // Four clicks therefore make one minute of angle; the counts themselves stay in whole clicks.
    platform::addLabel(*this, QStringLiteral("label_clicks"),
                       QStringLiteral("Each click is 1/4 MOA"), 83, 64, 77, 8);
    m_leftEdit = platform::addEdit(*this, QStringLiteral("IDC_EDIT_LEFT"), 148, 16, 27, 14);
    m_rightEdit = platform::addEdit(*this, QStringLiteral("IDC_EDIT_RIGHT"), 201, 16, 27, 14);
    platform::addLabel(*this, QStringLiteral("label_1047"), QStringLiteral("Left"), 155, 32, 19, 9);
    platform::addLabel(*this, QStringLiteral("label_1048"), QStringLiteral("Right"), 206, 32, 24,
                       9);
    QPushButton* left = platform::addPushButton(*this, QStringLiteral("IDC_ADJUST_LEFT"),
                                                QStringLiteral("Adjust Left"), 141, 44, 43, 12);
    QPushButton* right = platform::addPushButton(*this, QStringLiteral("IDC_ADJUST_RIGHT"),
                                                 QStringLiteral("Adjust Right"), 193, 44, 44, 12);
    // This is given only the dialog, so it has to come after the last control has been added.
    platform::applyTemplateTabOrder(*this);

    // OK and Cancel go to the dialog's accept and reject; the other five buttons change the counts
    // and leave the dialog open.
    connect(ok, &QPushButton::clicked, this, &CAdjustScopeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CAdjustScopeDialog::reject);
    connect(up, &QPushButton::clicked, this, &CAdjustScopeDialog::OnAdjustUp);
    connect(down, &QPushButton::clicked, this, &CAdjustScopeDialog::OnAdjustDown);
    connect(clear, &QPushButton::clicked, this, &CAdjustScopeDialog::OnClear);
    connect(left, &QPushButton::clicked, this, &CAdjustScopeDialog::OnAdjustLeft);
    connect(right, &QPushButton::clicked, this, &CAdjustScopeDialog::OnAdjustRight);
}

void CAdjustScopeDialog::OnAdjustUp() { step(stepUp); }
void CAdjustScopeDialog::OnAdjustDown() { step(stepDown); }
void CAdjustScopeDialog::OnAdjustLeft() { step(stepLeft); }
void CAdjustScopeDialog::OnAdjustRight() { step(stepRight); }
void CAdjustScopeDialog::OnClear() { step(clearClicks); }

// The rule starts from the four members, not from the text in the edits. With m_nLeft at 1 and
// m_nRight at 0, Adjust Right gives 0 and 0, and a second press gives 0 and 1.
void CAdjustScopeDialog::step(void (*rule)(ScopeFields&)) {
    // The values must follow the order in which ScopeFields declares its fields: all are ints, so
    // a swapped pair would still compile.
    ScopeFields fields{m_nUp, m_nDown, m_nLeft, m_nRight};
    rule(fields);
    m_nUp = fields.up;
    m_nDown = fields.down;
    m_nLeft = fields.left;
    m_nRight = fields.right;
    // Runs once all four members are stored, since a step may change either field of a pair.
    UpdateData(false);
}

// The edits must exist before any exchange, as their pointers are dereferenced here. The limits
// are the ones withinBounds() tests, so the two have to change together. Down holds negative
// counts: twelve clicks down is -12, and 12 lies outside its range.
void CAdjustScopeDialog::DoDataExchange(platform::DataExchange& exchange) {
    exchange.integer(*m_upEdit, m_nUp, 0, kMostUp);
    exchange.integer(*m_downEdit, m_nDown, kMostDown, 0);
    exchange.integer(*m_leftEdit, m_nLeft, 0, kMostAcross);
    exchange.integer(*m_rightEdit, m_nRight, 0, kMostAcross);
}
