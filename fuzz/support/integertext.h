#pragma once
// What the integer rule of the dialogs' fields says of a text, worked out
// another way than the readers do, for the fuzz targets to hold them to:
// the text without its blanks (spaces and tabs) at either end must be an
// optional sign and ASCII digits; the number they make, however long, is
// then compared with the bounds as digits, never as a machine integer.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

enum class IntegerVerdict { Whole, NotInteger, OutOfBounds };

struct IntegerExpectation {
    IntegerVerdict verdict = IntegerVerdict::NotInteger;
    std::int64_t value = 0;  // for Whole
};

// `text` holds code units of any width (bytes or UTF-16).
template <typename Unit>
IntegerExpectation expectInteger(const std::basic_string<Unit>& text, std::int64_t minimum,
                                 std::int64_t maximum) {
    const auto blank = [](Unit unit) { return unit == Unit(' ') || unit == Unit('\t'); };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    bool negative = false;
    if (begin < end && (text[begin] == Unit('+') || text[begin] == Unit('-'))) {
        negative = text[begin] == Unit('-');
        ++begin;
    }
    if (begin == end) return {};
    std::string digits;
    for (std::size_t index = begin; index < end; ++index) {
        if (text[index] < Unit('0') || text[index] > Unit('9')) return {};
        if (!digits.empty() || text[index] != Unit('0')) {
            digits += static_cast<char>('0' + (text[index] - Unit('0')));
        }
    }
    // Eighteen digits fit an int64 with room; more lie beyond any bound.
    if (digits.size() > 18) return {IntegerVerdict::OutOfBounds, 0};
    std::int64_t value = 0;
    for (const char digit : digits) value = value * 10 + (digit - '0');
    if (negative) value = -value;
    if (value < minimum || value > maximum) return {IntegerVerdict::OutOfBounds, 0};
    return {IntegerVerdict::Whole, value};
}

}  // namespace fuzzsupport
