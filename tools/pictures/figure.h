#pragma once
// Drawing a shaded figure from parts. Each part is a shape (a test on pixel
// centres: pixel (x, y) is inside when the shape holds at (x, y)) with a
// material; later parts cover earlier ones. Rendering shades every part as a
// rounded body lit from the upper left: the lit side of each part takes the
// material's light tone, the far side its shade tone, and a part lying behind
// a nearer one takes the shade tone where the nearer part's shadow falls.
// Camouflage materials pick one of several tone families per pixel from a
// fixed noise pattern, so a run of the generator always gives the same bytes.

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/pictures/indexedimage.h"

namespace pictures {

struct Point {
    double x, y;
};

using Shape = std::function<bool(double x, double y)>;

Shape ellipse(Point centre, double radiusX, double radiusY);
// A segment whose half-width runs from radiusA at a to radiusB at b, with
// round ends: limbs, rifle barrels, straps.
Shape limb(Point a, double radiusA, Point b, double radiusB);
Shape polygon(std::vector<Point> corners);
// Pixels left..right, top..bottom inclusive.
Shape box(double left, double top, double right, double bottom);
Shape both(Shape first, Shape second);    // intersection
Shape either(Shape first, Shape second);  // union
Shape without(Shape shape, Shape cut);    // difference

struct Ramp {
    std::uint8_t light, base, shade;
};

struct Material {
    // One ramp for a plain material; several for camouflage.
    std::vector<Ramp> families;
    // Camouflage: the noise value (0..1) below which each family but the
    // last is used, in the order of `families`.
    std::vector<double> thresholds;
    double blob = 6.0;  // camouflage blob size in pixels
    std::uint32_t seed = 1;
    bool flat = false;  // true: every pixel the base tone, no shading
    // The tone of the one-pixel seam where a nearer part's shadow falls on
    // this one; 0 means the family's shade tone.
    std::uint8_t seam = 0;
};

// A material of one tone family, shaded; `flat` keeps every pixel its base.
Material plain(Ramp ramp, bool flat = false);
// Camouflage of several families picked by noise (see Material).
Material camouflage(std::vector<Ramp> families, std::vector<double> thresholds, double blob,
                    std::uint32_t seed);

class Figure {
public:
    Figure(int width, int height);

    // Paints the shape over what is there; returns the part's number.
    int add(const Shape& shape, const Material& material);

    // The shaded picture: the ground is kGround, parts are shaded by their
    // materials.
    IndexedImage render(const std::vector<Rgb>& palette) const;

    // Which pixels show one of the parts `first` to `last` (numbers as add
    // gave them), where no later part covers it: width * height, rows from
    // the top.
    std::vector<bool> shownParts(int first, int last) const;

private:
    struct Part {
        Material material;
        std::vector<bool> mask;  // the part's own shape, before anything covered it
    };

    bool inPart(int part, int x, int y) const;
    int topAt(int x, int y) const;
    std::uint8_t tone(int x, int y) const;

    int m_width, m_height;
    std::vector<Part> m_parts;
    std::vector<int> m_top;  // number of the part seen at each pixel, -1 for ground
};

// A value noise in 0..1, smooth over about `cell` pixels; integer hashing
// only, so it is the same on every machine.
double noise(double x, double y, double cell, std::uint32_t seed);

}  // namespace pictures
