/*
 * Turns the text of a line edit into a bounded integer, leaving the parsing to the training reader
 * and putting its two kinds of refusal into translated words.
 */
#include "app/simulator/wholenumberfield.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLineEdit>

#include <string_view>

#include "training/rangeentry.h"

std::optional<int> readWholeNumber(const QLineEdit& field, int lowest, int highest,
                                   QString* words) {
    // Kept in a named local, since the string_view below only points at these bytes and they must
    // outlive the read.
    const QByteArray text = field.text().toUtf8();
    const training::IntegerEntry entry = training::readIntegerEntry(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), lowest, highest);
    switch (entry.refusal) {
    case training::EntryRefusal::None: return entry.value;
    case training::EntryRefusal::NotInteger:
        *words = QCoreApplication::translate("WholeNumberField", "Please enter an integer.");
        break;
    case training::EntryRefusal::OutOfBounds:
        *words = QCoreApplication::translate("WholeNumberField",
                                             "Please enter an integer between %1 and %2.")
                     .arg(lowest)
                     .arg(highest);
        break;
    }
    return std::nullopt;
}
