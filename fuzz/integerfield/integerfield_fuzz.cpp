// Any text and any bounds for a dialog's integer field: the reading is the
// one the integer rule gives (worked out independently), and an accepted
// value lies within the bounds. The first eight bytes are the two bounds
// (little-endian 32-bit minimum, then maximum); the rest is the field's
// text as UTF-8, so blanks, signs and digits meet every other character.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/support/integertext.h"
#include "platform/widgets/dataexchange.h"

using fuzzsupport::IntegerVerdict;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t bounds[2] = {0, 500};
    if (size >= sizeof bounds) {
        std::memcpy(bounds, data, sizeof bounds);
        data += sizeof bounds;
        size -= sizeof bounds;
    }
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::IntegerReading reading = platform::readInteger(text, bounds[0], bounds[1]);
    const fuzzsupport::IntegerExpectation expected =
        fuzzsupport::expectInteger(text.toStdU16String(), bounds[0], bounds[1]);
    switch (expected.verdict) {
    case IntegerVerdict::Whole:
        if (reading.refusal != platform::Refusal::None || reading.value != expected.value ||
            reading.value < bounds[0] || reading.value > bounds[1]) {
            __builtin_trap();
        }
        break;
    case IntegerVerdict::NotInteger:
        if (reading.refusal != platform::Refusal::NotInteger) __builtin_trap();
        break;
    case IntegerVerdict::OutOfBounds:
        if (reading.refusal != platform::Refusal::OutOfBounds) __builtin_trap();
        break;
    }
    return 0;
}
