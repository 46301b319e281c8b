#include "courses/coursecode.h"

#include <cstdint>
#include <vector>

namespace courses {

namespace {

using namespace courselimits;

constexpr std::string_view kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kSeedSymbols = 7;
constexpr std::size_t kShortLength = 17;  // QC1 + seed + count + near + check
constexpr std::size_t kLongLength = 22;   // ... + T and the time limit's 4 digits

// The value of a typed character as a symbol, or -1. Case is ignored; O reads
// as 0 and I and L as 1, since they are easily typed for those.
int symbolValue(char c) {
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const std::size_t at = kSymbols.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool isSeparator(char c) { return c == ' ' || c == '-' || c == '\t' || c == '\r' || c == '\n'; }

// Multiplication by x in GF(32), the field of polynomials over GF(2) modulo
// x^5 + x^2 + 1.
int timesX(int value) {
    value <<= 1;
    return (value & 0x20) ? value ^ 0x25 : value;
}

// c = c*x + v over the symbols, from c = 0: the symbols' values as the
// coefficients of a polynomial in x, evaluated in GF(32). The check symbol is
// chosen to make the whole code's value 0. A changed symbol changes the value
// by a nonzero multiple of a power of x, and a swap of neighbours a and b by
// (a + b)*x^k*(x + 1), nonzero when a != b: both are always caught.
int checkValue(const std::vector<int>& symbols) {
    int value = 0;
    for (const int symbol : symbols) {
        value = timesX(value) ^ symbol;
    }
    return value;
}

std::string digits(int value, int width) {
    std::string text(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0 && value > 0; --i) {
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return text;
}

bool fail(CourseCodeError* error, std::string message, int column = 0) {
    if (error) {
        *error = {std::move(message), column};
    }
    return false;
}

std::string boundsMessage(std::string_view what, long long value, long long low, long long high) {
    return "the course code's " + std::string(what) + " " + std::to_string(value) +
           " is out of bounds (" + std::to_string(low) + " to " + std::to_string(high) + ")";
}

}  // namespace

std::optional<std::string> courseCode(const GeneratorSettings& settings) {
    if (generatorSettingsFault(settings)) {
        return std::nullopt;
    }
    std::string seed(kSeedSymbols, '0');
    std::uint32_t rest = settings.seed;
    for (std::size_t i = kSeedSymbols; i-- > 0;) {
        seed[i] = kSymbols[rest % 32];
        rest /= 32;
    }
    std::vector<std::string> groups = {"QC" + std::to_string(kCourseCodeVersion), seed,
                                       digits(settings.count, 3), digits(settings.nearPercent, 3)};
    if (settings.timeLimitSeconds) {
        groups.push_back("T" + digits(*settings.timeLimitSeconds, 4));
    }
    std::vector<int> symbols;
    std::string code;
    for (const std::string& group : groups) {
        for (const char c : group) {
            symbols.push_back(symbolValue(c));
        }
        code += group + "-";
    }
    code += kSymbols[static_cast<std::size_t>(timesX(checkValue(symbols)))];
    return code;
}

std::optional<GeneratorSettings> readCourseCode(std::string_view text, CourseCodeError* error) {
    if (text.size() > kCourseCodeMaxInput) {
        fail(error, "the text is too long to be a course code (" + std::to_string(text.size()) +
                        " bytes, more than " + std::to_string(kCourseCodeMaxInput) + ")");
        return std::nullopt;
    }
    // The symbols without the separators, each with its column in the text.
    std::vector<int> symbols;
    std::vector<int> columns;
    int column = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) {
            ++column;  // a character starts here; the bytes that continue it do not count
        }
        if (isSeparator(c)) {
            continue;
        }
        const int value = symbolValue(c);
        if (value < 0) {
            const std::string what = byte > 0x20 && byte < 0x7F ? "'" + std::string(1, c) + "'"
                                                                : std::string("the character");
            fail(error,
                 what + " at column " + std::to_string(column) + " is not a course code character",
                 column);
            return std::nullopt;
        }
        symbols.push_back(value);
        columns.push_back(column);
    }
    if (symbols.empty()) {
        fail(error, "the course code is empty");
        return std::nullopt;
    }
    const int q = symbolValue('Q');
    const int c = symbolValue('C');
    if (symbols.size() < 3 || symbols[0] != q || symbols[1] != c) {
        fail(error, "a course code starts with QC and its version, as in QC1-");
        return std::nullopt;
    }
    if (symbols[2] != kCourseCodeVersion) {
        fail(error,
             "unknown course code version " +
                 std::string(1, kSymbols[static_cast<std::size_t>(symbols[2])]) +
                 " (this program reads version " + std::to_string(kCourseCodeVersion) + ")",
             columns[2]);
        return std::nullopt;
    }
    if (symbols.size() != kShortLength && symbols.size() != kLongLength) {
        fail(error, "a course code of version 1 has " + std::to_string(kShortLength) + " or " +
                        std::to_string(kLongLength) +
                        " characters besides spaces and hyphens; this one has " +
                        std::to_string(symbols.size()));
        return std::nullopt;
    }
    if (checkValue(symbols) != 0) {
        fail(error,
             "the course code does not check out: a character is mistyped, or two are "
             "swapped");
        return std::nullopt;
    }

    // The check holds, so what follows only fails for a code made by hand.
    std::uint64_t seed = 0;
    for (std::size_t i = 3; i < 3 + kSeedSymbols; ++i) {
        seed = seed * 32 + static_cast<std::uint64_t>(symbols[i]);
    }
    if (seed > UINT32_MAX) {
        fail(error, "the course code's seed is beyond 32 bits", columns[3]);
        return std::nullopt;
    }
    // A decimal field of `width` digits starting at symbol `at`, or -1.
    const auto decimal = [&](std::size_t at, std::size_t width) {
        int value = 0;
        for (std::size_t i = at; i < at + width; ++i) {
            if (symbols[i] > 9) {
                return -1;
            }
            value = value * 10 + symbols[i];
        }
        return value;
    };
    GeneratorSettings settings;
    settings.seed = static_cast<std::uint32_t>(seed);
    settings.count = decimal(10, 3);
    settings.nearPercent = decimal(13, 3);
    if (settings.count < 0) {
        fail(error, "the course code's count is not three digits", columns[10]);
        return std::nullopt;
    }
    if (settings.nearPercent < 0) {
        fail(error, "the course code's near share is not three digits", columns[13]);
        return std::nullopt;
    }
    if (settings.count < kMinProblems || settings.count > kMaxProblems) {
        fail(error, boundsMessage("count", settings.count, kMinProblems, kMaxProblems),
             columns[10]);
        return std::nullopt;
    }
    if (settings.nearPercent > kMaxNearPercent) {
        fail(error,
             boundsMessage("near share", settings.nearPercent, kMinNearPercent, kMaxNearPercent),
             columns[13]);
        return std::nullopt;
    }
    if (symbols.size() == kLongLength) {
        if (symbols[16] != symbolValue('T')) {
            fail(error, "the course code's time limit does not start with T", columns[16]);
            return std::nullopt;
        }
        const int limit = decimal(17, 4);
        if (limit < 0) {
            fail(error, "the course code's time limit is not four digits", columns[17]);
            return std::nullopt;
        }
        if (limit < kMinTimeLimit || limit > kMaxTimeLimit) {
            fail(error, boundsMessage("time limit", limit, kMinTimeLimit, kMaxTimeLimit),
                 columns[17]);
            return std::nullopt;
        }
        settings.timeLimitSeconds = limit;
    }
    return settings;
}

}  // namespace courses
