/*
 * Builds a shaded picture from shapes stacked in the order they are added. A shape is a yes-or-no
 * test on a point; Figure samples it once per pixel to fill the part's mask and to stamp the
 * part's number into a shared map of what is seen on top. Rendering reads that map and works out a
 * tone for each covered pixel from the part's mask, its material and the numbers around it. Part
 * numbers double as depth, a higher one being nearer, so the order of the add calls decides both
 * covering and shadows.
 */
#include "tools/pictures/figure.h"

#include <algorithm>
#include <cmath>

namespace pictures {

Shape ellipse(Point centre, double radiusX, double radiusY) {
    return [=](double x, double y) {
        const double dx = (x - centre.x) / radiusX, dy = (y - centre.y) / radiusY;
        return dx * dx + dy * dy <= 1.0;
    };
}

Shape limb(Point a, double radiusA, Point b, double radiusB) {
    return [=](double x, double y) {
        const double vx = b.x - a.x, vy = b.y - a.y;
        const double length2 = vx * vx + vy * vy;
        // t is where the point projects onto the segment, 0 at a and 1 at b. If both ends
        // coincide, t stays 0 and the shape is a circle of radiusA.
        double t = length2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / length2 : 0.0;
        // Clamping makes the round ends. From (0, 0) with radius 4 to (10, 0) with radius 2, a
        // point above x = 5 has t = 0.5 and must lie within 3.
        t = std::clamp(t, 0.0, 1.0);
        const double px = a.x + vx * t - x, py = a.y + vy * t - y;
        const double radius = radiusA + (radiusB - radiusA) * t;
        return px * px + py * py <= radius * radius;
    };
}

Shape polygon(std::vector<Point> corners) {
    return [corners = std::move(corners)](double x, double y) {
        bool inside = false;
        // j trails i by one and starts at the last corner, which closes the outline.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point& p = corners[i];
            const Point& q = corners[j];
            // Even-odd rule: every edge crossed to the right of the point flips the answer. The
            // first test also drops horizontal edges, so the division never meets a zero.
            if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Shape box(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

Shape both(Shape first, Shape second) {
    return [=](double x, double y) { return first(x, y) && second(x, y); };
}

Shape either(Shape first, Shape second) {
    return [=](double x, double y) { return first(x, y) || second(x, y); };
}

Shape without(Shape shape, Shape cut) {
    return [=](double x, double y) { return shape(x, y) && !cut(x, y); };
}

Material plain(Ramp ramp, bool flat) {
    Material material;
    material.families = {ramp};
    material.flat = flat;
    return material;
}

Material camouflage(std::vector<Ramp> families, std::vector<double> thresholds, double blob,
                    std::uint32_t seed) {
    Material material;
    material.families = std::move(families);
    material.thresholds = std::move(thresholds);
    material.blob = blob;
    material.seed = seed;
    return material;
}

namespace {

// Unsigned arithmetic wraps in a defined way, so the result does not vary between machines.
std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // The upper 24 bits fit a double exactly, giving a value from 0 up to but not including 1.
    return static_cast<double>(hash(x, y, seed) >> 8) / static_cast<double>(1u << 24);
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double octave(double x, double y, std::uint32_t seed) {
    // floor rounds negative coordinates down as well, which keeps the fractions below in 0..1.
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double top = lattice(ix, iy, seed) * (1 - tx) + lattice(ix + 1, iy, seed) * tx;
    const double bottom = lattice(ix, iy + 1, seed) * (1 - tx) + lattice(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

}  // namespace

double noise(double x, double y, double cell, std::uint32_t seed) {
    // The weights add up to 1, so the sum stays in 0..1; the second layer has cells half as wide.
    return 0.7 * octave(x / cell, y / cell, seed) +
           0.3 * octave(x * 2.0 / cell, y * 2.0 / cell, seed + 7);
}

Figure::Figure(int width, int height)
    : m_width(width), m_height(height), m_top(static_cast<std::size_t>(width * height), -1) {}

int Figure::add(const Shape& shape, const Material& material) {
    Part part{material, std::vector<bool>(static_cast<std::size_t>(m_width * m_height), false)};
    const int number = static_cast<int>(m_parts.size());
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (shape(x, y)) {
                const auto at = static_cast<std::size_t>(y * m_width + x);
                part.mask[at] = true;
                // Earlier parts keep covered pixels in their own masks; only the top map forgets
                // them.
                m_top[at] = number;
            }
        }
    }
    m_parts.push_back(std::move(part));
    return number;
}

bool Figure::inPart(int part, int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    return m_parts[static_cast<std::size_t>(part)].mask[static_cast<std::size_t>(y * m_width + x)];
}

int Figure::topAt(int x, int y) const {
    // -1 is below every part number, so beyond the border nothing counts as nearer.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
    return m_top[static_cast<std::size_t>(y * m_width + x)];
}

// Needs a pixel that shows a part, since the number indexes m_parts directly; render tests this
// first.
std::uint8_t Figure::tone(int x, int y) const {
    const int number = topAt(x, y);
    const Part& part = m_parts[static_cast<std::size_t>(number)];
    const Material& material = part.material;

    std::size_t family = 0;
    if (material.families.size() > 1) {
        const double n = noise(x, y, material.blob, material.seed);
        family = material.thresholds.size();
        for (std::size_t i = 0; i < material.thresholds.size(); ++i) {
            // With thresholds 0.4 and 0.6, a noise of 0.5 picks family 1 and 0.7 falls through to
            // family 2.
            if (n < material.thresholds[i]) {
                family = i;
                break;
            }
        }
        family = std::min(family, material.families.size() - 1);
    }
    const Ramp& ramp = material.families[family];
    if (material.flat) return ramp.base;

    // Where the pixel lies across its part's own run, row and column.
    int left = x, right = x, up = y, down = y;
    while (inPart(number, left - 1, y)) --left;
    while (inPart(number, right + 1, y)) ++right;
    while (inPart(number, x, up - 1)) --up;
    while (inPart(number, x, down + 1)) ++down;
    // Runs follow the part's full mask, so covering a part does not move its light. In a row run
    // of 10..20 with along at 0.5, x = 11 gives lit 0.18 (light), x = 12 gives 0.26 (base) and x =
    // 18 gives 0.74 (shade).
    const double across = right > left ? double(x - left) / double(right - left) : 0.5;
    const double along = down > up ? double(y - up) / double(down - up) : 0.5;
    // Narrow runs are lit by their side only; the long axis matters little.
    const double lit = 0.8 * across + 0.2 * along;

    // The shadow of a nearer part falls to its right and below it.
    const auto nearer = [&](int nx, int ny) { return topAt(nx, ny) > number; };
    // Tested before the light, so a shadow overrides the lit side.
    if (nearer(x - 1, y) || nearer(x, y - 1))
        return material.seam != 0 ? material.seam : ramp.shade;
    if (nearer(x - 1, y - 1) || nearer(x - 2, y) || nearer(x + 1, y)) return ramp.shade;

    // Runs of one or two pixels get no light tone; their last pixel is shade through the right ==
    // x test below.
    if (right - left >= 2 && lit < 0.25) return ramp.light;
    if (lit > 0.70 || right == x) return ramp.shade;
    return ramp.base;
}

std::vector<bool> Figure::shownParts(int first, int last) const {
    std::vector<bool> shown(m_top.size(), false);
    for (std::size_t at = 0; at < m_top.size(); ++at) {
        shown[at] = m_top[at] >= first && m_top[at] <= last;
    }
    return shown;
}

IndexedImage Figure::render(const std::vector<Rgb>& palette) const {
    IndexedImage image(m_width, m_height, palette, kGround);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (topAt(x, y) >= 0) image.set(x, y, tone(x, y));
        }
    }
    return image;
}

}  // namespace pictures
