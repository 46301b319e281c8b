#include "display/reticle.h"

#include "display/drawing.h"

#include <algorithm>
#include <array>

namespace {

// The sixteen dots, as offsets from the centre, in the order they are laid:
// below and above innermost first, right outermost first, left innermost
// first. None at the centre itself.
constexpr std::array<Point, 16> kDotOffsets{{
    {0, 10},
    {0, 20},
    {0, 30},
    {0, 40},
    {0, -10},
    {0, -20},
    {0, -30},
    {0, -40},
    {40, 0},
    {30, 0},
    {20, 0},
    {10, 0},
    {-10, 0},
    {-20, 0},
    {-30, 0},
    {-40, 0},
}};

}  // namespace

void DrawReticle(const CSimulatorState& state, QImage& client) {
    using namespace display;
    const int cx = state.m_nCenterX;
    const int cy = state.m_nCenterY;
    const int r = CSimulatorState::kScopeRadius;

    platform::Surface surface(client);
    platform::Pen postPen(5, kBlack);
    platform::Pen hairlinePen(1, kBlack);
    platform::Pen dotPen(5, kBlack);
    platform::Pen framePen(5, kFrameGreen);

    platform::Pen* ownPen = surface.SelectObject(&postPen);
    stroke(surface, cx - r, cy, cx - 50, cy);  // left post
    stroke(surface, cx + r, cy, cx + 50, cy);  // right post
    stroke(surface, cx, cy - r, cx, cy - 50);  // top post
    stroke(surface, cx, cy + r, cx, cy + 50);  // bottom post
    // The rim: equal start and end points make the arc the whole circle.
    surface.Arc(cx - r, cy - r, cx + r, cy + r, cx + r, cy + r, cx + r, cy + r);

    surface.SelectObject(&dotPen);
    for (const Point& offset : kDotOffsets) {
        dot(surface, cx + offset.x, cy + offset.y);
    }

    surface.SelectObject(&hairlinePen);  // the thin cross, over the dots
    stroke(surface, cx - 50, cy, cx + 50, cy);
    stroke(surface, cx, cy - 50, cx, cy + 50);

    surface.SelectObject(&framePen);  // fixed view coordinates, whatever the centre
    surface.MoveTo(0, 350);
    surface.LineTo(400, 350);
    surface.LineTo(400, 0);

    surface.SelectObject(ownPen);
    framePen.DeleteObject();
    dotPen.DeleteObject();
    postPen.DeleteObject();
    hairlinePen.DeleteObject();
    surface.release();
}

namespace {

// How far the reticle's strokes reach beyond their points: half the widest
// pen, and a pixel more.
constexpr int kReach = 4;

}  // namespace

namespace display {

void KeptReticle::draw(const CSimulatorState& state, QImage& client) {
    const int cx = state.m_nCenterX;
    const int cy = state.m_nCenterY;
    const int r = CSimulatorState::kScopeRadius;
    if (m_layer && (m_cx != cx || m_cy != cy)) {
        m_layer.reset();
    }
    // A canvas that holds the whole reticle, whose strokes then never reach
    // off its top or left; a centre for which none would, is drawn anew.
    if (!m_layer && cx - r - kReach >= 0 && cy - r - kReach >= 0) {
        // The frame runs along x = 400 and y = 350 whatever the centre.
        const QSize canvas(std::max(cx + r, 400) + kReach + 1, std::max(cy + r, 350) + kReach + 1);
        CSimulatorState centred;
        centred.m_nCenterX = cx;
        centred.m_nCenterY = cy;
        m_layer.emplace(canvas, [&centred](QImage& image) { DrawReticle(centred, image); });
        m_cx = cx;
        m_cy = cy;
    }
    if (!m_layer || !m_layer->layOnto(client)) {
        DrawReticle(state, client);
    }
}

}  // namespace display

void DrawReticle(const CSimulatorState& state, QImage& client, display::KeptReticle& kept) {
    kept.draw(state, client);
}
