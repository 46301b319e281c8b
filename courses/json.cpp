/*
 * Turns JSON text into a tree of Value nodes by recursive descent, and builds the quoted text its
 * messages need. One Parser walks the text with a single cursor that carries the line and column
 * along; a step that meets a fault records it and returns false, and its callers pass that false
 * straight up, so the first fault is the one reported. Numbers stay as written in the tree, and
 * integerOf later works out from those digits whether one is whole. The UTF-8 decoder at the top
 * serves the parser, the length count and the excerpts alike, so they agree on what a character
 * is.
 */
#include "courses/json.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace courses {

namespace json {

namespace {

// True for 0x80 to 0xBF, the bytes whose top two bits are 10. The decoder and the column count
// both rest on this test.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `text` and its code
// point, or a length of 0 when the bytes there are not valid UTF-8.
struct Decoded {
    std::size_t length = 0;
    char32_t codePoint = 0;
};

// Looks at the first sequence only and ignores what follows it; an empty text gives length 0. The
// bytes E2 82 AC show the path: the lead gives length 3 and the bits 0x02, the next byte makes
// that 0x82, and the last makes it 0x20AC.
Decoded decodeUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The lowest code point that needs this many bytes. C0 80 would decode to 0, which is below
    // 0x80, so the check at the end refuses it as overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        // A continuation byte, or F8 and above, cannot start a sequence.
        return {};
    }
    // Must come before the loop, which reads text[1] up to text[length - 1]; a sequence cut short
    // by the end of the text counts as not valid.
    if (text.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) {
            return {};
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // Overlong forms, the surrogates and anything past U+10FFFF are not UTF-8.
    if (codePoint < smallest || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
        codePoint > 0x10FFFF) {
        return {};
    }
    return {length, codePoint};
}

// Does not check its input: parseEscape has joined surrogate pairs and refused lone ones before it
// calls this. U+00E9 takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Pads to four digits but writes more when needed: U+000A, U+1F600. parseEscape cuts the first two
// characters off to get the bare digits, so the "U+" prefix has to stay two characters long.
std::string codePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything else, including the '\0' that peek() returns at the end, so an escape cut
// short by the end of the text stops there.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each parse method expects the cursor on the first byte of its token and, on success, leaves it
// just past the last one; whitespace between tokens is skipped by the method around them. After a
// false, m_error is set and the output may be half filled. The parser holds only a view, so the
// text must outlive it.
class Parser {
public:
    Parser(std::string_view text, int maxDepth) : m_text(text), m_maxDepth(maxDepth) {
        // A byte order mark is not part of the text; editors show none.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") {
            // Set directly and not through advance(), which would count the mark as a character
            // and put the first real one in column 2.
            m_offset = 3;
        }
    }

    // Starts at depth 0, since a container adds one for itself and the outermost is then depth 1.
    // An empty or blank text fails in parseValue, which finds the end of the text where a value
    // should be.
    std::optional<Value> parseDocument() {
        skipWhitespace();
        Value value;
        if (!parseValue(value, 0)) {
            return std::nullopt;
        }
        skipWhitespace();
        if (!atEnd()) {
            fail("expected the end of the text after the value, found " + describeHere());
            return std::nullopt;
        }
        return value;
    }

    // Means something only after parseDocument() has given none; until then the message is empty.
    const Error& error() const { return m_error; }

private:
    bool atEnd() const { return m_offset >= m_text.size(); }
    // The '\0' at the end lets the callers compare without a bounds check. A real NUL byte in the
    // text looks the same, so parseString() and describeHere() ask atEnd() first.
    char peek() const { return atEnd() ? '\0' : m_text[m_offset]; }

