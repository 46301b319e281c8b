// The course code: committed codes, the round trip for every option, what a
// typist may vary, the typos the check symbol must catch, and a clear refusal
// for each way a code can be wrong.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "courses/coursecode.h"
#include "tests/courses/printers.h"

using namespace courses;

namespace {

// The 32 symbols a code is written in: the digits and the capitals without I, L, O and U. The
// tests below try each of them at each place of a code and as the check symbol.
constexpr std::string_view kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Settings and the one code they must give. After the QC1 mark come seven base-32 symbols for the
// seed, three digits each for count and near share, T and four digits if there is a time limit,
// and the check symbol. Seed 20240611 gives 00K9P73: with K as 19 and P as 22, 19*32^4 + 9*32^3 +
// 22*32^2 + 7*32 + 3 is 20240611.
struct Coded {
    GeneratorSettings settings;
    const char* code;
};

// Worked out from the format's rules by a separate implementation.
const Coded kCommittedCodes[] = {
    {{0, 10, 70, {}}, "QC1-0000000-010-070-K"},
    {{1, 10, 70, {}}, "QC1-0000001-010-070-7"},
    {{0, 1, 0, {}}, "QC1-0000000-001-000-T"},
    {{20240611, 12, 100, 45}, "QC1-00K9P73-012-100-T0045-Y"},
    {{123456789, 20, 70, 60}, "QC1-03NQK8N-020-070-T0060-1"},
    {{4294967295u, 10, 0, {}}, "QC1-3ZZZZZZ-010-000-F"},
    {{4294967295u, 100, 100, 3600}, "QC1-3ZZZZZZ-100-100-T3600-G"},
};

TEST(CourseCode, GivesTheCommittedCodes) {
    // Each row is tested both ways, so a change to the format that writer and reader share still
    // fails against the fixed text.
    for (const Coded& c : kCommittedCodes) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(courseCode(c.settings), c.code);
        CourseCodeError error;
        EXPECT_EQ(readCourseCode(c.code, &error), c.settings) << error.message;
    }
}

