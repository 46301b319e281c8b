#pragma once
// The history's schema: the file is marked as ours by its application id and
// numbered by its user version, and each version after the first is reached
// by one migration from the version before. docs/history.md shows the
// tables. Standard C++ only: these are the statements, opening.cpp runs them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace history::schema {

// PRAGMA application_id of every quelvar history: "QVLR" in ASCII.
inline constexpr std::int32_t kApplicationId = 0x51564C52;

// PRAGMA user_version of the schema this program writes.
inline constexpr int kVersion = 4;

// The statements that made version 1, the sessions and their shots, as it
// was first written. A new history is made from them and then migrated like
// any old one, so every history reaches the current schema the same way.
std::span<const char* const> version1();

// The statements that bring a history of `version` (1 .. kVersion - 1) to
// the next version; none for any other.
std::span<const char* const> migrationFrom(int version);

// A statement of the file's schema as a PostgreSQL server takes it: the
// same tables, columns and keys, each type mapped to the server's of the
// same range (INTEGER, SQLite's 64-bit whole number, to BIGINT; REAL, its
// double, to DOUBLE PRECISION; TEXT stays).
std::string onServer(std::string_view statement);

// On a server the mark is a table of its own, with one row: the
// application id and the schema's version.
inline constexpr char kServerMark[] =
    "CREATE TABLE quelvar_history (application_id BIGINT NOT NULL, version INTEGER NOT NULL)";

}  // namespace history::schema
