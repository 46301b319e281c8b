#pragma once
// Where the scope's pictures and marks go: the scene's picture for a range
// and an aim, the impact view's zoom, picture and impact point, and the shot
// group's zoom, bullseye and dots. Pure functions of the numbers they are
// given; no drawing.
//
// Every real computation is a double operation in the order written here,
// and every conversion to a whole pixel truncates toward zero, once, at the
// end of its expression; several results (the 224-pixel picture at 100 m, the
// dot of a shot far out) depend on exactly that. Pixels are view pixels,
// origin top left, y downwards.

#include "core/simulatorstate.h"

#include <cstdint>
#include <span>
#include <vector>

namespace display {

// The target pictures: 63 x 153 picture pixels, the anchor pixel (29, 72)
// placed on the anchor in the scene and on the scope centre when zoomed.
inline constexpr int kPictureWidth = 63;
inline constexpr int kPictureHeight = 153;
inline constexpr int kAnchorPixelX = 29;
inline constexpr int kAnchorPixelY = 72;
// The bullseye: 63 x 63, its centre pixel (31, 31) on the scope centre.
inline constexpr int kBullseyeSize = 63;
inline constexpr int kBullseyeHalf = 31;

// Scale of a scene: (range x 0.005) x 1.36 picture pixels per view pixel,
// two factors multiplied in this order (one factor 0.0068 makes some
// pictures a pixel taller).
inline constexpr double kRangeFactor = 0.005;
inline constexpr double kScaleFactor = 1.36;
// The zoomed views: 0.68 picture pixels per view pixel (a 100 m scene) until
// the farthest point is more than 60 picture pixels out, then zoomed out by
// (distance x the double nearest 1/60) x 0.68. Multiplying by the stored
// sixtieth is not the same as dividing by 60: it moves some dots a pixel.
inline constexpr double kBaseZoom = 0.68;
inline constexpr double kZoomThreshold = 60.0;
inline constexpr double kSixtieth = 0.016666666666666666;

// A destination rectangle: left, top, width, height in view pixels.
struct PictureRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// A real number to whole pixels, toward zero (truncate(-1.9) = -1). Values
// beyond the int range saturate and NaN gives 0, where a bare conversion
// would be undefined; every value that fits converts exactly as a cast does.
int truncate(double value);

// The picture scale of a scene at `range` metres: (range x 0.005) x 1.36.
double sceneScale(double range);

// The scene: the scale stored as m_dScale and the picture's destination with
// its anchor pixel at view point (x, y).
struct SceneGeometry {
    double scale = 0.0;
    PictureRect picture;
};
SceneGeometry sceneGeometry(double range, double x, double y);

// The impact view for an impact at `offset` from the point of aim, with the
// target anchor at `anchor`, the scene's `scale` (m_dScale) and the scope
// centre `centre`. The whole-number steps run in 64 bits, so no int input
// overflows; the results fit in an int.
struct ImpactGeometry {
    std::int64_t fromAnchorX = 0;  // x': the impact's offset from the anchor, scene pixels
    std::int64_t fromAnchorY = 0;  // y'
    std::int64_t farther = 0;      // m: the larger of |x'| and |y'|
    double reach = 0.0;            // c = m x scale: picture pixels out from the anchor
    double zoom = 0.0;             // z: picture pixels per impact-view pixel
    double ratio = 0.0;            // l = scale / z: impact-view pixels per scene pixel
    Point point;                   // P: where the mark goes and the colour is read
    PictureRect picture;
    // Where the point of aim (the scope centre in the scene) lies in the
    // impact view, mapped as the impact is; the view draws nothing there.
    Point aim;
};
ImpactGeometry impactGeometry(Point offset, Point anchor, double scale, Point centre);

// How far out a logged shot lies, in picture pixels at its own range: the
// larger axis distance from the centre times the shot's scale.
double shotDistance(Point shot, double range, Point centre);

// The shot group for the kept shots (`shots` and `ranges` slot by slot, the
// same length): the largest truncated distance, the zoom, the bullseye's
// square and one dot per shot in slot order. An empty log gives extent 0.
struct ShotGroupGeometry {
    int extent = 0;  // d
    double zoom = 0.0;
    PictureRect bullseye;  // width and height are the same size
    std::vector<Point> dots;
};
ShotGroupGeometry shotGroupGeometry(std::span<const Point> shots, std::span<const double> ranges,
                                    Point centre);

}  // namespace display
