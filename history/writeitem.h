#pragma once
// One write of the history as a plain value: what it does (a session, a
// shot, a course run's start, a problem's result, a run's end, a shooter) and its
// cells by their columns' names. A station keeps each write in its spool
// (history/spool.h) in this form until the history it is for has it, so
// the form outlives the program that made it: a column is named, never
// placed, and a write read back is checked against the columns the program
// knows before any of it reaches SQL. Standard C++ only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/rowcheck.h"

namespace history {

enum class WriteKind : std::uint8_t { Session = 1, Shot, RunStart, Problem, RunEnd, Shooter };

struct WriteItem {
    WriteKind kind = WriteKind::Shot;
    std::vector<std::pair<std::string, Cell>> cells;  // column name, value
    // The cell of `column`; none when the write has no such cell.
    const Cell* find(std::string_view column) const;
    friend bool operator==(const WriteItem&, const WriteItem&) = default;
};

// The word the spool keeps beside each write: "session", "shot", "run",
// "problem", "end", "shooter".
std::string_view kindWord(WriteKind kind);

// The bytes a write is kept in, and the write read back from them: none
// when they are not a write this form makes (cut short, a kind or a cell
// type it does not know, bytes left over).
std::string encodeWrite(const WriteItem& item);
std::optional<WriteItem> decodeWrite(std::string_view bytes);

}  // namespace history
