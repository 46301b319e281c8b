#pragma once
// The Progress figures of a history file read straight through SQLite's own
// connection handle (the one Qt SQL's driver opened), each row's cells
// checked where the statement holds them and added to the figures at once:
// no row is copied into values of its own first. The row check and the
// count of rows left out are checkShotRow's, the figures those of
// ProgressTally. A history's own sources use it; a server's history keeps
// its reader through Qt SQL.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "history/progress.h"
#include "history/records.h"

struct sqlite3;

namespace history::filereads {

// The shots `query` takes, counted; none, with SQLite's reason in `error`,
// when they cannot be.
std::optional<std::int64_t> countShots(sqlite3* db, const ShotQuery& query, std::string& error);

// The shots of `query` in time order, each checked and added to `tally`;
// the rows that fail their check are counted into `skipped`. `tick`, when
// given, is called with the rows read so far once every `rowsPerTick` rows
// and returns false to stop there. False, with SQLite's reason in `error`,
// when the read failed (what was added until then stays added).
bool tallyShots(sqlite3* db, const ShotQuery& query, ProgressTally& tally, std::int32_t& skipped,
                std::string& error, std::int64_t rowsPerTick = 0,
                const std::function<bool(std::int64_t)>& tick = {});

// The statement both run, for the benchmark's plain SELECT of the same rows:
// the shots' columns (history/columns.h) under `query`'s conditions, in time
// order, with its values bound in the order bindQuery binds them.
std::string shotSelect(const ShotQuery& query);
std::string countSelect(const ShotQuery& query);

}  // namespace history::filereads
