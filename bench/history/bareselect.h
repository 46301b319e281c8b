#pragma once
// The floor of reading the history, and a large history made quickly, both
// through SQLite's C API.

#include <QString>

#include <cstdint>

namespace quelvarbench {

// The statement the Progress window's reader runs over the whole history
// (the same columns and order), on a read-only connection of its own
// opened for the read (one thread's, without SQLite's mutex, as Qt SQL
// opens the reader's), every cell of every row fetched in the type it has
// and nothing checked, added up or kept: the bare SELECT that reading the
// shots cannot go below. The count of rows read, or -1 when it fails.
std::int64_t bareSelect(const QString& path);

// A history at `path` holding `count` shots fired a minute apart by its
// first shooter in session 1, their cells those of benchShot (a pattern of
// 10 007 of them, so that filling a million takes seconds), written as whole
// rows in one transaction; false when it cannot be made.
bool fillShots(const QString& path, int count);

}  // namespace quelvarbench
