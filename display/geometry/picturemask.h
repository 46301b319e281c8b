#pragma once
// Masks over the target pictures, and the picture pixel the impact view
// shows under an impact: its geometry (geometry.h) and the nearest-neighbour
// stretch of its picture copy, in whole numbers, so a mask read here agrees
// pixel for pixel with the drawn picture. The program's masks are the ones
// the picture generator writes beside the bitmaps (res/bitmaps/*.pbm): each
// target's figure (its pixels that are not the field grey) and the hostage
// scene's hostage (the person held, not the man holding her, whose arm and
// pistol are his where they lie over her). Standard C++ only; nothing is
// drawn.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/simulatorstate.h"

namespace display {

// One flag a picture pixel, rows from the top.
class PictureMask {
public:
    PictureMask() = default;
    // `pixels` holds width x height flags; a size that does not match gives
    // an empty mask.
    PictureMask(int width, int height, std::vector<bool> pixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // False outside the picture.
    bool at(int x, int y) const;
    int count() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<bool> m_pixels;
};

// A plain PBM (P1): "P1", the width and the height, then width x height
// digits '0' or '1', rows from the top; blanks and line breaks anywhere
// between, and '#' comments to the end of their line. None for anything
// else, for a size beyond 4096 on either side, and for digits too few or
// too many.
std::optional<PictureMask> readPlainPbm(std::string_view text);

enum class MaskKind {
    Figure,   // the figure's pixels, those not of the field grey
    Hostage,  // the hostage's pixels; only the hostage scene has them
};

// The program's mask of `picture`, read once from the files the build
// embeds; null for the hostage of a picture without one.
const PictureMask* pictureMask(TargetPicture picture, MaskKind kind);

// The picture pixel the impact view shows at its impact point: the impact
// at `offset` from the point of aim, the target's anchor at `anchor`, the
// scene's `scale` (m_dScale) and the scope centre `centre`, as
// impactGeometry places them; the copy takes for destination pixel i the
// source pixel floor((2i + 1) x 63 / (2 x width)) across and likewise down.
// None when the point lies outside the copied picture.
std::optional<Point> picturePixelAtImpact(Point offset, Point anchor, double scale, Point centre);

// Whether the mask is set at the picture pixel under the impact.
bool maskedAtImpact(const PictureMask& mask, Point offset, Point anchor, double scale,
                    Point centre);

// The impact view's verdict of a shot, decided on the masks: a hit where
// the picture's figure is under the impact, and on the hostage scene a hit
// on the hostage is a hostage hit.
enum class ImpactVerdict { Miss, Hit, HostageHit };
ImpactVerdict impactVerdict(TargetPicture picture, Point offset, Point anchor, double scale,
                            Point centre);

}  // namespace display
