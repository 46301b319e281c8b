/*
 * Builds shapes as functions that give a signed distance, each paired with a box around the shape.
 * The basic shapes compute the distance from their own geometry; growing and combining wrap the
 * distance functions of existing regions in a new one. The wrapped functions are held by copy, so
 * a result doesn't depend on the regions it was made from. A nested shape evaluates all its parts
 * at each call, and only the outermost box lets a caller skip that work.
 */
#include "tools/pictures/region.h"

#include <algorithm>
#include <cmath>

namespace pictures {

// The box must hold the whole shape: ScalableFigure doesn't ask for the distance outside it, so a
// box too small cuts the shape off.
Region::Region(Distance distance, Bounds bounds)
    : m_distance(std::move(distance)), m_bounds(bounds) {}

Region Region::ellipse(Point centre, double radiusX, double radiusY) {
    // The distance scaled by the gradient of the ellipse's equation: exact on
    // a circle, close to exact near the edge of any ellipse.
    return Region(
        [=](double x, double y) {
            // Both radii must be above zero. For a circle of radius 5 and a point 10 from the
            // centre, k0 is 2 and k1 is 0.4, which gives 2 x 1 / 0.4 = 5.
            const double px = (x - centre.x) / radiusX, py = (y - centre.y) / radiusY;
            const double k0 = std::sqrt(px * px + py * py);
            const double qx = px / radiusX, qy = py / radiusY;
            const double k1 = std::sqrt(qx * qx + qy * qy);
            // At the centre the formula would be 0 / 0; the nearest edge lies the smaller radius
            // away.
            if (k1 == 0.0) return -std::min(radiusX, radiusY);
            return k0 * (k0 - 1.0) / k1;
        },
        {centre.x - radiusX, centre.y - radiusY, centre.x + radiusX, centre.y + radiusY});
}

Region Region::limb(Point a, double radiusA, Point b, double radiusB) {
    const double reach = std::max(radiusA, radiusB);
    return Region(
        [=](double x, double y) {
            const double vx = b.x - a.x, vy = b.y - a.y;
            const double length2 = vx * vx + vy * vy;
            // t is the place along the segment nearest the point, 0 at a and 1 at b. If both ends
            // coincide it stays 0, leaving a circle of radiusA.
            double t = length2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / length2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double px = a.x + vx * t - x, py = a.y + vy * t - y;
            return std::sqrt(px * px + py * py) - (radiusA + (radiusB - radiusA) * t);
        },
        {std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
         std::max(a.y, b.y) + reach});
}

Region Region::polygon(std::vector<Point> corners) {
    // At least one corner is needed. The box is worked out before the corners are moved into the
    // function below.
    Bounds bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    return Region(
        [corners = std::move(corners)](double x, double y) {
            double nearest2 = -1;
            bool inside = false;
            // j trails i and starts at the last corner, so the outline closes by itself.
            for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                const Point& p = corners[i];
                const Point& q = corners[j];
                const double ex = q.x - p.x, ey = q.y - p.y;
                const double length2 = ex * ex + ey * ey;
                const double t =
                    length2 > 0 ? std::clamp(((x - p.x) * ex + (y - p.y) * ey) / length2, 0.0, 1.0)
                                : 0.0;
                const double dx = p.x + ex * t - x, dy = p.y + ey * t - y;
                const double d2 = dx * dx + dy * dy;
                if (nearest2 < 0 || d2 < nearest2) nearest2 = d2;
                // Each edge crossed to the right of the point flips `inside`, so the corners may
                // run either way round. Counting just one end of an edge as above keeps a shared
                // corner from counting twice and rules out ey = 0 in the division.
                if ((p.y > y) != (q.y > y) && x < ex * (y - p.y) / ey + p.x) inside = !inside;
            }
            const double nearest = std::sqrt(nearest2);
            return inside ? -nearest : nearest;
        },
        bounds);
}

Region Region::box(double left, double top, double right, double bottom, double radius) {
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    // The radius is taken off here and given back at the end, which rounds the corners; it should
    // be at most half the shorter side. In a 10 x 10 box with radius 2 the centre gives -3 - 2 =
    // -5.
    const double halfX = (right - left) / 2 - radius, halfY = (bottom - top) / 2 - radius;
    return Region(
        [=](double x, double y) {
            const double qx = std::abs(x - cx) - halfX, qy = std::abs(y - cy) - halfY;
            const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
        },
        {left, top, right, bottom});
}

// Taking `margin` off the distance moves the edge outwards; a negative margin shrinks the region.
Region Region::grown(double margin) const {
    const Distance inner = m_distance;
    return Region([=](double x, double y) { return inner(x, y) - margin; },
                  {m_bounds.left - margin, m_bounds.top - margin, m_bounds.right + margin,
                   m_bounds.bottom + margin});
}

Region operator|(const Region& first, const Region& second) {
    const Region::Distance a = first.m_distance, b = second.m_distance;
    return Region([=](double x, double y) { return std::min(a(x, y), b(x, y)); },
                  {std::min(first.m_bounds.left, second.m_bounds.left),
                   std::min(first.m_bounds.top, second.m_bounds.top),
                   std::max(first.m_bounds.right, second.m_bounds.right),
                   std::max(first.m_bounds.bottom, second.m_bounds.bottom)});
}

// A point must be inside both, so the larger distance decides. Regions that lie apart give a box
// with its sides swapped, which contains no point at margin 0.
Region operator&(const Region& first, const Region& second) {
    const Region::Distance a = first.m_distance, b = second.m_distance;
    return Region([=](double x, double y) { return std::max(a(x, y), b(x, y)); },
                  {std::max(first.m_bounds.left, second.m_bounds.left),
                   std::max(first.m_bounds.top, second.m_bounds.top),
                   std::min(first.m_bounds.right, second.m_bounds.right),
                   std::min(first.m_bounds.bottom, second.m_bounds.bottom)});
}

// Negating the distance turns the cut inside out: 5 deep in the first and 2 deep in the cut gives
// max(-5, 2) = 2, outside. Cutting never enlarges a shape, so the first box still holds it.
Region operator-(const Region& first, const Region& cut) {
    const Region::Distance a = first.m_distance, b = cut.m_distance;
    return Region([=](double x, double y) { return std::max(a(x, y), -b(x, y)); }, first.m_bounds);
}

}  // namespace pictures
