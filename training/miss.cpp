// A shot's miss in pixels and in clicks at its range.
#include "training/miss.h"

namespace training {

double pixelsPerClick(double range) { return (range * 0.0025) * 0.955; }

ClickOffset clicksOf(Offset pixels, double range) {
    const double perClick = pixelsPerClick(range);
    if (!(perClick > 0.0)) {
        return {};
    }
    return {static_cast<double>(pixels.dx) / perClick, static_cast<double>(pixels.dy) / perClick};
}

Miss missOf(Offset impact, std::int32_t targetX, std::int32_t targetY, double range, bool hit) {
    Miss miss;
    miss.fromAim = impact;
    // In the impact view's order: the centre plus (the offset less the anchor).
    miss.fromAnchor = {kAimX + (impact.dx - targetX), kAimY + (impact.dy - targetY)};
    miss.fromAimClicks = clicksOf(miss.fromAim, range);
    miss.fromAnchorClicks = clicksOf(miss.fromAnchor, range);
    miss.hit = hit;
    return miss;
}

}  // namespace training
