/*
 * Turns ranges, offsets and shot positions into scales, zooms and whole-pixel rectangles and
 * points. The scene and each logged shot get their scale from sceneScale, while impactGeometry
 * takes a scale worked out beforehand. Both zoomed views first find how far out the farthest point
 * lies, pick the zoom from that, then map positions with scale divided by zoom. Results pass
 * through truncate only at the end, and nothing is kept between calls.
 */
#include "display/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace display {

int truncate(double value) {
    // NaN compares false with both bounds below, so without this test it would reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0) {
        return std::numeric_limits<int>::max();
    }
    // The bound is one below the smallest int because -2147483648.5 still truncates to a value
    // that fits.
    if (value <= -2147483649.0) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

double sceneScale(double range) { return (range * kRangeFactor) * kScaleFactor; }

SceneGeometry sceneGeometry(double range, double x, double y) {
    SceneGeometry geometry;
    const double s = sceneScale(range);
    geometry.scale = s;
    geometry.picture.width = truncate(kPictureWidth / s);
    geometry.picture.height = truncate(kPictureHeight / s);
    // The sum is truncated, not the quotient: with y = 175 and a scale of 1.36, 175 - 52.94 gives
    // 122, where cutting 52.94 to 52 first would give 123.
    geometry.picture.top = truncate(y + (-kAnchorPixelY / s));
    geometry.picture.left = truncate(x + (-kAnchorPixelX / s));
    return geometry;
}

ImpactGeometry impactGeometry(Point offset, Point anchor, double scale, Point centre) {
    ImpactGeometry geometry;
    const std::int64_t cx = centre.x;
    const std::int64_t cy = centre.y;
    geometry.fromAnchorX = cx + (std::int64_t{offset.x} - anchor.x);
    geometry.fromAnchorY = cy + (std::int64_t{offset.y} - anchor.y);
    geometry.farther = std::max(std::llabs(geometry.fromAnchorX), std::llabs(geometry.fromAnchorY));
    geometry.reach = static_cast<double>(geometry.farther) * scale;
    // A reach of 120 gives zoom 1.36, twice the base. Beyond the threshold the farther axis thus
    // lands about 60 / 0.68 = 88 pixels from the centre, however far out the impact is.
    geometry.zoom =
        geometry.reach > kZoomThreshold ? (geometry.reach * kSixtieth) * kBaseZoom : kBaseZoom;
    geometry.ratio = scale / geometry.zoom;
    const double z = geometry.zoom;
    const double l = geometry.ratio;
    geometry.point.x =
        truncate(static_cast<double>(geometry.fromAnchorX) * l + static_cast<double>(cx));
    geometry.point.y =
        truncate(static_cast<double>(geometry.fromAnchorY) * l + static_cast<double>(cy));
    // The point of aim, the scene's centre, lies cx - anchor from the anchor.
    geometry.aim.x = truncate(static_cast<double>(cx - anchor.x) * l + static_cast<double>(cx));
    geometry.aim.y = truncate(static_cast<double>(cy - anchor.y) * l + static_cast<double>(cy));
    geometry.picture.left = truncate(static_cast<double>(cx) - kAnchorPixelX / z);
    geometry.picture.top = truncate(static_cast<double>(cy) - kAnchorPixelY / z);
    geometry.picture.width = truncate(kPictureWidth / z);
    geometry.picture.height = truncate(kPictureHeight / z);
    return geometry;
}

double shotDistance(Point shot, double range, Point centre) {
    const double t = sceneScale(range);
    const std::int64_t a = std::llabs(std::int64_t{shot.x} - centre.x);
    const std::int64_t b = std::llabs(std::int64_t{shot.y} - centre.y);
    return a > b ? t * static_cast<double>(a) : t * static_cast<double>(b);
}

ShotGroupGeometry shotGroupGeometry(std::span<const Point> shots, std::span<const double> ranges,
                                    Point centre) {
    ShotGroupGeometry geometry;
    const std::size_t count = std::min(shots.size(), ranges.size());
    // The extent compares each distance with the truncated largest so far;
    // the zoom's threshold then applies to that whole number.
    for (std::size_t i = 0; i < count; ++i) {
        const double u = shotDistance(shots[i], ranges[i], centre);
        // A distance of 60.9 is kept as 60 and so leaves the base zoom, whereas impactGeometry
        // compares its untruncated reach and would zoom out.
        if (u > geometry.extent) {
            geometry.extent = truncate(u);
        }
    }
    const double z = geometry.extent <= kZoomThreshold
                         ? kBaseZoom
                         : (static_cast<double>(geometry.extent) * kSixtieth) * kBaseZoom;
    geometry.zoom = z;
    const double cx = centre.x;
    const double cy = centre.y;
    geometry.bullseye.left = truncate(cx - kBullseyeHalf / z);
    geometry.bullseye.top = truncate(cy - kBullseyeHalf / z);
    geometry.bullseye.width = truncate(kBullseyeSize / z);
    geometry.bullseye.height = geometry.bullseye.width;
    geometry.dots.reserve(count);
    // A second pass, since the zoom depends on all distances. At zoom 0.68 a shot at 200 m (scale
    // 1.36), 10 pixels off centre, is drawn 20 pixels off.
    for (std::size_t i = 0; i < count; ++i) {
        // Each shot converted at its own range.
        const double w = sceneScale(ranges[i]) / z;
        const double fromCentreX = static_cast<double>(std::int64_t{shots[i].x} - centre.x);
        const double fromCentreY = static_cast<double>(std::int64_t{shots[i].y} - centre.y);
        geometry.dots.push_back(
            Point{truncate(w * fromCentreX + cx), truncate(w * fromCentreY + cy)});
    }
    return geometry;
}

}  // namespace display
