/*
 * Paints the shot group in layers, each over the last: grey field, bullseye picture, then dots.
 * The short form only fetches the bullseye and passes it on; the long form has shotGroupGeometry
 * work out every position before painting starts.
 */
#include "display/shotgroup.h"

#include "display/drawing.h"
#include "display/geometry/geometry.h"
#include "platform/drawing/bitmaps.h"
#include "res/resourcetable.h"

#include <span>

namespace display {

void drawShotGroup(const CSimulatorState& state, QImage& client) {
    drawShotGroup(state, client, platform::bitmap(IDB_BULLSEYE));
}

void drawShotGroup(const CSimulatorState& state, QImage& client, const QImage& bullseye) {
    // The count must lie between 0 and the length of both arrays, as first() does not check it.
    const auto kept = static_cast<std::size_t>(state.shotCount());
    const ShotGroupGeometry geometry = shotGroupGeometry(std::span(state.m_aShotPos).first(kept),
                                                         std::span(state.m_aShotRange).first(kept),
                                                         Point{state.m_nCenterX, state.m_nCenterY});

    platform::Surface surface(client);  // no clip
    platform::Pen fieldPen(10, kFieldGrey);
    platform::Brush fieldBrush(kFieldGrey);
    platform::Pen markPen(4, kBlack);

    // Pen and brush share one grey, so the field shows no outline.
    platform::Pen* ownPen = surface.SelectObject(&fieldPen);
    platform::Brush* ownBrush = surface.SelectObject(&fieldBrush);
    surface.Rectangle(75, 0, 325, 285);  // the same field as the impact view

    platform::MemorySurface memory(bullseye);
    const PictureRect& to = geometry.bullseye;
    surface.StretchBlt(to.left, to.top, to.width, to.height, memory, 0, 0, kBullseyeSize,
                       kBullseyeSize);

    for (const Point& position : geometry.dots) {  // later dots over earlier ones
        surface.SelectObject(&markPen);
        dot(surface, position.x, position.y);
    }

    // The selected pen is markPen here, or still fieldPen after an empty log; the surface's own
    // goes back before either is deleted.
    surface.SelectObject(ownPen);
    surface.SelectObject(ownBrush);
    memory.release();
    fieldBrush.DeleteObject();
    markPen.DeleteObject();
    fieldPen.DeleteObject();
    surface.release();
}

}  // namespace display
