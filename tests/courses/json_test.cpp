// The strict JSON reader: what it takes, what it refuses and where it says the
// fault is, whole numbers read from the text, and the writers' quoting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "courses/json.h"

using namespace courses;

namespace {

using json::Value;

// The text holds one value of every kind, and both containers, so a single parse covers the whole
// Value tree. An empty string is a legal key, and an empty array a legal value.
TEST(Json, ReadsEveryKindOfValue) {
    const std::string text =
        "{\"a\": [1, -2.5e3, true, false, null], \"b\": {\"c\": \"x\"}, \"\": []}";
    json::Error error;
    const auto value = json::parse(text, &error);
    // ASSERT stops the test here on a refusal, since everything below dereferences the result; the
    // streamed error text then says why the reader refused.
    ASSERT_TRUE(value) << error.text();
    ASSERT_EQ(value->kind, Value::Kind::Object);
    ASSERT_EQ(value->members.size(), 3u);
    // Members are reached by index as well as by key, so they have to stay in the order of the
    // text: "a" first, "" last.
    EXPECT_EQ(value->members[0].key, "a");
    EXPECT_EQ(value->members[2].key, "");

    const Value& a = value->members[0].value;
    ASSERT_EQ(a.kind, Value::Kind::Array);
    ASSERT_EQ(a.items.size(), 5u);
    EXPECT_EQ(a.items[0].kind, Value::Kind::Number);
    // A number keeps its spelling: -2.5e3 stays those six characters and does not become -2500.
    // integerOf() depends on this, because it decides on the text whether a number is whole.
    EXPECT_EQ(a.items[0].text, "1");
    EXPECT_EQ(a.items[1].text, "-2.5e3");
    EXPECT_EQ(a.items[2].kind, Value::Kind::Boolean);
    EXPECT_TRUE(a.items[2].boolean);
    EXPECT_FALSE(a.items[3].boolean);
    EXPECT_EQ(a.items[4].kind, Value::Kind::Null);

    const json::Member* b = value->find("b");
    // find() returns a null pointer for a key that is not there, so each lookup is asserted before
    // it is followed.
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->value.find("c"), nullptr);
    EXPECT_EQ(b->value.find("c")->value.text, "x");
    EXPECT_EQ(value->find("missing"), nullptr);
}

// A scalar may stand alone at the top, not just an array or object. The last text starts with the
// UTF-8 byte order mark, which is taken at the very start only; the table of refusals has the same
// mark after a space.
TEST(Json, TakesAnyValueAtTheTopAndWhitespaceAround) {
    const char* texts[] = {"0",      " \t\r\n\"s\" \n", "[]", "{}", "null", "-0", "1E+2",
                           "0.5e-7", "\xEF\xBB\xBF{}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        json::Error error;
        EXPECT_TRUE(json::parse(text, &error)) << error.text();
    }
}

TEST(Json, KeepsThePositionOfEveryValueAndKey) {
    // Columns count characters: the two-byte e acute is one column.
    const std::string text = "{\n  \"\xC3\xA9\": [10,\r\n   true]\n}";
    const auto value = json::parse(text);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->position, (json::Position{1, 1}));
    const json::Member& member = value->members.at(0);
    EXPECT_EQ(member.keyPosition, (json::Position{2, 3}));
    EXPECT_EQ(member.value.position, (json::Position{2, 8}));
    EXPECT_EQ(member.value.items.at(0).position, (json::Position{2, 9}));
    EXPECT_EQ(member.value.items.at(1).position, (json::Position{3, 4}));
}

TEST(Json, DecodesEscapes) {
    struct Case {
        const char* text;
        // A std::string, because one row decodes to a NUL: a plain C string would end there and
        // compare as empty.
        std::string decoded;
    };
    // A surrogate pair joins as 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00). For D83D DE00
    // that is 0x10000 + 0xF400 + 0x200 = 0x1F600. The pair DBFF DFFF gives U+10FFFF, the last code
    // point there is, so it checks the upper end of the sum.
    const Case cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\u0000")", std::string(1, '\0')},
        // A character beyond U+FFFF as a surrogate pair: U+1F600.
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
        // UTF-8 as it is, up to four bytes.
        {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        json::Error error;
        const auto value = json::parse(c.text, &error);
        ASSERT_TRUE(value) << error.text();
        EXPECT_EQ(value->kind, Value::Kind::String);
        EXPECT_EQ(value->text, c.decoded);
    }
}

