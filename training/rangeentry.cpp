// The dialogs' integer rule in plain C++, for the drill's range field.
#include "training/rangeentry.h"

namespace training {
namespace {

bool isBlank(char character) { return character == ' ' || character == '\t'; }

// Far beyond any int, so a longer run of digits only needs to stay above it.
constexpr long long kBeyondAnyInt = 1LL << 40;

}  // namespace

// The sign must touch the digits: blanks are trimmed only at the two ends, so "+ 5" is NotInteger
// while " +5 " reads as 5.
IntegerEntry readIntegerEntry(std::string_view text, std::int32_t minimum, std::int32_t maximum) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    // Empty text, blanks alone and a lone sign all end here.
    if (begin == end) {
        return {EntryRefusal::NotInteger, 0};
    }
    long long magnitude = 0;
    for (std::size_t index = begin; index < end; ++index) {
        const char character = text[index];
        if (character < '0' || character > '9') {
            return {EntryRefusal::NotInteger, 0};
        }
        // From 2^40 on the magnitude stops growing, so it stays far inside long long. The loop
        // still visits the remaining characters, because a stray one later must give NotInteger,
        // not OutOfBounds.
        if (magnitude < kBeyondAnyInt) {
            magnitude = magnitude * 10 + (character - '0');
        }
    }
    const long long value = negative ? -magnitude : magnitude;
    // Compared as long long, before the cast, so a value too big for 32 bits is refused instead of
    // cut down.
    if (value < minimum || value > maximum) {
        return {EntryRefusal::OutOfBounds, 0};
    }
    return {EntryRefusal::None, static_cast<std::int32_t>(value)};
}

std::string_view RangeEntry::message() const {
    switch (refusal) {
    case EntryRefusal::NotInteger: return "Please enter an integer.";
    // The bounds are fixed text here, so they must change together with kNearestEstimate and
    // kFarthestEstimate.
    case EntryRefusal::OutOfBounds: return "Please enter an integer between 100 and 1000.";
    case EntryRefusal::None: break;
    }
    return {};
}

RangeEntry readRangeEntry(std::string_view text) {
    const IntegerEntry entry = readIntegerEntry(text, kNearestEstimate, kFarthestEstimate);
    return {entry.refusal, entry.value};
}

}  // namespace training
