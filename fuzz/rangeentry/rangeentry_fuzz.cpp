// Any bytes as the drill's range field: the reading is the one the integer
// rule gives (worked out independently), within 100 to 1000 metres when
// accepted, and a refusal always comes with its message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/integertext.h"
#include "training/rangeentry.h"

using fuzzsupport::IntegerVerdict;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const training::RangeEntry entry = training::readRangeEntry(text);
    const fuzzsupport::IntegerExpectation expected =
        fuzzsupport::expectInteger(text, training::kNearestEstimate, training::kFarthestEstimate);
    switch (expected.verdict) {
    case IntegerVerdict::Whole:
        if (entry.refusal != training::EntryRefusal::None || entry.metres != expected.value ||
            !entry.message().empty()) {
            __builtin_trap();
        }
        break;
    case IntegerVerdict::NotInteger:
        if (entry.refusal != training::EntryRefusal::NotInteger ||
            entry.message() != "Please enter an integer.") {
            __builtin_trap();
        }
        break;
    case IntegerVerdict::OutOfBounds:
        if (entry.refusal != training::EntryRefusal::OutOfBounds ||
            entry.message() != "Please enter an integer between 100 and 1000.") {
            __builtin_trap();
        }
        break;
    }
    return 0;
}
