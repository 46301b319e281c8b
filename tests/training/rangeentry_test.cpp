// The drill's range field, read by the dialogs' integer rule.
#include "training/rangeentry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>

namespace {

using training::EntryRefusal;

// Both sides of a refusal check go through here, so a mismatch prints two words instead of raw
// values. A new refusal needs its own case: two unlisted ones would both come out as "?" and
// compare equal.
const char* nameOf(EntryRefusal refusal) {
    switch (refusal) {
    case EntryRefusal::None: return "None";
    case EntryRefusal::NotInteger: return "NotInteger";
    case EntryRefusal::OutOfBounds: return "OutOfBounds";
    }
    return "?";
}

// Leading zeros do not count towards overflow: the last case has more digits than a 64-bit number
// can hold and still reads as 999. The bounds 100 and 1000 are themselves accepted.
TEST(ReadRangeEntry, AcceptsWholeMetresWithASignAndBlanksAround) {
    struct Case {
        std::string_view text;
        std::int32_t metres;
    };
    const Case cases[] = {
        {"100", 100},  {"1000", 1000},   {"550", 550},
        {"+550", 550}, {"  550  ", 550}, {"\t550\t", 550},
        {"0550", 550}, {" +100", 100},   {"000000000000000000000000999", 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        const training::RangeEntry entry = training::readRangeEntry(c.text);
        EXPECT_STREQ(nameOf(entry.refusal), "None");
        EXPECT_EQ(entry.metres, c.metres);
        EXPECT_EQ(entry.message(), "");
    }
}

// Form is judged before size. "-550" and the 38 nines are well-formed integers, so they are
// refused for their bounds, while "550.0" is refused for its form although its value would fit.
TEST(ReadRangeEntry, RefusesWithTheDialogsMessages) {
    struct Case {
        std::string_view text;
        EntryRefusal refusal;
    };
    // The case with a NUL inside gives its length, 4, because a view made from the bare literal
    // would end at "55". The literal is split so that the 0 after the NUL stays a digit and is not
    // read as part of the octal escape.
    const Case cases[] = {
        {"", EntryRefusal::NotInteger},
        {"   ", EntryRefusal::NotInteger},
        {"abc", EntryRefusal::NotInteger},
        {"550m", EntryRefusal::NotInteger},
        {"550 m", EntryRefusal::NotInteger},
        {"5 50", EntryRefusal::NotInteger},
        {"550.0", EntryRefusal::NotInteger},
        {"5e2", EntryRefusal::NotInteger},
        {"0x200", EntryRefusal::NotInteger},
        {"+", EntryRefusal::NotInteger},
        {"-", EntryRefusal::NotInteger},
        {"+-550", EntryRefusal::NotInteger},
        {"- 550", EntryRefusal::NotInteger},
        {"550\n", EntryRefusal::NotInteger},  // only spaces and tabs are blanks
        {std::string_view("55\0"
                          "0",
                          4),
         EntryRefusal::NotInteger},
        {"\xEF\xBC\x95\xEF\xBC\x95\xEF\xBC\x90", EntryRefusal::NotInteger},  // full-width 550
        {"\xFF", EntryRefusal::NotInteger},
        {"99", EntryRefusal::OutOfBounds},
        {"1001", EntryRefusal::OutOfBounds},
        {"0", EntryRefusal::OutOfBounds},
        {"-550", EntryRefusal::OutOfBounds},
        {"-0", EntryRefusal::OutOfBounds},
        // Never wrapped into the bounds: 2^32 + 550 and 2^64 + 550 would be 550.
        {"4294967846", EntryRefusal::OutOfBounds},
        {"18446744073709552166", EntryRefusal::OutOfBounds},
        {"99999999999999999999999999999999999999", EntryRefusal::OutOfBounds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << std::string(c.text) << "'");
        const training::RangeEntry entry = training::readRangeEntry(c.text);
        EXPECT_STREQ(nameOf(entry.refusal), nameOf(c.refusal));
        EXPECT_EQ(entry.message(), c.refusal == EntryRefusal::NotInteger
                                       ? "Please enter an integer."
                                       : "Please enter an integer between 100 and 1000.");
    }
}

// The widest bounds put the limit at the edge of 32 bits: one step past either end must be
// refused, not wrapped. -2147483648 has no positive twin in 32 bits, so a reader cannot hold its
// digits as a positive int32 and negate them afterwards. "-0" is plain 0 here, where the bounds
// include it.
TEST(ReadIntegerEntry, HoldsForAnyBounds) {
    struct Case {
        std::string_view text;
        std::int32_t minimum, maximum;
        training::IntegerEntry entry;
    };
    const Case cases[] = {
        {"-500", -500, 500, {EntryRefusal::None, -500}},
        {"-501", -500, 500, {EntryRefusal::OutOfBounds, 0}},
        {"2147483647", INT_MIN, INT_MAX, {EntryRefusal::None, INT_MAX}},
        {"-2147483648", INT_MIN, INT_MAX, {EntryRefusal::None, INT_MIN}},
        {"2147483648", INT_MIN, INT_MAX, {EntryRefusal::OutOfBounds, 0}},
        {"-2147483649", INT_MIN, INT_MAX, {EntryRefusal::OutOfBounds, 0}},
        {"-0", -5, 5, {EntryRefusal::None, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        const training::IntegerEntry entry =
            training::readIntegerEntry(c.text, c.minimum, c.maximum);
        EXPECT_STREQ(nameOf(entry.refusal), nameOf(c.entry.refusal));
        // The value is compared for refusals too: a refused entry holds 0, not the number that was
        // typed.
        EXPECT_EQ(entry.value, c.entry.value);
    }
}

}  // namespace
