#pragma once
// A line edit of the program's own windows read as the dialogs' integer
// fields read theirs (training::readIntegerEntry), with the dialogs' words
// for a refusal.

#include <QString>

#include <optional>

class QLineEdit;

// The whole number in `field`, from `lowest` to `highest`; none, with
// "Please enter an integer." or "Please enter an integer between L and H."
// in `words`, when the text is no such number.
std::optional<int> readWholeNumber(const QLineEdit& field, int lowest, int highest, QString* words);
