/*
 * Gives GoogleTest a PrintTo overload for these types, so that a failed EXPECT_EQ or a
 * PrintToString call shows field values instead of raw bytes. GoogleTest finds the overloads by
 * argument-dependent lookup, so they must stay in the namespace of the types they print, and they
 * are inline because more than one test includes the header.
 */
#pragma once
// Readable failure messages for the training layer's own types.

#include <ostream>

#include "tests/support/core/printers.h"
#include "training/clicksearch.h"
#include "training/miss.h"
#include "training/solution.h"
#include "training/windwords.h"

namespace training {

inline void PrintTo(const Offset& offset, std::ostream* out) {
    *out << "(dx " << offset.dx << ", dy " << offset.dy << ")";
}

inline void PrintTo(const Clicks& clicks, std::ostream* out) {
    *out << "(elevation " << clicks.elevation << ", windage " << clicks.windage << ")";
}

inline void PrintTo(const ShotSettings& settings, std::ostream* out) {
    *out << "{zero " << settings.zeroRange << ", elevation " << settings.elevation << ", windage "
         << settings.windage << ", wind " << settings.windSpeed << " MPH at "
         << settings.windDirection << "}";
}

inline void PrintTo(const DialFit& fit, std::ostream* out) {
    *out << "(" << fit.range << " m, dy " << fit.dy << ")";
}

inline void PrintTo(const LevelRun& run, std::ostream* out) {
    *out << "(" << run.from << " to " << run.to << " m)";
}

// A side that is neither Left nor Right prints as "none", and the share stays a fraction, so three
// quarters reads 3/4 and not 0.75.
inline void PrintTo(const WindPush& push, std::ostream* out) {
    const char* side = push.side == WindSide::Left    ? "left"
                       : push.side == WindSide::Right ? "right"
                                                      : "none";
    *out << "(" << side << ", " << push.share.numerator << "/" << push.share.denominator << ")";
}

}  // namespace training
