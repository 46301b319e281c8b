#pragma once
// The crosshair of the scope: four thick posts in from the rim, the rim, a
// dot every 10 pixels along both axes near the centre, a thin cross through
// the centre, and the dark green frame along the bottom and right of the
// 400 x 350 scope area. Always the same, at the scope centre.

#include "core/simulatorstate.h"

#include <QImage>

// Draws the reticle on `client` (the view's client image, at least 401 x 351)
// through a surface of its own with no clip, so the rim and the frame reach
// outside the scope disc. Reads only the scope centre.
void DrawReticle(const CSimulatorState& state, QImage& client);
