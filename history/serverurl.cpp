// A history server's URL read and written (history/serverurl.h).
#include "history/serverurl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace history {

namespace {

// Kept in lower case, since startsWithFolded folds only the text it is given and not the prefix.
constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

// The connection parameters a URL may name, as PostgreSQL 15 to 17's client
// library knows them; user and dbname are the URL's own parts, host and
// port may stand here when the URL's host leaves them out, and the two
// passwords are refused apart.
constexpr std::array<std::string_view, 33> kPassedParameters = {
    "application_name",
    "channel_binding",
    "connect_timeout",
    "fallback_application_name",
    "gssencmode",
    "hostaddr",
    "keepalives",
    "keepalives_count",
    "keepalives_idle",
    "keepalives_interval",
    "krbsrvname",
    "load_balance_hosts",
    "options",
    "passfile",
    "require_auth",
    "requirepeer",
    "service",
    "ssl_max_protocol_version",
    "ssl_min_protocol_version",
    "sslcert",
    "sslcertmode",
    "sslcompression",
    "sslcrl",
    "sslcrldir",
    "sslkey",
    "sslmode",
    "sslnegotiation",
    "sslrootcert",
    "sslsni",
    "target_session_attrs",
    "tcp_user_timeout",
    "gsslib",
    "gssdelegation",
};

bool startsWithFolded(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The digit's value from 0 to 15, or -1 for any other character, which decode uses to refuse a
// malformed escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the sequence length from each lead byte, gathers the code point from the bytes that
// follow, and then checks that the point may be written that way. E2 82 AC gives 2, then 0x82,
// then 0x20AC, which is valid. Empty text is valid.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain char may be signed, so the byte is made unsigned before its bits are compared.
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop would read
        // past it.
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Indexed by sequence length: the least code point that needs so many bytes. C0 80 decodes
        // to 0, below the 0x80 of a two-byte sequence, so this overlong form is refused, as are
        // the surrogates D800 to DFFF and points above 10FFFF.
        constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// `part` percent-decoded into `out`; false, with `refusal` set, when it is
// not well formed or decodes to what no name holds (a control character,
// bytes that are not UTF-8).
bool decode(std::string_view part, std::string_view what, std::string& out, std::string& refusal) {
    // `what` names the part in the refusal, and the text of the part itself is never repeated
    // there.
    out.clear();
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '%') {
            out += part[i];
            continue;
        }
        // Both digits must lie inside `part`: with "%2F" at the end, i + 2 is the last index and
        // passes, while "%2" fails.
        const bool whole = i + 2 < part.size();
        const int high = whole ? hexDigit(part[i + 1]) : -1;
        const int low = whole ? hexDigit(part[i + 2]) : -1;
        if (high < 0 || low < 0) {
            refusal = "the URL's " + std::string(what) +
                      " has a % that is not followed by two hex digits";
            return false;
        }
        // "%2F" gives 2 * 16 + 15 = 47, the slash. The result is not decoded again, so "%2541"
        // becomes "%41" and stays so.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Looks at the decoded bytes, because an escape such as %0A gets past the check that
    // readServerUrl makes on the raw text. A decoded space is allowed.
    for (const char c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            refusal = "the URL's " + std::string(what) + " holds a control character";
            return false;
        }
    }
    if (!isValidUtf8(out)) {
        refusal = "the URL's " + std::string(what) + " is not UTF-8";
        return false;
    }
    return true;
}

