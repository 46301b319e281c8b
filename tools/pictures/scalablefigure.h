#pragma once
// A figure drawn from regions (see region.h) in units of its own, rendered
// at any size in pixels: every shape is computed at that size, so an edge
// is as sharp at 256 pixels as at 32, never an enlarged pixel. A pixel that
// an edge crosses is the mean of a grid of samples, which smooths the edge
// into partial alpha; a pixel no edge comes near is one sample at its centre.
// Later parts cover earlier ones. A part is shaded as a body rounded off from
// its edge over its thickness and lit from the upper left; it may carry a
// dark outline, and it darkens what lies just below and to the right of it
// (its shadow on the parts behind). The whole figure may carry an outline of
// its own round its silhouette.

#include <optional>
#include <vector>

#include "tools/pictures/indexedimage.h"
#include "tools/pictures/region.h"
#include "tools/pictures/rgbaimage.h"

namespace pictures {

struct Paint {
    Rgb light, base, shade;
    // The depth in units over which the body rounds off from its edge; 0
    // keeps every sample the base tone.
    double thickness = 1.0;
    bool outlined = true;
    bool castsShadow = true;
};

class ScalableFigure {
public:
    // `units`: the width and height the figure is drawn in.
    explicit ScalableFigure(double units);

    void add(Region region, Paint paint);
    // A part shaded as if it were all of `body`: a dome cut flat below stays
    // round, with no crease where the cut's edge becomes the nearest.
    void add(Region region, Paint paint, Region body);

    // What is drawn in pixels, whatever the figure's units.
    struct Style {
        double partOutline = 1.0;        // each outlined part's width
        double silhouetteOutline = 1.0;  // round the whole figure
        Rgb outlineColour;
        double shadow = 1.0;  // how far a part's shadow falls, down and to the right
    };

    // The figure drawn `size` pixels square on a transparent ground.
    RgbaImage render(int size, const Style& style) const;

private:
    struct Part {
        Region region;
        Paint paint;
        std::optional<Region> body;
    };
    struct Scale {
        double unitsPerPixel;
        double partOutline, silhouetteOutline;  // in units
        Rgb outlineColour;
        double shadowX, shadowY;  // in units
    };

    // The colour of one sample at (x, y) in units, or false for the ground.
    bool sample(double x, double y, const Scale& scale, double rgb[3]) const;
    // Whether every sample within `reach` units of (x, y) takes the same part,
    // the same side of each outline and of each shadow's edge.
    bool even(double x, double y, double reach, const Scale& scale) const;

    double m_units;
    std::vector<Part> m_parts;
};

}  // namespace pictures
