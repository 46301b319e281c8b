#pragma once
// Readable failure messages for the display's own types (the core's points
// print through the core's test support).

#include "display/geometry/geometry.h"
#include "tests/support/core/printers.h"

#include <ostream>

namespace display {

inline void PrintTo(const PictureRect& rect, std::ostream* out) {
    *out << rect.width << " x " << rect.height << " at (" << rect.left << ", " << rect.top << ")";
}

}  // namespace display
