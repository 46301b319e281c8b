#include "display/scene.h"

#include "display/drawing.h"
#include "display/geometry/geometry.h"
#include "platform/drawing/bitmaps.h"

void DrawScene(CSimulatorState& state, QImage& client, double x, double y,
               display::KeptReticle* reticle) {
    DrawScene(state, client, x, y, platform::bitmap(static_cast<int>(state.m_bmpTarget)), reticle);
}

void DrawScene(CSimulatorState& state, QImage& client, double x, double y, const QImage& picture,
               display::KeptReticle* reticle) {
    using namespace display;
    const int cx = state.m_nCenterX;
    const int cy = state.m_nCenterY;
    const int r = CSimulatorState::kScopeRadius;
    // The impact view zooms from this scale, so it is stored before anything
    // is drawn.
    const SceneGeometry geometry = sceneGeometry(state.m_dRange, x, y);
    state.m_dScale = geometry.scale;

    const platform::EllipticRegion scope(cx - r, cy - r, cx + r, cy + r);
    platform::Surface surface(client);
    surface.SelectClipRgn(&scope);

    platform::Pen fieldPen(10, kFieldGrey);
    platform::Brush fieldBrush(kFieldGrey);
    platform::Pen* ownPen = surface.SelectObject(&fieldPen);
    platform::Brush* ownBrush = surface.SelectObject(&fieldBrush);
    // Through the clip this greys the whole disc, erasing the last scene,
    // impact mark or group inside it.
    surface.Rectangle(75, 15, 325, 265);

    platform::MemorySurface memory(picture);
    const PictureRect& to = geometry.picture;
    surface.StretchBlt(to.left, to.top, to.width, to.height, memory, 0, 0, kPictureWidth,
                       kPictureHeight);

    // On a surface of its own, unclipped.
    if (reticle != nullptr) {
        DrawReticle(state, client, *reticle);
    } else {
        DrawReticle(state, client);
    }

    surface.SelectObject(ownPen);
    surface.SelectObject(ownBrush);
    memory.release();
    fieldBrush.DeleteObject();
    fieldPen.DeleteObject();
    surface.release();
}
