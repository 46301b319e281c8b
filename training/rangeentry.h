#pragma once
// The drill's range field: text to whole metres 100 .. 1000 by the rule of
// the dialogs' integer fields (blanks, an optional + or -, ASCII digits,
// blanks), with the dialogs' refusal texts. Reads any bytes, never throws,
// never allocates, never wraps a long number.

#include <cstdint>
#include <string_view>

namespace training {

enum class EntryRefusal {
    None,         // a whole number within the bounds
    NotInteger,   // "Please enter an integer."
    OutOfBounds,  // "Please enter an integer between 100 and 1000."
};

struct IntegerEntry {
    EntryRefusal refusal = EntryRefusal::None;
    std::int32_t value = 0;  // meaningful only when refusal is None
    friend bool operator==(const IntegerEntry&, const IntegerEntry&) = default;
};

// Any field's reading: blanks are spaces and tabs; anything else around or
// within the digits (a second sign, a '.', an 'e', a non-ASCII byte) is
// NotInteger; a number beyond the bounds, however many digits it has, is
// OutOfBounds.
IntegerEntry readIntegerEntry(std::string_view text, std::int32_t minimum, std::int32_t maximum);

inline constexpr std::int32_t kNearestEstimate = 100;    // metres
inline constexpr std::int32_t kFarthestEstimate = 1000;  // metres

struct RangeEntry {
    EntryRefusal refusal = EntryRefusal::None;
    std::int32_t metres = 0;  // meaningful only when refusal is None
    // The refusal's message, empty when accepted.
    std::string_view message() const;
};

RangeEntry readRangeEntry(std::string_view text);

}  // namespace training
