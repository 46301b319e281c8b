#pragma once
// What the shooter (shooter.cpp) and the tests that run it agree on.

#include <QtGlobal>

namespace quelvartest {

// When the shooter's first shot is fired, less 1 ms: 2023-11-14T22:13:20Z.
inline constexpr qint64 kShooterEpoch = 1700000000000;

}  // namespace quelvartest