    // Moves past one byte, keeping the line and the column: a column is one
    // character, so the bytes that continue a UTF-8 sequence do not count.
    void advance() {
        // No bounds check here: the caller must know that a byte is left, usually because peek()
        // has just matched one.
        const auto byte = static_cast<unsigned char>(m_text[m_offset++]);
        if (byte == '\n') {
            ++m_position.line;
            m_position.column = 1;
        } else if (!isContinuation(byte)) {
            ++m_position.column;
        }
    }
    // Goes byte by byte so that the line and column stay right; adding to m_offset alone would
    // leave m_position behind.
    void advance(std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) {
            advance();
        }
    }

    // Returns false so that a parse method can record the fault and leave in one statement. This
    // form blames the cursor's place; the one with a position blames an earlier place, such as the
    // opening quote of an unclosed string.
    bool fail(std::string message) { return fail(m_position, std::move(message)); }
    bool fail(Position position, std::string message) {
        m_error = {position, std::move(message)};
        return false;
    }

    // What stands at the current place, for a message.
    std::string describeHere() const {
        if (atEnd()) {
            return "the end of the text";
        }
        const auto byte = static_cast<unsigned char>(m_text[m_offset]);
        // Only visible ASCII is shown as itself. A space or a control character would be
        // unreadable between quotes, so it falls through and is named by its code point.
        if (byte >= 0x21 && byte < 0x7F) {
            return std::string("'") + static_cast<char>(byte) + "'";
        }
        if (byte < 0x80) {
            return "the character " + codePointName(byte);
        }
        const Decoded decoded = decodeUtf8(m_text.substr(m_offset));
        if (decoded.length == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(byte));
            return std::string("the byte ") + hex + ", which is not UTF-8";
        }
        return "the character " + codePointName(decoded.codePoint);
    }

    void skipWhitespace() {
        while (!atEnd()) {
            const char c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                return;
            }
            advance();
        }
    }

    // The first byte alone decides the kind. `depth` is the number of containers around this
    // value, so only arrays and objects pass on depth + 1. The position is stored before anything
    // moves the cursor, so it points at the value's first character.
    bool parseValue(Value& value, int depth) {
        value.position = m_position;
        switch (peek()) {
        case '{': return parseObject(value, depth + 1);
        case '[': return parseArray(value, depth + 1);
        case '"': value.kind = Value::Kind::String; return parseString(value.text);
        case 't': return parseWord(value, "true");
        case 'f': return parseWord(value, "false");
        case 'n': return parseWord(value, "null");
        default: break;
        }
        if (peek() == '-' || isDigit(peek())) {
            return parseNumber(value);
        }
        return fail("expected a value, found " + describeHere());
    }

    // Called before the bracket is consumed, so the fault points at the bracket that goes too
    // deep: with a limit of 2, "[[[" fails in column 3. This check is what bounds the recursion.
    bool enter(int depth) {
        if (depth > m_maxDepth) {
            return fail("arrays and objects nest deeper than " + std::to_string(m_maxDepth) +
                        " levels");
        }
        return true;
    }

    bool parseObject(Value& value, int depth) {
        if (!enter(depth)) {
            return false;
        }
        value.kind = Value::Kind::Object;
        advance();  // '{'
        skipWhitespace();
        // The empty object is settled here, so a '}' met at the top of the loop can only follow a
        // comma.
        if (peek() == '}') {
            advance();
            return true;
        }
        std::set<std::string> keys;
        while (true) {
            if (peek() != '"') {
                if (peek() == '}') {
                    return fail("a ',' must be followed by another member, not '}'");
                }
                return fail("expected a member's key in double quotes, found " + describeHere());
            }
            Member member;
            member.keyPosition = m_position;
            if (!parseString(member.key)) {
                return false;
            }
            // Checked before the value is read, so a repeated key is reported at its second place
            // even if its value is faulty too.
            if (!keys.insert(member.key).second) {
                return fail(member.keyPosition, "the key " + quotedExcerpt(member.key) +
                                                    " appears twice in this object");
            }
            skipWhitespace();
            if (peek() != ':') {
                return fail("expected ':' after the key, found " + describeHere());
            }
            advance();
            skipWhitespace();
            // The depth goes on unchanged, because parseValue adds one itself if the member is a
            // container.
            if (!parseValue(member.value, depth)) {
                return false;
            }
            value.members.push_back(std::move(member));
            skipWhitespace();
            if (peek() == ',') {
                advance();
                skipWhitespace();
                continue;
            }
            if (peek() == '}') {
                advance();
                return true;
            }
            return fail("expected ',' or '}' after an object member, found " + describeHere());
        }
    }

    bool parseArray(Value& value, int depth) {
        if (!enter(depth)) {
            return false;
        }
        value.kind = Value::Kind::Array;
        advance();  // '['
        skipWhitespace();
        if (peek() == ']') {
            advance();
            return true;
        }
        while (true) {
            // The empty array has returned above, so this ']' follows a comma: "[1,]" fails in
            // column 4.
            if (peek() == ']') {
                return fail("a ',' must be followed by another item, not ']'");
            }
            Value item;
            if (!parseValue(item, depth)) {
                return false;
            }
            value.items.push_back(std::move(item));
            skipWhitespace();
            if (peek() == ',') {
                advance();
                skipWhitespace();
                continue;
            }
            if (peek() == ']') {
                advance();
                return true;
            }
            return fail("expected ',' or ']' after an array item, found " + describeHere());
        }
    }

    // Compares only as many bytes as the word has. For "nullx" it succeeds, and the caller then
    // reports the x, where it expects a separator or the end.
    bool parseWord(Value& value, std::string_view word) {
        if (m_text.substr(m_offset, word.size()) != word) {
            // "tru" is a word cut short; "name" is no JSON at all.
            std::size_t letters = 0;
            while (m_offset + letters < m_text.size() && m_text[m_offset + letters] >= 'a' &&
                   m_text[m_offset + letters] <= 'z') {
                ++letters;
            }
            if (word.substr(0, letters) == m_text.substr(m_offset, letters)) {
                return fail("expected the word " + std::string(word) + ", or another value");
            }
            return fail("expected a value, found " + describeHere());
        }
        advance(word.size());
        value.kind = word == "null" ? Value::Kind::Null : Value::Kind::Boolean;
        // Null also leaves this false, so a reader has to look at the kind before the flag.
        value.boolean = word == "true";
        return true;
    }

    // Checks the grammar and converts nothing, so a number of any length or size passes and cannot
    // overflow here.
    bool parseNumber(Value& value) {
        const std::size_t start = m_offset;
        value.kind = Value::Kind::Number;
        if (peek() == '-') {
            advance();
        }
        if (peek() == '0') {
            advance();
            // "01" fails at the 1, while "0.5" and "0e1" go on to the parts below.
            if (isDigit(peek())) {
                return fail("a number may not have a leading zero");
            }
        } else if (isDigit(peek())) {
            while (isDigit(peek())) advance();
        } else {
            return fail("expected a digit after '-', found " + describeHere());
        }
        if (peek() == '.') {
            advance();
            if (!isDigit(peek())) {
                return fail("expected a digit after the decimal point, found " + describeHere());
            }
            while (isDigit(peek())) advance();
        }
        if (peek() == 'e' || peek() == 'E') {
            advance();
            if (peek() == '+' || peek() == '-') {
                advance();
            }
            if (!isDigit(peek())) {
                return fail("expected a digit in the exponent, found " + describeHere());
            }
            while (isDigit(peek())) advance();
        }
        value.text = std::string(m_text.substr(start, m_offset - start));
        return true;
    }

    bool parseHex4(char32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(peek());
            if (digit < 0) {
                return fail("expected four hexadecimal digits after \\u, found " + describeHere());
            }
            unit = unit * 16 + static_cast<char32_t>(digit);
            advance();
        }
        return true;
    }

    // Appends to `out`, so the caller must pass an empty string. What it appends is valid UTF-8,
    // since raw sequences are decoded before they are copied and escapes go through appendUtf8.
    bool parseString(std::string& out) {
        const Position start = m_position;
        advance();  // '"'
        while (true) {
            if (atEnd()) {
                return fail(start, "the string that starts here has no closing '\"'");
            }
            // Unsigned, because where char is signed the bytes from 0x80 up would be negative and
            // pass for control characters below.
            const auto byte = static_cast<unsigned char>(peek());
            if (byte == '"') {
                advance();
                return true;
            }
            if (byte == '\\') {
                if (!parseEscape(out)) {
                    return false;
                }
                continue;
            }
            if (byte < 0x20) {
                return fail("the control character " + codePointName(byte) +
                            " must be written as an escape in a string");
            }
            const Decoded decoded = decodeUtf8(m_text.substr(m_offset));
            if (decoded.length == 0) {
                return fail(describeHere() + ", in a string");
            }
            out.append(m_text.substr(m_offset, decoded.length));
            advance(decoded.length);
        }
    }

    bool parseEscape(std::string& out) {
        const Position start = m_position;
        advance();  // '\'
        const char c = peek();
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            advance();
            char32_t unit = 0;
            if (!parseHex4(unit)) {
                return false;
            }
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                return fail(start, "the escape \\u" + codePointName(unit).substr(2) +
                                       " is a low surrogate without a high one before it");
            }
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                // A character beyond U+FFFF is written as two escapes, high then low.
                if (m_text.substr(m_offset, 2) != "\\u") {
                    return fail(start, "the escape \\u" + codePointName(unit).substr(2) +
                                           " is a high surrogate without a low one after it");
                }
                advance(2);
                char32_t low = 0;
                if (!parseHex4(low)) {
                    return false;
                }
                if (low < 0xDC00 || low > 0xDFFF) {
                    return fail(start, "the escape \\u" + codePointName(unit).substr(2) +
                                           " is a high surrogate without a low one after it");
                }
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(out, unit);
            return true;
        }
        default:
            // The cursor is already past the backslash, so describeHere() names the character
            // after it, while `start` points the fault at the backslash.
            return fail(start, "unknown escape in a string: a '\\' followed by " + describeHere());
        }
        advance();
        return true;
    }

    std::string_view m_text;
    std::size_t m_offset = 0;
    // The line and column of m_offset; advance() moves the two together.
    Position m_position;
    int m_maxDepth;
    Error m_error;
};

}  // namespace

