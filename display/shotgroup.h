#pragma once
// The shot group: the kept shots as black dots on the bullseye at the scope
// centre, each where it went from the point of aim at its own range, zoomed
// out when the farthest lies more than 60 picture pixels out.

#include "core/simulatorstate.h"

#include <QImage>

namespace display {

// Draws the group of the log's filled slots (state.shotCount() of them, from
// slot 0) on `client`, the view's client image (at least 401 x 351). Reads
// the log only; an empty log draws the bullseye alone. No reticle.
void drawShotGroup(const CSimulatorState& state, QImage& client);
// The same with the bullseye picture given (63 x 63).
void drawShotGroup(const CSimulatorState& state, QImage& client, const QImage& bullseye);

}  // namespace display
