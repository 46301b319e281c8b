#include "display/impactview.h"

#include "display/drawing.h"
#include "display/geometry/geometry.h"
#include "platform/drawing/bitmaps.h"

bool DrawImpact(const CSimulatorState& state, QImage& client, int dx, int dy) {
    return DrawImpact(state, client, dx, dy, platform::bitmap(static_cast<int>(state.m_bmpTarget)));
}

bool DrawImpact(const CSimulatorState& state, QImage& client, int dx, int dy,
                const QImage& picture) {
    using namespace display;
    const ImpactGeometry geometry =
        impactGeometry(Point{dx, dy}, Point{state.m_nTargetX, state.m_nTargetY}, state.m_dScale,
                       Point{state.m_nCenterX, state.m_nCenterY});
    const Point p = geometry.point;

    platform::Surface surface(client);  // no clip: the field is rectangular
    platform::Pen fieldPen(10, kFieldGrey);
    platform::Brush fieldBrush(kFieldGrey);
    platform::Pen* ownPen = surface.SelectObject(&fieldPen);
    platform::Brush* ownBrush = surface.SelectObject(&fieldBrush);
    // Covers the scope disc, its rim and posts; the border widens it about
    // five pixels each way.
    surface.Rectangle(75, 0, 325, 285);

    platform::MemorySurface memory(picture);
    const PictureRect& to = geometry.picture;
    surface.StretchBlt(to.left, to.top, to.width, to.height, memory, 0, 0, kPictureWidth,
                       kPictureHeight);

    // The decision is made on what was drawn: every picture's ground is the
    // field grey, so only figure pixels differ from it.
    const bool hit = surface.GetPixel(p.x, p.y) != kFieldGrey;
    platform::Pen markPen(4, hit ? kHitRed : kBlack);
    surface.SelectObject(&markPen);
    dot(surface, p.x, p.y);

    surface.SelectObject(ownPen);
    surface.SelectObject(ownBrush);
    memory.release();
    fieldBrush.DeleteObject();
    markPen.DeleteObject();
    fieldPen.DeleteObject();
    surface.release();
    return hit;
}