std::string Error::text() const {
    return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column) +
           ": " + message;
}

// A linear search. The parser refuses repeated keys, so a parsed object has at most one match; a
// value of another kind has no members and gives null. The pointer holds only while `members` is
// left unchanged.
const Member* Value::find(std::string_view key) const {
    for (const Member& member : members) {
        if (member.key == key) {
            return &member;
        }
    }
    return nullptr;
}

std::string_view Value::kindName(Kind kind) {
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "true or false";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
    }
    return "a value";
}

// Expects the text in the form parseNumber accepts. "12.50e1" gives the digits 1250 with scale -2
// + 1 = -1; dropping the trailing zero leaves 125 with scale 0, so the result is 125.
Integer integerOf(const Value& number) {
    // The value is digits x 10^scale, with digits the mantissa's decimal
    // digits (point removed) and scale the exponent less the fraction's length.
    if (number.kind != Value::Kind::Number) {
        return {};
    }
    const std::string_view text = number.text;
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::string digits;
    while (i < text.size() && isDigit(text[i])) digits += text[i++];
    long long scale = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            digits += text[i++];
            --scale;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // Saturates far beyond anything a text of bounded length can undo.
        long long exponent = 0;
        while (i < text.size() && isDigit(text[i])) {
            // Capped at every digit, so the product stays near 10^10 and cannot overflow however
            // long the exponent is.
            exponent = std::min(exponent * 10 + (text[i++] - '0'), 1'000'000'000LL);
        }
        scale += negativeExponent ? -exponent : exponent;
    }
    // Trailing zeros of the digits move into the scale, leading zeros go.
    while (!digits.empty() && digits.back() == '0') {
        // 100 becomes 1 with scale 2, and 1.0 becomes 1 with scale 0. Only after this does a
        // negative scale prove a real fraction.
        digits.pop_back();
        ++scale;
    }
    // The loop above has emptied `digits` for a zero, so 0, -0.0 and 0e5 all end here.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {true, true, 0};  // zero, however written
    }
    digits.erase(0, first);
    if (scale < 0) {
        return {};  // a nonzero last digit after the point
    }
    Integer result;
    result.whole = true;
    // The sum is the number of decimal digits of the whole value: 1e17 has 18 and fits, 1e18 has
    // 19 and is whole but does not. The test also keeps the loops below short and free of
    // overflow, even for a scale of a billion.
    if (static_cast<long long>(digits.size()) + scale > 18) {
        return result;
    }
    std::int64_t magnitude = 0;
    for (char digit : digits) magnitude = magnitude * 10 + (digit - '0');
    for (long long k = 0; k < scale; ++k) magnitude *= 10;
    result.fits = true;
    result.value = negative ? -magnitude : magnitude;
    return result;
}

