#pragma once
// A history server's URL, postgresql://USER@HOST[:PORT]/DATABASE[?NAME=VALUE&...],
// read as PostgreSQL's own client library reads its URLs: every part
// percent-decoded, the host a name, an address ([...] for IPv6) or the
// folder of a local server's socket (%2F for each /), and the parameters
// PostgreSQL's connections take (sslmode, connect_timeout, ...), passed on
// as they are. A URL that carries a password is refused: the password comes
// from where the client library looks for it (~/.pgpass, PGPASSWORD), never
// from the program's settings, messages or logs. Standard C++ only.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace history {

struct ServerUrl {
    std::string user;
    std::string host;         // empty: the local server's socket in its default folder
    std::optional<int> port;  // 1 .. 65535; none: the client library's default
    std::string database;
    // The connection parameters in the order given, each named once, values
    // decoded.
    std::vector<std::pair<std::string, std::string>> parameters;
    friend bool operator==(const ServerUrl&, const ServerUrl&) = default;
};

struct ServerUrlReading {
    std::optional<ServerUrl> url;
    std::string refusal;  // why there is none: never repeats a password
};

// Whether `text` names a server rather than a file: it starts with
// postgresql:// (or postgres://, the client library's other spelling), in
// any case. Such a text is never taken as a file's name.
bool namesServer(std::string_view text);

// The URL read, or why it is refused.
ServerUrlReading readServerUrl(std::string_view text);

// The parameters PostgreSQL's connections take that a URL may pass on.
bool isPassedParameter(std::string_view name);

// A value as the client library's connection strings quote it: in single
// quotes, with \ and ' escaped by a backslash.
std::string quotedValue(std::string_view value);

// The URL's parameters as a connection string's options, "name='value'"
// each, separated by spaces. Every value is quoted; none holds a ';',
// which the driver would take for a separator (readServerUrl refuses it).
std::string connectOptions(const ServerUrl& url);

// The URL written out again, each part percent-encoded where it must be:
// what messages and the settings show.
std::string urlText(const ServerUrl& url);

}  // namespace history
