#pragma once
// The scene through the scope: the grey disc, the target picture at the size
// its range gives, and the reticle over them.

#include "core/simulatorstate.h"
#include "display/reticle.h"

#include <QImage>

// Stores the scale for the current range in state.m_dScale first, then draws
// the scene on `client` (the view's client image, at least 401 x 351) with
// the picture's anchor pixel at (x, y) (callers pass the target anchor).
// Everything but the reticle is clipped to the scope disc; nothing outside
// the disc is touched except by the reticle's rim and frame. The reticle is
// drawn by DrawReticle, or laid from `reticle`, the view's kept one, when
// given: the same pixels either way.
void DrawScene(CSimulatorState& state, QImage& client, double x, double y,
               display::KeptReticle* reticle = nullptr);
// The same with the target picture given (the one above draws the state's).
void DrawScene(CSimulatorState& state, QImage& client, double x, double y, const QImage& picture,
               display::KeptReticle* reticle = nullptr);
