/*
 * Moves integers between a dialog's members and its edits, saving in two stages so that a refusal
 * leaves the members as they were. UpdateData makes one DataExchange for a single direction and
 * lets DoDataExchange pass fields to integer(); complete() then either writes the held values or
 * shows the refusal. Accepting the dialog takes the same path and closes it only on success.
 */
#include "platform/widgets/dataexchange.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>

#include "platform/widgets/modal.h"

namespace platform {
namespace {
bool isBlank(QChar character) {
    return character == QLatin1Char(' ') || character == QLatin1Char('\t');
}

// Far beyond any int, so a longer run of digits only needs to stay above it.
constexpr long long kBeyondAnyInt = 1LL << 40;
}  // namespace

IntegerReading readInteger(QStringView text, int minimum, int maximum) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    bool negative = false;
    if (begin < end && (text[begin] == QLatin1Char('+') || text[begin] == QLatin1Char('-'))) {
        negative = text[begin] == QLatin1Char('-');
        ++begin;
    }
    // Catches empty text, blanks alone and a lone sign; "+ 5" fails in the loop below, since no
    // blank may follow the sign.
    if (begin == end) {
        return {Refusal::NotInteger, 0};
    }
    long long magnitude = 0;
    for (qsizetype index = begin; index < end; ++index) {
        const char16_t character = text[index].unicode();
        if (character < u'0' || character > u'9') {
            return {Refusal::NotInteger, 0};
        }
        // Stops growing past the limit but still checks the remaining characters: fourteen nines
        // stay at 9999999999999 and end as OutOfBounds, while a letter after them gives
        // NotInteger.
        if (magnitude < kBeyondAnyInt) {
            magnitude = magnitude * 10 + (character - u'0');
        }
    }
    // Negated as a long long, because the magnitude of -2147483648 does not fit an int.
    const long long value = negative ? -magnitude : magnitude;
    if (value < minimum || value > maximum) {
        return {Refusal::OutOfBounds, 0};
    }
    return {Refusal::None, static_cast<int>(value)};
}

QString notIntegerMessage() { return QStringLiteral("Please enter an integer."); }

QString boundsMessage(int minimum, int maximum) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(minimum).arg(maximum);
}

void DataExchange::integer(QLineEdit& field, int& member, int minimum, int maximum) {
    if (!saving()) {
        field.setText(QString::number(member));
        return;
    }
    if (m_refusal != Refusal::None) {
        return;  // the first refused field stops the exchange
    }
    const IntegerReading reading = readInteger(field.text(), minimum, maximum);
    switch (reading.refusal) {
    // Holds the member's address, so the member must stay in place until complete().
    case Refusal::None: m_pending.push_back({&member, reading.value}); return;
    case Refusal::NotInteger: m_message = notIntegerMessage(); break;
    case Refusal::OutOfBounds: m_message = boundsMessage(minimum, maximum); break;
    }
    m_refusal = reading.refusal;
    m_refusedField = &field;
}

bool DataExchange::complete(QWidget& owner) {
    if (!saving()) {
        return true;
    }
    if (m_refusal == Refusal::None) {
        for (const Pending& each : m_pending) {
            *each.member = each.value;
        }
        m_pending.clear();
        return true;
    }
    QMessageBox refusal(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), m_message,
                        QMessageBox::Ok, &owner);
    runModal(refusal);
    m_refusedField->setFocus(Qt::OtherFocusReason);
    m_refusedField->selectAll();
    return false;
}

int ExchangeDialog::DoModal() {
    // Loading cannot be refused, so the result is ignored.
    UpdateData(false);
    return runModal(*this);
}

bool ExchangeDialog::UpdateData(bool saveAndValidate) {
    DataExchange exchange(saveAndValidate ? DataExchange::Direction::Save
                                          : DataExchange::Direction::Load);
    DoDataExchange(exchange);
    return exchange.complete(*this);
}

void ExchangeDialog::accept() {
    if (UpdateData(true)) {
        QDialog::accept();
    }
}

// With nothing exchanged complete() succeeds, so OK simply closes such a dialog.
void ExchangeDialog::DoDataExchange(DataExchange& /*exchange*/) {}

}  // namespace platform