TEST(CourseCode, AllSettingsReadBackFromTheirCodes) {
    // Chosen where the written seed changes shape: 31 to 32 and 1023 to 1024 each need one more
    // base-32 symbol, and the last four lie around the top bit and at the 32-bit limit. With 5
    // counts, 5 near shares and 8 time limits this makes 2000 settings.
    const std::uint32_t seeds[] = {0,    1,          31,         32,         1023,
                                   1024, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    const std::optional<int> limits[] = {std::nullopt, 1, 9, 10, 60, 999, 1000, 3600};
    for (const std::uint32_t seed : seeds) {
        for (const int count : {1, 9, 10, 99, 100}) {
            for (const int near : {0, 1, 70, 99, 100}) {
                for (const std::optional<int>& limit : limits) {
                    const GeneratorSettings settings{seed, count, near, limit};
                    SCOPED_TRACE(testing::PrintToString(settings));
                    const std::optional<std::string> code = courseCode(settings);
                    // The code is read through the optional below, so the test must end here if
                    // there is none.
                    ASSERT_TRUE(code);
                    CourseCodeError error;
                    ASSERT_EQ(readCourseCode(*code, &error), settings)
                        << *code << ": " << error.message;
                }
            }
        }
    }
}

// Each line breaks one bound by one step: count 0 and 101, near share 101 and -1, time limit 0 and
// 3601. The writer gives no code at all rather than one its own reader would refuse.
TEST(CourseCode, GivesNoCodeForSettingsOutOfBounds) {
    EXPECT_FALSE(courseCode({1, 0, 70, {}}));
    EXPECT_FALSE(courseCode({1, 101, 70, {}}));
    EXPECT_FALSE(courseCode({1, 10, 101, {}}));
    EXPECT_FALSE(courseCode({1, 10, -1, {}}));
    EXPECT_FALSE(courseCode({1, 10, 70, 0}));
    EXPECT_FALSE(courseCode({1, 10, 70, 3601}));
}

TEST(CourseCode, ReadsTheCodeHoweverItIsTyped) {
    const GeneratorSettings settings{20240611, 12, 100, 45};
    // All of these are one code. Letter case is ignored, and spaces, tabs, line ends and hyphens
    // may be absent, doubled or inside a group, as in T00-45.
    const char* typings[] = {
        "QC1-00K9P73-012-100-T0045-Y",     "qc1-00k9p73-012-100-t0045-y",
        "QC100K9P73012100T0045Y",          "QC1 00K9P73 012 100 T0045 Y",
        "  QC1-00K9P73-012-100-T0045-Y\n", "\tQC1--00K9 P73--012-100-T00-45-Y\r\n",
        "QC1-OOK9P73-O12-1OO-TOO45-Y",  // O for 0
        "QCI-00K9P73-0I2-l00-T0045-Y",  // I and l for 1
    };
    for (const char* typed : typings) {
        SCOPED_TRACE(typed);
        CourseCodeError error;
        EXPECT_EQ(readCourseCode(typed, &error), settings) << error.message;
    }
}

// The code's symbols, separators left out.
std::string symbolsOf(std::string_view code) {
    // Dropping the hyphens leaves 17 symbols without a time limit, 22 with one.
    std::string symbols;
    for (const char c : code) {
        if (c != '-') symbols += c;
    }
    return symbols;
}

// Works on the bare symbols, so each edit hits a symbol and not a separator. The QC1 mark and the
// check symbol are changed too. Only the refusal is tested, since a changed mark is refused for
// another reason than a changed digit.
TEST(CourseCode, CatchesEveryChangedSymbolAndEverySwapOfNeighbours) {
    for (const Coded& c : kCommittedCodes) {
        SCOPED_TRACE(c.code);
        const std::string symbols = symbolsOf(c.code);
        for (std::size_t at = 0; at < symbols.size(); ++at) {
            for (const char other : kSymbols) {
                // Putting the same symbol back would leave the good code, which must read. That
                // leaves 31 changes at each place.
                if (other == symbols[at]) continue;
                std::string typo = symbols;
                typo[at] = other;
                ASSERT_FALSE(readCourseCode(typo)) << typo;
            }
            // Swapping two equal neighbours, such as the zeros of a small seed, gives the same
            // code again, so those pairs are skipped.
            if (at + 1 < symbols.size() && symbols[at] != symbols[at + 1]) {
                std::string swapped = symbols;
                std::swap(swapped[at], swapped[at + 1]);
                ASSERT_FALSE(readCourseCode(swapped)) << swapped;
            }
        }
    }
}

TEST(CourseCode, ATypoIsRefusedAsNotCheckingOut) {
    CourseCodeError error;
    // A time limit of 90 is within bounds, so nothing but the check symbol can give this typo
    // away.
    EXPECT_FALSE(readCourseCode("QC1-03NQK8N-020-070-T0090-1", &error));  // 6 read as 9
    EXPECT_EQ(error.message,
              "the course code does not check out: a character is mistyped, or two are swapped");
    // The near share now reads 700, which is out of bounds, yet the message speaks of a typo: the
    // check symbol is tested before the fields' values.
    EXPECT_FALSE(readCourseCode("QC1-03NQK8N-020-700-T0060-1", &error));  // 0 and 7 swapped
    EXPECT_EQ(error.message,
              "the course code does not check out: a character is mistyped, or two are swapped");
}

// `payload` (the symbols before the check) with the one check symbol that
// makes it read, found by trying all 32; empty when none does.
std::string withCheck(const std::string& payload) {
    for (const char check : kSymbols) {
        CourseCodeError error;
        const std::string code = payload + check;
        readCourseCode(code, &error);
        // A wrong check symbol gives this message, while the right one gets past it to a field's
        // own fault or to a good read. The payload must have 16 or 21 symbols: any other length is
        // refused with a message that lacks these words, and the first symbol tried would be
        // returned.
        if (error.message.find("does not check out") == std::string::npos) {
            return code;
        }
    }
    return {};
}

TEST(CourseCode, RefusesEachKindOfBadCodeWithItsReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
        // Counted in bytes from 1 in the text as typed, with separators and leading spaces
        // included: the A in "  QCA" is at column 5. It is 0 when the fault belongs to the whole
        // text.
        int column;
    };
    // The rows built with withCheck have a matching check symbol, so that the reader goes on to
    // the field at fault. They hold no hyphens, so the seed starts at column 4, the count at 11,
    // the near share at 14, T at 17 and the time at 18. Seed 4000000 is 4*32^6, or 2^32, one more
    // than fits.
    const Case cases[] = {
        {"empty", "", "the course code is empty", 0},
        {"only separators", " - -\n", "the course code is empty", 0},
        {"too long", std::string(65, '0'),
         "the text is too long to be a course code (65 bytes, more than 64)", 0},
        {"U is no symbol", "QC1-00K9P7U-012-100-T0045-Y",
         "'U' at column 11 is not a course code character", 11},
        {"punctuation", "QC1-00K9P73-012-100.T0045-Y",
         "'.' at column 20 is not a course code character", 20},
        {"typographic dash",
         "QC1\xE2\x80\x93"
         "00K9P73",
         "the character at column 4 is not a course code character", 4},
        {"a course file's text", "{\"version\": 1}",
         "'{' at column 1 is not a course code character", 1},
        {"not a course code", "AB1-0000000-010-070-K",
         "a course code starts with QC and its version, as in QC1-", 0},
        {"only the mark", "QC", "a course code starts with QC and its version, as in QC1-", 0},
        {"a later version", "QC2-0000000-010-070-K",
         "unknown course code version 2 (this program reads version 1)", 3},
        {"version by letter", "  QCA-0000000",
         "unknown course code version A (this program reads version 1)", 5},
        {"a symbol short", "QC1-0000000-010-070",
         "a course code of version 1 has 17 or 22 characters besides spaces and hyphens; this one "
         "has 16",
         0},
        {"a symbol over", "QC1-0000000-010-070-KK",
         "a course code of version 1 has 17 or 22 characters besides spaces and hyphens; this one "
         "has 18",
         0},
        {"no problems", withCheck("QC10000000000070"),
         "the course code's count 0 is out of bounds (1 to 100)", 11},
        {"too many problems", withCheck("QC10000000101070"),
         "the course code's count 101 is out of bounds (1 to 100)", 11},
        {"near share over 100", withCheck("QC10000000010101"),
         "the course code's near share 101 is out of bounds (0 to 100)", 14},
        {"no time", withCheck("QC10000000010070T0000"),
         "the course code's time limit 0 is out of bounds (1 to 3600)", 18},
        {"over an hour", withCheck("QC10000000010070T3601"),
         "the course code's time limit 3601 is out of bounds (1 to 3600)", 18},
        {"seed beyond 32 bits", withCheck("QC14000000010070"),
         "the course code's seed is beyond 32 bits", 4},
        {"letter in the count", withCheck("QC100000000A0070"),
         "the course code's count is not three digits", 11},
        {"letter in the near share", withCheck("QC100000000100Z0"),
         "the course code's near share is not three digits", 14},
        {"letter in the time", withCheck("QC10000000010070T00X0"),
         "the course code's time limit is not four digits", 18},
        {"no T before the time", withCheck("QC1000000001007000060"),
         "the course code's time limit does not start with T", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text means that withCheck found no symbol. Without this line such a row would
        // fail with the message for an empty code, which hides the cause. The name is made a
        // std::string to compare text, not pointers.
        ASSERT_FALSE(c.text.empty() && std::string(c.name) != "empty") << "no check symbol found";
        CourseCodeError error;
        EXPECT_FALSE(readCourseCode(c.text, &error));
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.column, c.column);
    }
}

}  // namespace

