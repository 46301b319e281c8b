#pragma once
// What the scope's drawings share: their colours and the two stroke shapes
// they are built from.

#include "platform/drawing/surface.h"

namespace display {

inline constexpr platform::COLORREF kFieldGrey =
    0xC0C0C0;  // RGB(192, 192, 192): scope, field, picture ground
inline constexpr platform::COLORREF kBlack = 0x000000;
inline constexpr platform::COLORREF kHitRed = 0x0000FF;      // RGB(255, 0, 0)
inline constexpr platform::COLORREF kFrameGreen = 0x326400;  // RGB(0, 100, 50)

// A stroke from (x1, y1) to (x2, y2) in the current pen.
inline void stroke(platform::Surface& surface, int x1, int y1, int x2, int y2) {
    surface.MoveTo(x1, y1);
    surface.LineTo(x2, y2);
}

// A stroke of no length at (x, y): a round dot as wide as the current pen.
inline void dot(platform::Surface& surface, int x, int y) {
    surface.MoveTo(x, y);
    surface.LineTo(x, y);
}

}  // namespace display