// Position and message are both compared in full, so a new wording in the reader needs the same
// change here.
TEST(Json, RefusesWhatIsNotStrictJsonAndSaysWhere) {
    struct Case {
        const char* name;
        // Needs its own length, as the row with the NUL byte would otherwise end after the
        // bracket.
        std::string text;
        json::Position position;
        std::string message;
    };
    const Case cases[] = {
        {"empty", "", {1, 1}, "expected a value, found the end of the text"},
        {"only whitespace", "  \n ", {2, 2}, "expected a value, found the end of the text"},
        {"two values", "{} {}", {1, 4}, "expected the end of the text after the value, found '{'"},
        {"trailing comma in an array",
         "[1,2,]",
         {1, 6},
         "a ',' must be followed by another item, not ']'"},
        {"trailing comma in an object",
         "{\"a\":1,}",
         {1, 8},
         "a ',' must be followed by another member, not '}'"},
        {"missing comma", "[1 2]", {1, 4}, "expected ',' or ']' after an array item, found '2'"},
        {"missing colon", "{\"a\" 1}", {1, 6}, "expected ':' after the key, found '1'"},
        {"unquoted key", "{a:1}", {1, 2}, "expected a member's key in double quotes, found 'a'"},
        {"single quotes", "['a']", {1, 2}, "expected a value, found '''"},
        {"unclosed array",
         "[1,\n 2",
         {2, 3},
         "expected ',' or ']' after an array item, found the end of the text"},
        {"unclosed object",
         "{\"a\": 1",
         {1, 8},
         "expected ',' or '}' after an object member, found the end of the text"},
        {"unclosed string", "[\"abc", {1, 2}, "the string that starts here has no closing '\"'"},
        {"leading zero", "[01]", {1, 3}, "a number may not have a leading zero"},
        {"lone minus", "-", {1, 2}, "expected a digit after '-', found the end of the text"},
        {"plus sign", "+1", {1, 1}, "expected a value, found '+'"},
        {"point without digits",
         "1.",
         {1, 3},
         "expected a digit after the decimal point, found the end of the text"},
        {"point first", ".5", {1, 1}, "expected a value, found '.'"},
        {"exponent without digits",
         "1e+",
         {1, 4},
         "expected a digit in the exponent, found the end of the text"},
        {"NaN", "NaN", {1, 1}, "expected a value, found 'N'"},
        {"Infinity", "-Infinity", {1, 2}, "expected a digit after '-', found 'I'"},
        {"misspelt word", "[tru]", {1, 2}, "expected the word true, or another value"},
        {"capitalised word", "True", {1, 1}, "expected a value, found 'T'"},
        {"a word that is no JSON", "name = x", {1, 1}, "expected a value, found 'n'"},
        {"comment",
         "{} // note",
         {1, 4},
         "expected the end of the text after the value, found '/'"},
        {"raw tab in a string",
         "\"a\tb\"",
         {1, 3},
         "the control character U+0009 must be written as an escape in a string"},
        {"raw line break in a string",
         "\"a\nb\"",
         {1, 3},
         "the control character U+000A must be written as an escape in a string"},
        {"unknown escape",
         R"("\x41")",
         {1, 2},
         "unknown escape in a string: a '\\' followed by 'x'"},
        {"short \\u escape",
         R"("\u12")",
         {1, 6},
         "expected four hexadecimal digits after \\u, found '\"'"},
        {"lone high surrogate",
         R"("\uD83D")",
         {1, 2},
         "the escape \\uD83D is a high surrogate without a low one after it"},
        {"high surrogate then a letter",
         R"("\uD83Dx")",
         {1, 2},
         "the escape \\uD83D is a high surrogate without a low one after it"},
        {"two high surrogates",
         R"("\uD83D\uD83D")",
         {1, 2},
         "the escape \\uD83D is a high surrogate without a low one after it"},
        {"lone low surrogate",
         R"("\uDE00")",
         {1, 2},
         "the escape \\uDE00 is a low surrogate without a high one before it"},
        {"invalid UTF-8 byte",
         "\"a\xFF\"",
         {1, 3},
         "the byte 0xFF, which is not UTF-8, in a string"},
        {"overlong UTF-8",
         "\"\xC0\xAF\"",
         {1, 2},
         "the byte 0xC0, which is not UTF-8, in a string"},
        {"UTF-8 surrogate",
         "\"\xED\xA0\x80\"",
         {1, 2},
         "the byte 0xED, which is not UTF-8, in a string"},
        {"UTF-8 beyond U+10FFFF",
         "\"\xF4\x90\x80\x80\"",
         {1, 2},
         "the byte 0xF4, which is not UTF-8, in a string"},
        {"cut UTF-8 sequence",
         "\"\xE2\x82\"",
         {1, 2},
         "the byte 0xE2, which is not UTF-8, in a string"},
        {"character outside a string",
         "[\xC3\xA9]",
         {1, 2},
         "expected a value, found the character U+00E9"},
        {"NUL byte",
         std::string("[\0]", 3),
         {1, 2},
         "expected a value, found the character U+0000"},
        {"duplicate key",
         "{\"a\": 1,\n \"a\": 2}",
         {2, 2},
         "the key \"a\" appears twice in this object"},
        {"byte order mark not at the start",
         " \xEF\xBB\xBF{}",
         {1, 2},
         "expected a value, found the character U+FEFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Error for each row, so that a refusal which fills nothing in cannot pass on the
        // values of the row before.
        json::Error error;
        EXPECT_FALSE(json::parse(c.text, &error));
        EXPECT_EQ(error.position, c.position);
        EXPECT_EQ(error.message, c.message);
    }
}

TEST(Json, ErrorTextNamesLineAndColumn) {
    json::Error error;
    ASSERT_FALSE(json::parse("{\n  \"a\": 1\n  \"b\": 2\n}", &error));
    EXPECT_EQ(error.text(),
              "line 3, column 3: expected ',' or '}' after an object member, found '\"'");
}

TEST(Json, BoundsTheNesting) {
    // Builds depth opening brackets followed by as many closing ones, so the text is valid JSON at
    // any depth and only the bound can refuse it.
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_TRUE(json::parse(nested(json::kDefaultMaxDepth)));
    json::Error error;
    EXPECT_FALSE(json::parse(nested(json::kDefaultMaxDepth + 1), &error));
    // The bound itself is allowed. The fault is the first bracket beyond it: with 32 levels, the
    // one in column 33.
    EXPECT_EQ(error.position, (json::Position{1, json::kDefaultMaxDepth + 1}));
    EXPECT_EQ(error.message, "arrays and objects nest deeper than 32 levels");

    // Objects count towards the depth like arrays. Array, object, array makes three levels and
    // just fits; one more array makes four. The error pointer may be null.
    EXPECT_TRUE(json::parse("[{\"a\": [1]}]", nullptr, 3));
    EXPECT_FALSE(json::parse("[{\"a\": [[1]]}]", nullptr, 3));
    // However deep the text, the reader stops at its bound, not at the stack's end.
    EXPECT_FALSE(json::parse(std::string(1'000'000, '['), &error, 100000));
    // The call asked for 100000 levels, yet the fault lies just past kMaxDepthAllowed: a larger
    // request is cut down to that constant. Without the cut the column would be 100001.
    EXPECT_EQ(error.position, (json::Position{1, json::kMaxDepthAllowed + 1}));
}

// Three outcomes are told apart: whole and fitting, whole but too large, and not whole. A value is
// compared only when it fits.
TEST(Json, DecidesWholeNumbersOnTheText) {
    struct Case {
        const char* text;
        bool whole;
        bool fits;
        std::int64_t value;
    };
    // Several rows would go wrong through a double: 100.0000000000000001 would round to 100,
    // 1e-400 to 0, and 1e400 would become infinite. The exponent shifts the digits instead:
    // 12500e-2 loses two zeros and is 125, while 125e-2 leaves 1.25. Zero is whole whatever its
    // exponent. Eighteen nines fit, but 10^18 does not, although an int64_t could hold it. The
    // last exponent is itself too long for 64 bits.
    const Case cases[] = {
        {"0", true, true, 0},
        {"-0", true, true, 0},
        {"0.000", true, true, 0},
        {"0e-999999999999", true, true, 0},
        {"100", true, true, 100},
        {"-250", true, true, -250},
        {"100.0", true, true, 100},
        {"1e2", true, true, 100},
        {"1.5E1", true, true, 15},
        {"12500e-2", true, true, 125},
        {"4294967295", true, true, 4294967295},
        {"999999999999999999", true, true, 999999999999999999},
        {"3.5", false, false, 0},
        {"100.0000000000000001", false, false, 0},
        {"1e-400", false, false, 0},
        {"125e-2", false, false, 0},
        {"1000000000000000000", true, false, 0},
        {"1e400", true, false, 0},
        {"-1e999999999999999999999", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = json::parse(c.text);
        ASSERT_TRUE(value);
        const json::Integer integer = json::integerOf(*value);
        EXPECT_EQ(integer.whole, c.whole);
        EXPECT_EQ(integer.fits, c.fits);
        if (c.fits) {
            EXPECT_EQ(integer.value, c.value);
        }
    }
    // The kind counts, not the look of the text: a string holding the digit 1 is no whole number.
    EXPECT_FALSE(json::integerOf(*json::parse("\"1\"")).whole);
}

TEST(Json, MeasuresUtf8) {
    EXPECT_EQ(json::utf8Length(""), 0u);
    EXPECT_EQ(json::utf8Length("abc"), 3u);
    // Characters of two, three and four bytes: nine bytes, length 3.
    EXPECT_EQ(json::utf8Length("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u);
    // Here a continuation byte has no lead byte before it; in the next line a three-byte character
    // is cut after its second byte.
    EXPECT_FALSE(json::utf8Length("a\x80"));
    EXPECT_FALSE(json::utf8Length("\xE2\x82"));
    EXPECT_FALSE(json::utf8Length("\xC1\xBF"));  // overlong 'DEL'
}

// What a message quotes of a value: at most 40 characters, then "...".
TEST(Json, AnExcerptIsAtMostFortyCharactersNeverCutInsideOne) {
    const std::string e = "\xC3\xA9";  // one character, two bytes
    std::string accents;
    // One character more than the limit, so the text must be cut. Forty of them are 80 bytes,
    // which is why the expected excerpt is substr(0, 80); a limit counted in bytes would keep only
    // twenty.
    for (int i = 0; i < 41; ++i) accents += e;
    struct Case {
        const char* what;
        std::string text;
        std::string excerpt;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"short", "prone", "prone"},
        {"forty", std::string(40, 'x'), std::string(40, 'x')},
        {"forty-one", std::string(41, 'x'), std::string(40, 'x') + "..."},
        {"sixty thousand digits", "1" + std::string(59999, '0'),
         "1" + std::string(39, '0') + "..."},
        {"two bytes each", accents, accents.substr(0, 80) + "..."},
        {"forty, the last of four bytes", std::string(39, 'x') + "\xF0\x9F\x98\x80",
         std::string(39, 'x') + "\xF0\x9F\x98\x80"},
        {"a stray byte counts as one", std::string(39, 'x') + "\x80yz",
         std::string(39, 'x') + "\x80..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(json::excerpt(c.text), c.excerpt);
    }
    // Quoted, the 40 characters are escaped after they are cut, never cut
    // inside an escape.
    std::string quotes;
    // Each of the 40 quotes that are kept becomes a backslash and a quote, 80 characters in all.
    // The dots go inside the closing quote.
    for (int i = 0; i < 40; ++i) quotes += "\\\"";
    EXPECT_EQ(json::quotedExcerpt(std::string(45, '"')), "\"" + quotes + "...\"");
}

TEST(Json, QuotedTextReadsBackAsItWas) {
    // The text with the NUL is given its length, 15, since the constructor would otherwise stop at
    // the NUL and leave the control characters after it untested.
    const std::string texts[] = {
        "",
        "plain",
        "quote \" and backslash \\",
        "tab\tline\nreturn\rfeed\fback\b",
        std::string("nul \0 and \x01 \x1F \x7F", 15),
        "slash / stays",
        "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string quoted = json::quoted(text);
        // No control character is left raw, so the quoted form is one valid token.
        for (const char c : quoted) {
            // Where char is signed, the bytes of a UTF-8 character are negative and would fail the
            // comparison without the cast. 0x7F may stay raw, as strict JSON requires escapes only
            // below 0x20.
            EXPECT_GE(static_cast<unsigned char>(c), 0x20u);
        }
        json::Error error;
        // quoted() adds the surrounding quotes itself, so its result parses as a whole text with a
        // string at the top.
        const auto value = json::parse(quoted, &error);
        ASSERT_TRUE(value) << error.text();
        EXPECT_EQ(value->text, text);
    }
}

}  // namespace
