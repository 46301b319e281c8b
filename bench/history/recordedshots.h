#pragma once
// The history the history's benchmarks read: shots the program could fire,
// written as whole rows of the shots table in one transaction, as fast as
// SQLite takes them (writing 100 000 through the history, one transaction
// each, would take minutes).

#include <QString>

#include <cstdint>

#include "history/records.h"

namespace quelvarbench {

// A shot the program could fire, different for each n, by the history's
// first shooter.
history::ShotRecord benchShot(int n);

// A history at `path` holding benchShot(1) .. benchShot(count), all of
// session 1, shot n by the (n mod `shooters`)th of `shooters` shooters, the
// history's first shooter among them; false when it cannot be made.
bool recordShots(const QString& path, int count, int shooters = 1);

}  // namespace quelvarbench
