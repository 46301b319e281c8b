#include "platform/widgets/dialogunits.h"

namespace platform {
namespace {
// units * base / divisor, rounded to nearest, halves away from zero.
int scaled(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor
                                         : -((-product + half) / divisor));
}
}  // namespace

int dialogUnitsToPixelsX(int units) { return scaled(units, kBaseUnitX, 4); }
int dialogUnitsToPixelsY(int units) { return scaled(units, kBaseUnitY, 8); }

QRect dialogRect(int x, int y, int width, int height) {
    const int left = dialogUnitsToPixelsX(x);
    const int top = dialogUnitsToPixelsY(y);
    // Size from the far edge, so neighbouring controls keep their gaps.
    return QRect(left, top, dialogUnitsToPixelsX(x + width) - left,
                 dialogUnitsToPixelsY(y + height) - top);
}

}  // namespace platform