namespace {

TEST(CourseCode, DamagedCodesReadAsValidSettingsOrAreRefused) {
    // Case, separators and the look-alike letters may change without harm;
    // anything else is refused, or, rarely after several edits, reads as
    // another valid code. Whatever reads keeps the bounds.
    static constexpr std::string_view kBytes = "0123456789ABCDEFGHJKMNPQRSTVWXYZabcxyzOILU -\t\n#";
    // A fixed seed makes each run damage the codes in the same way, so the totals at the end do
    // not vary between runs.
    std::mt19937 random(7);
    const auto pick = [&](std::size_t n) {
        // The remainder needs n above 0; the loop below stops on an empty text for that reason.
        return static_cast<std::size_t>(random() % static_cast<std::uint32_t>(n));
    };
    int sameSettings = 0;
    int refused = 0;
    for (int i = 0; i < 20000; ++i) {
        const Coded& original =
            kCommittedCodes[static_cast<std::size_t>(i) % std::size(kCommittedCodes)];
        std::string text = original.code;
        // One to three edits, each made on the result of the one before, so a later edit may undo
        // an earlier one.
        for (std::size_t edits = 1 + pick(3); edits > 0 && !text.empty(); --edits) {
            const std::size_t at = pick(text.size());
            switch (pick(4)) {
            case 0: text[at] = kBytes[pick(kBytes.size())]; break;
            case 1: text.erase(at, 1); break;
            case 2: text.insert(at, 1, kBytes[pick(kBytes.size())]); break;
            // Swaps with the next byte; the last byte swaps with the first.
            case 3: std::swap(text[at], text[(at + 1) % text.size()]); break;
            }
        }
        CourseCodeError error;
        const std::optional<GeneratorSettings> settings = readCourseCode(text, &error);
        if (!settings) {
            ++refused;
            ASSERT_FALSE(error.message.empty()) << text;
            ASSERT_GE(error.column, 0);
            // A column may be 0 for no place, but must not point past the end of the damaged text.
            ASSERT_LE(error.column, static_cast<int>(text.size()));
            continue;
        }
        ASSERT_FALSE(generatorSettingsFault(*settings)) << text;
        // The settings read may differ from the original's, but they must have a code of their own
        // that reads back to them.
        ASSERT_EQ(readCourseCode(courseCode(*settings).value()), settings) << text;
        sameSettings += *settings == original.settings ? 1 : 0;
    }
    // Both totals guard the test itself: most of the 20000 texts must be refused, and enough must
    // still read to exercise the checks above.
    EXPECT_GT(refused, 15000);
    EXPECT_GT(sameSettings, 100);  // the harmless edits
}

}  // namespace
