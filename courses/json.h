#pragma once
// A small strict JSON reader (RFC 8259) for the files the courses layer
// reads, and the one quoting function its writers need. Standard C++ only, so
// a file reader built on it can be fuzzed without Qt.
//
// Strict means: one value, only the four JSON whitespace characters around
// tokens, UTF-8 text (an optional byte order mark at the very start is
// skipped), no comments, no trailing commas, no leading zeros, no NaN or
// Infinity, control characters escaped in strings, surrogate escapes in pairs,
// and no key twice in one object. Nesting is bounded, so the reader's
// recursion and memory stay within what the text's length allows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace courses {

namespace json {

// Where a token starts: line and column from 1. Lines end at LF (CR LF counts
// once); columns count characters (Unicode code points), a tab as one.
struct Position {
    int line = 1;
    int column = 1;
    friend bool operator==(const Position&, const Position&) = default;
};

// The first fault in a text: where it is and what it is.
struct Error {
    Position position;
    std::string message;
    // "line 3, column 14: expected ',' or '}' after an object member"
    std::string text() const;
};

struct Member;

// One parsed value. Numbers keep the text they were written with, so that a
// message can quote them as written and a reader can ask for a whole number
// without going through a rounded double (see integerOf).
struct Value {
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind kind = Kind::Null;
    Position position;  // of the value's first character
    bool boolean = false;
    std::string text;             // String: the decoded UTF-8; Number: as written
    std::vector<Value> items;     // Array
    std::vector<Member> members;  // Object, in the order written

    // The member named `key` of an object, or null when there is none.
    const Member* find(std::string_view key) const;
    // "null", "true or false", "a number", "a string", "an array", "an object"
    static std::string_view kindName(Kind kind);
};

struct Member {
    std::string key;
    Position keyPosition;
    Value value;
};

// A Number read as a whole number, decided exactly on its decimal text:
// 100, 100.0, 1e2 and -0 are whole; 3.5 and 100.0000000000000001 are not.
struct Integer {
    bool whole = false;      // the value has no fractional part
    bool fits = false;       // whole, and its magnitude is below 10^18
    std::int64_t value = 0;  // when it fits
};
Integer integerOf(const Value& number);

inline constexpr int kDefaultMaxDepth = 32;
inline constexpr int kMaxDepthAllowed = 256;

// Parses `text` as exactly one JSON value. On a fault gives none and, when
// `error` is given, the first fault's place and description. Arrays and
// objects nest at most `maxDepth` deep (the outermost is depth 1; the bound
// is taken within 1 .. 256). Never throws for any input.
std::optional<Value> parse(std::string_view text, Error* error = nullptr,
                           int maxDepth = kDefaultMaxDepth);

// The number of code points in `text`, or none when it is not valid UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF are not valid).
std::optional<std::size_t> utf8Length(std::string_view text);

// `text` as a JSON string, quotes included: '"', '\\' and the control
// characters escaped, everything else (UTF-8 included) as it is.
std::string quoted(std::string_view text);

// How many characters of a faulty value a message quotes at most.
inline constexpr std::size_t kExcerptLength = 40;

// `text` as a message quotes it: whole when it is at most kExcerptLength
// characters (code points) long, else its first kExcerptLength characters
// and "...", so that a value however long gives a message of a line. Never
// cuts inside a character; a byte that is not UTF-8 counts as one.
std::string excerpt(std::string_view text);
// excerpt(text) as a JSON string, quotes included (see quoted).
std::string quotedExcerpt(std::string_view text);

}  // namespace json

}  // namespace courses
