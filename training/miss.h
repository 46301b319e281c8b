#pragma once
// Where a shot went: its offset from the point of aim and from the target's
// anchor, in view pixels (x right, y down) and in clicks at the shot's own
// range. Whether it hit is the impact view's decision on its drawn pixels,
// carried here as given and never recomputed.

#include <cstdint>

#include "training/clicksearch.h"

namespace training {

// View pixels one click moves a shot at `range` metres, the model's own
// click term with its final factor: (range x 0.0025) x 0.955. At 100 m
// 0.23875, at 1000 m 2.3875.
double pixelsPerClick(double range);

// An offset in clicks: x to the right, y downwards, like the pixels. Not
// whole: a click is a real fraction of a pixel offset. 0 on both axes for a
// range of 0 or less, where no click moves the shot.
struct ClickOffset {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const ClickOffset&, const ClickOffset&) = default;
};
ClickOffset clicksOf(Offset pixels, double range);

struct Miss {
    Offset fromAim;     // the impact's offset (dx, dy)
    Offset fromAnchor;  // (kAimX + dx - targetX, kAimY + dy - targetY)
    ClickOffset fromAimClicks;
    ClickOffset fromAnchorClicks;
    bool hit = false;  // as the impact view decided it
};

// The miss of a shot that landed `impact` from the point of aim at `range`
// metres with the target's anchor at (targetX, targetY), as the impact view
// measures x' and y'.
Miss missOf(Offset impact, std::int32_t targetX, std::int32_t targetY, double range, bool hit);

}  // namespace training