// Requires the whole text to be digits of a number in range: from_chars stops at the first other
// character, so "54x" leaves `end` short and is refused. Five characters are enough for 65535.
std::optional<int> portOf(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

ServerUrlReading refused(std::string why) { return {std::nullopt, std::move(why)}; }

// The characters that encoded leaves as they are. The ranges are spelled out so that the answer
// does not depend on the locale.
bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes: é, C3 A9, is
// written %C3%A9. decode turns it back.
std::string encoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (isUnreserved(c)) {
            out += c;
        } else {
            // A negative char would give a negative index into kHex after the shift, hence the
            // unsigned byte.
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

bool namesServer(std::string_view text) {
    return std::any_of(std::begin(kSchemes), std::end(kSchemes),
                       [&](std::string_view scheme) { return startsWithFolded(text, scheme); });
}

bool isPassedParameter(std::string_view name) {
    return std::find(kPassedParameters.begin(), kPassedParameters.end(), name) !=
           kPassedParameters.end();
}

// Splits the raw text at its delimiters first and decodes each part afterwards, so an escaped
// delimiter belongs to a name: %2F in the host does not end it. The first problem found ends the
// reading, and a partly filled `url` is never returned.
ServerUrlReading readServerUrl(std::string_view text) {
    std::string_view rest;
    for (const std::string_view scheme : kSchemes) {
        if (startsWithFolded(text, scheme)) {
            rest = text.substr(scheme.size());
            break;
        }
    }
    if (rest.data() == nullptr) {
        return refused("a server's URL starts with postgresql://");
    }
    // Only raw spaces and control characters are caught here; bytes above 0x7F pass and are judged
    // as UTF-8 by decode.
    for (const char c : rest) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return refused("the URL holds a space or a control character (write %20 for a space)");
        }
    }
    if (rest.find('#') != std::string_view::npos) {
        return refused("the URL has a # (write %23 in a name)");
    }

    const std::size_t question = rest.find('?');
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
    // The query is cut off before the slash is looked for, so a / in a parameter's value is not
    // taken for the start of the database's name.
    const std::string_view beforeQuery = rest.substr(0, question);
    const std::size_t slash = beforeQuery.find('/');
    if (slash == std::string_view::npos) {
        return refused("the URL names no database (postgresql://USER@HOST/DATABASE)");
    }
    const std::string_view authority = beforeQuery.substr(0, slash);
    // Only the first slash divides, so "/a/b" names the database "a/b".
    const std::string_view path = beforeQuery.substr(slash + 1);

    ServerUrl url;
    std::string refusal;
    // The last @ divides, so a user name may hold one unescaped: "a@b@host" is the user "a@b" on
    // "host".
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) {
        return refused("the URL names no user (postgresql://USER@HOST/DATABASE)");
    }
    const std::string_view userInfo = authority.substr(0, at);
    // Checked before decoding, so that only a raw colon counts as the start of a password; a user
    // name with a colon in it is written with %3A. The message leaves out what was found.
    if (userInfo.find(':') != std::string_view::npos) {
        return refused(
            "the URL carries a password; quelvar takes none from a URL: put it in ~/.pgpass "
            "(or PGPASSWORD) instead");
    }
    if (!decode(userInfo, "user", url.user, refusal)) return refused(refusal);
    if (url.user.empty()) {
        return refused("the URL names no user (postgresql://USER@HOST/DATABASE)");
    }

    std::string_view hostPort = authority.substr(at + 1);
    std::string_view portText;
    bool hasPort = false;
    std::string_view hostText;
    // Brackets are handled apart because an IPv6 address has colons of its own. In "[::1]:5432"
    // the ] is at 4, so the host is the 3 characters "::1" and the rest, ":5432", gives the port.
    if (!hostPort.empty() && hostPort.front() == '[') {
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos) {
            return refused("the URL's host has a [ without its ]");
        }
        hostText = hostPort.substr(1, close - 1);
        const std::string_view after = hostPort.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return refused("the URL has text after the host's ]");
            portText = after.substr(1);
            hasPort = true;
        }
        if (hostText.empty()) return refused("the URL's host between [ and ] is empty");
    } else {
        // The client library would take a comma-separated list of hosts.
        if (hostPort.find(',') != std::string_view::npos) {
            return refused("the URL names more than one host; quelvar takes one server");
        }
        // Without a colon, substr(0, npos) takes the whole text as the host.
        const std::size_t colon = hostPort.rfind(':');
        hostText = hostPort.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = hostPort.substr(colon + 1);
            hasPort = true;
        }
    }
    // An empty host is accepted here: it means the local socket, unless a host parameter names one
    // below.
    if (!decode(hostText, "host", url.host, refusal)) return refused(refusal);
    // `hasPort` is kept apart from the text so that "host:" with nothing after the colon is
    // refused and not read as no port.
    if (hasPort) {
        url.port = portOf(portText);
        if (!url.port) return refused("the URL's port is not a number from 1 to 65535");
    }

    if (!decode(path, "database", url.database, refusal)) return refused(refusal);
    if (url.database.empty()) {
        return refused("the URL names no database (postgresql://USER@HOST/DATABASE)");
    }

    std::size_t start = 0;
    // The <= lets a URL that ends in a bare ? enter once, with an empty pair, and be refused.
    // After the last pair `start` is query.size() + 1, which ends the loop.
    while (question != std::string_view::npos && start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            if (end == query.size() && !url.parameters.empty()) break;  // a trailing &
            return refused("the URL has an empty parameter (NAME=VALUE between the &s)");
        }
        // Only the first = divides, so in "options=x=y" the value is "x=y".
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            return refused("the URL's parameter is not NAME=VALUE");
        }
        std::string name;
        std::string value;
        // Names are decoded before they are compared, so the tests below also recognise one
        // written with escapes, such as pass%77ord.
        if (!decode(pair.substr(0, equals), "parameter name", name, refusal) ||
            !decode(pair.substr(equals + 1), "parameter value", value, refusal)) {
            return refused(refusal);
        }
        // Comes before the check against the passed parameters, so that a password gets this
        // advice and not the general refusal. The message holds the parameter's name, never its
        // value.
        if (name == "password" || name == "sslpassword") {
            return refused(
                "the URL carries a password (" + name +
                "); quelvar takes none from a URL: put it in ~/.pgpass (or PGPASSWORD) instead");
        }
        if (name == "user" || name == "dbname") {
            return refused("the URL's parameter " + name +
                           " names what the URL itself names (postgresql://USER@HOST/DATABASE)");
        }
        const bool named =
            std::any_of(url.parameters.begin(), url.parameters.end(),
                        [&](const auto& parameter) { return parameter.first == name; });
        // Host and port are stored in their own fields and not in `parameters`, so they are
        // compared there. This catches both a parameter that repeats the URL's own part and one
        // given twice.
        if (named || (name == "host" && !url.host.empty()) || (name == "port" && url.port)) {
            return refused("the URL names " + name + " twice");
        }
        if (value.find(';') != std::string::npos) {
            return refused("the URL's parameter " + name + " holds a ; which cannot be passed on");
        }
        if (name == "host") {
            // An empty host would look like none to the test for a second one above.
            if (value.empty()) return refused("the URL's parameter host is empty");
            url.host = value;
            continue;
        }
        if (name == "port") {
            url.port = portOf(value);
            if (!url.port) return refused("the URL's port is not a number from 1 to 65535");
            continue;
        }
        // Host and port have been dealt with by now; they are not in the list and would be refused
        // here. Since unknown names stop at this point, connectOptions can write the names without
        // quoting them.
        if (!isPassedParameter(name)) {
            return refused("the URL's parameter " + name +
                           " is not one of PostgreSQL's connection parameters that quelvar "
                           "passes on");
        }
        url.parameters.emplace_back(std::move(name), std::move(value));
    }
    return {std::move(url), {}};
}

