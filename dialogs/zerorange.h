#pragma once
// The zero range dialog's value. The dialog opens with no radio button marked
// and is not told the current zero range; the last radio button clicked
// decides. OK before any choice keeps the current zero range, so the state
// stays one of the ten steps the ballistic solution knows.

#include <optional>

// Metres of a zero range radio button by its control id (IDC_BDC_100 ->
// 100, ... IDC_BDC_1000 -> 1000); nullopt for any other id.
std::optional<int> BdcRangeOfControl(int controlId);

// The zero range after OK: the choice if one was made, else the current one.
int ZeroRangeAfterOk(int currentZeroRange, std::optional<int> choice);
