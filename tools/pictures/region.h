#pragma once
// A shape of a scalable drawing, held as its signed distance: negative
// inside, positive outside, in the drawing's own units. The distance is exact
// or close to it near the edge, which is where the drawing reads it: to cover
// a pixel partly, to draw an outline of a given width, to round the body off.
// Each region also knows a box that holds it, so a drawing can pass by the
// parts far from a pixel.

#include <functional>
#include <vector>

#include "tools/pictures/figure.h"

namespace pictures {

struct Bounds {
    double left, top, right, bottom;
    bool contains(double x, double y, double margin) const {
        return x >= left - margin && x <= right + margin && y >= top - margin &&
               y <= bottom + margin;
    }
};

class Region {
public:
    using Distance = std::function<double(double x, double y)>;

    Region(Distance distance, Bounds bounds);

    double distance(double x, double y) const { return m_distance(x, y); }
    const Bounds& bounds() const { return m_bounds; }

    static Region ellipse(Point centre, double radiusX, double radiusY);
    // A segment whose half-width runs from radiusA at a to radiusB at b, with
    // round ends.
    static Region limb(Point a, double radiusA, Point b, double radiusB);
    static Region polygon(std::vector<Point> corners);
    // A box from (left, top) to (right, bottom) with corners rounded by `radius`.
    static Region box(double left, double top, double right, double bottom, double radius = 0);

    // The region grown by `margin` on every side: a polygon grown this way
    // gets round corners.
    Region grown(double margin) const;

    friend Region operator|(const Region& first, const Region& second);  // union
    friend Region operator&(const Region& first, const Region& second);  // intersection
    friend Region operator-(const Region& first, const Region& cut);     // difference

private:
    Distance m_distance;
    Bounds m_bounds;
};

}  // namespace pictures
