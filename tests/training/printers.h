#pragma once
// Readable failure messages for the training layer's own types.

#include <ostream>

#include "training/clicksearch.h"

namespace training {

inline void PrintTo(const Offset& offset, std::ostream* out) {
    *out << "(dx " << offset.dx << ", dy " << offset.dy << ")";
}

inline void PrintTo(const Clicks& clicks, std::ostream* out) {
    *out << "(elevation " << clicks.elevation << ", windage " << clicks.windage << ")";
}

inline void PrintTo(const ShotSettings& settings, std::ostream* out) {
    *out << "{zero " << settings.zeroRange << ", elevation " << settings.elevation
         << ", windage " << settings.windage << ", wind " << settings.windSpeed << " MPH at "
         << settings.windDirection << "}";
}

}  // namespace training