// The quotes go around each value, so an empty one becomes '' and one with spaces stays whole:
// it's becomes 'it\'s'.
std::string quotedValue(std::string_view value) {
    std::string out = "'";
    for (const char c : value) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    out += '\'';
    return out;
}

// Gives an empty string when there are no parameters. User, host, port and database are left out,
// because server::connect hands them to the driver one by one.
std::string connectOptions(const ServerUrl& url) {
    std::string out;
    for (const auto& [name, value] : url.parameters) {
        if (!out.empty()) out += ' ';
        out += name;
        out += '=';
        out += quotedValue(value);
    }
    return out;
}

std::string urlText(const ServerUrl& url) {
    std::string out = "postgresql://" + encoded(url.user) + '@';
    // An IPv6 address goes in brackets as it is; any other host with a
    // colon is percent-encoded like every name.
    const bool ipv6 = url.host.find(':') != std::string::npos &&
                      url.host.find_first_not_of("0123456789abcdefABCDEF:.") == std::string::npos;
    // The brackets are needed because readServerUrl would take an address's last colon for the
    // start of a port. "fe80::1" gets them; "fe80::1%eth0" has characters outside the set and is
    // percent-encoded, which reads back to the same host.
    if (ipv6) {
        out += '[' + url.host + ']';
    } else {
        out += encoded(url.host);
    }
    if (url.port) out += ':' + std::to_string(*url.port);
    out += '/' + encoded(url.database);
    // The first parameter follows a ?, each later one an &; without parameters neither is written.
    char separator = '?';
    for (const auto& [name, value] : url.parameters) {
        out += separator;
        out += encoded(name) + '=' + encoded(value);
        separator = '&';
    }
    return out;
}

}  // namespace history
