#pragma once
// The crosshair of the scope: four thick posts in from the rim, the rim, a
// dot every 10 pixels along both axes near the centre, a thin cross through
// the centre, and the dark green frame along the bottom and right of the
// 400 x 350 scope area. Always the same, at the scope centre.

#include "core/simulatorstate.h"

#include "platform/drawing/pixellayer.h"

#include <QImage>

#include <optional>

// Draws the reticle on `client` (the view's client image, at least 401 x 351)
// through a surface of its own with no clip, so the rim and the frame reach
// outside the scope disc. Reads only the scope centre.
void DrawReticle(const CSimulatorState& state, QImage& client);

namespace display {

// A view's reticle kept as its own pixels. The reticle depends on nothing
// but the scope centre, so the view draws it once and then lays those
// pixels, which are the very pixels DrawReticle sets, over whatever lies
// beneath. Each view holds its own.
class KeptReticle {
public:
    // The reticle of `state`'s centre on `client`, pixel for pixel as
    // DrawReticle draws it: drawn by DrawReticle the first time, and again
    // whenever the centre differs from the kept one's; on an image of a
    // format the layer does not serve, drawn by DrawReticle every time.
    void draw(const CSimulatorState& state, QImage& client);

private:
    int m_cx = 0;
    int m_cy = 0;
    std::optional<platform::PixelLayer> m_layer;
};

}  // namespace display

// DrawReticle as `kept` holds it for the view that draws.
void DrawReticle(const CSimulatorState& state, QImage& client, display::KeptReticle& kept);
