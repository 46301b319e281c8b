#pragma once
// Dialog units of the templates, with the fixed base units of an 8-point
// font whose average character was 6 x 13 pixels: one horizontal unit is 1.5
// pixels, one vertical unit 1.625 pixels, whatever the desktop font. Fixed
// units keep the view's buttons in their place beside the scope, which is
// drawn in fixed pixels.

#include <QRect>

namespace platform {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

// Horizontal and vertical dialog units to pixels, rounded to nearest.
int dialogUnitsToPixelsX(int units);
int dialogUnitsToPixelsY(int units);
// A template rectangle (position and size in dialog units) in pixels.
QRect dialogRect(int x, int y, int width, int height);

}  // namespace platform
