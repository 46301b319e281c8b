#pragma once
// The impact view after a shot: a grey field, the target picture re-centred
// on the scope centre and zoomed so the impact is in view, and a dot at the
// impact, red on the figure and black on the background.

#include "core/simulatorstate.h"

#include <QImage>

// Draws the impact view for an impact at (dx, dy) from the point of aim (dx
// to the right, dy downwards, view pixels) on `client`, the view's client
// image (at least 401 x 351). Uses the scale of the last scene drawing
// (m_dScale) and the target anchor; changes nothing in the state. No reticle.
// True when the shot hit: the pixel under the impact, read back after the
// picture was copied, was not the field grey.
bool DrawImpact(const CSimulatorState& state, QImage& client, int dx, int dy);
// The same with the target picture given.
bool DrawImpact(const CSimulatorState& state, QImage& client, int dx, int dy,
                const QImage& picture);