std::optional<Value> parse(std::string_view text, Error* error, int maxDepth) {
    // A limit below 1 is raised to 1, so a flat array or object can still be read.
    Parser parser(text, std::clamp(maxDepth, 1, kMaxDepthAllowed));
    std::optional<Value> value = parser.parseDocument();
    // On success *error keeps whatever it held before.
    if (!value && error) {
        *error = parser.error();
    }
    return value;
}

// An empty text has length 0. Each pass removes at least one byte, so the loop ends.
std::optional<std::size_t> utf8Length(std::string_view text) {
    std::size_t length = 0;
    while (!text.empty()) {
        const Decoded decoded = decodeUtf8(text);
        if (decoded.length == 0) {
            return std::nullopt;
        }
        text.remove_prefix(decoded.length);
        ++length;
    }
    return length;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: without it the bytes of a UTF-8 sequence
            // would be negative and be escaped as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

std::string excerpt(std::string_view text) {
    std::size_t bytes = 0;
    for (std::size_t characters = 0; bytes < text.size(); ++characters) {
        // Reached only while text is left over, so exactly kExcerptLength characters come back
        // whole and one more brings the cut.
        if (characters == kExcerptLength) {
            return std::string(text.substr(0, bytes)) + "...";
        }
        // A byte that is not UTF-8 decodes with length 0; counting it as one byte keeps the loop
        // moving.
        bytes += std::max<std::size_t>(1, decodeUtf8(text.substr(bytes)).length);
    }
    return std::string(text);
}

// Cuts first and quotes after, so the cut cannot split an escape. The "..." ends up inside the
// quotes.
std::string quotedExcerpt(std::string_view text) { return quoted(excerpt(text)); }

}  // namespace json

}  // namespace courses
