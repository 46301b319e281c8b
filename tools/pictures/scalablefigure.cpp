#include "tools/pictures/scalablefigure.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

// Samples per pixel along each axis.
constexpr int kSamples = 6;
// Where the light comes from: up, to the left and in front (a unit vector).
constexpr double kLightX = -0.48, kLightY = -0.56, kLightZ = 0.675;
// The way a part's shadow falls: right and down (a unit vector).
constexpr double kShadowX = 0.61, kShadowY = 0.79;
// The share of a colour left where a shadow falls on it.
constexpr double kShadowKeeps = 0.62;

double mix(double a, double b, double t) { return a + (b - a) * t; }

// The tone of a lit value (0: turned from the light, 1: facing it) between
// the paint's shade, base and light.
void tone(const Paint& paint, double lit, double rgb[3]) {
    const Rgb& s = paint.shade;
    const Rgb& m = paint.base;
    const Rgb& l = paint.light;
    constexpr double kShadeBelow = 0.25, kBaseAt = 0.62, kLightFrom = 0.92;
    if (lit <= kShadeBelow) {
        rgb[0] = s.red, rgb[1] = s.green, rgb[2] = s.blue;
    } else if (lit <= kBaseAt) {
        const double t = (lit - kShadeBelow) / (kBaseAt - kShadeBelow);
        rgb[0] = mix(s.red, m.red, t), rgb[1] = mix(s.green, m.green, t),
        rgb[2] = mix(s.blue, m.blue, t);
    } else {
        const double t = std::min(1.0, (lit - kBaseAt) / (kLightFrom - kBaseAt));
        rgb[0] = mix(m.red, l.red, t), rgb[1] = mix(m.green, l.green, t),
        rgb[2] = mix(m.blue, l.blue, t);
    }
}

}  // namespace

ScalableFigure::ScalableFigure(double units) : m_units(units) {}

void ScalableFigure::add(Region region, Paint paint) {
    m_parts.push_back({std::move(region), paint, std::nullopt});
}

void ScalableFigure::add(Region region, Paint paint, Region body) {
    m_parts.push_back({std::move(region), paint, std::move(body)});
}

bool ScalableFigure::sample(double x, double y, const Scale& scale, double rgb[3]) const {
    int top = -1;
    double distance = 0;
    for (int i = static_cast<int>(m_parts.size()) - 1; i >= 0; --i) {
        const Region& region = m_parts[static_cast<std::size_t>(i)].region;
        if (!region.bounds().contains(x, y, 0)) continue;
        distance = region.distance(x, y);
        if (distance <= 0) {
            top = i;
            break;
        }
    }
    if (top < 0) return false;
    const Part& part = m_parts[static_cast<std::size_t>(top)];

    bool outline = part.paint.outlined && -distance < scale.partOutline;
    if (!outline && -distance < scale.silhouetteOutline) {
        // The figure's own edge: the nearest edge of any part, seen from outside them all.
        double figure = distance;
        for (const Part& other : m_parts) {
            if (other.region.bounds().contains(x, y, scale.silhouetteOutline)) {
                figure = std::min(figure, other.region.distance(x, y));
            }
        }
        outline = -figure < scale.silhouetteOutline;
    }
    if (outline) {
        const Rgb& c = scale.outlineColour;
        rgb[0] = c.red, rgb[1] = c.green, rgb[2] = c.blue;
        return true;
    }

    double lit = kLightZ;
    if (part.paint.thickness > 0) {
        // The outward normal of the edge nearest, tilted towards the viewer
        // the deeper the sample lies: a body round across its thickness.
        const Region& body = part.body ? *part.body : part.region;
        const double depth = part.body ? body.distance(x, y) : distance;
        const double h = 0.02;
        double gx = body.distance(x + h, y) - depth;
        double gy = body.distance(x, y + h) - depth;
        const double length = std::sqrt(gx * gx + gy * gy);
        if (length > 0) gx /= length, gy /= length;
        const double side = 1.0 - std::clamp(-depth / part.paint.thickness, 0.0, 1.0);
        const double facing = std::sqrt(std::max(0.0, 1.0 - side * side));
        lit = std::max(0.0, gx * side * kLightX + gy * side * kLightY + facing * kLightZ);
    }
    tone(part.paint, lit, rgb);

    for (std::size_t i = static_cast<std::size_t>(top) + 1; i < m_parts.size(); ++i) {
        const Part& nearer = m_parts[i];
        if (!nearer.paint.castsShadow) continue;
        const double sx = x - scale.shadowX, sy = y - scale.shadowY;
        if (nearer.region.bounds().contains(sx, sy, 0) && nearer.region.distance(sx, sy) <= 0) {
            for (int c = 0; c < 3; ++c) rgb[c] *= kShadowKeeps;
            break;
        }
    }
    return true;
}

bool ScalableFigure::even(double x, double y, double reach, const Scale& scale) const {
    // Distances change by no more than the distance moved, so an edge
    // farther than `reach` from the centre crosses no sample of the pixel.
    const double outline = std::max(scale.partOutline, scale.silhouetteOutline);
    bool inside = false;
    for (int i = static_cast<int>(m_parts.size()) - 1; i >= 0; --i) {
        const Part& part = m_parts[static_cast<std::size_t>(i)];
        if (!part.region.bounds().contains(x, y, reach)) continue;
        const double distance = part.region.distance(x, y);
        if (distance <= reach && distance >= -reach - outline) return false;
        if (distance < 0) {
            inside = true;
            break;
        }
    }
    if (!inside) return true;
    const double sx = x - scale.shadowX, sy = y - scale.shadowY;
    for (const Part& part : m_parts) {
        if (!part.paint.castsShadow || !part.region.bounds().contains(sx, sy, reach)) continue;
        if (std::abs(part.region.distance(sx, sy)) <= reach) return false;
    }
    return true;
}

RgbaImage ScalableFigure::render(int size, const Style& style) const {
    RgbaImage image(size, size);
    Scale scale;
    scale.unitsPerPixel = m_units / size;
    scale.partOutline = style.partOutline * scale.unitsPerPixel;
    scale.silhouetteOutline = style.silhouetteOutline * scale.unitsPerPixel;
    scale.outlineColour = style.outlineColour;
    scale.shadowX = kShadowX * style.shadow * scale.unitsPerPixel;
    scale.shadowY = kShadowY * style.shadow * scale.unitsPerPixel;
    // Unit u is the centre of pixel u when the figure is drawn `m_units`
    // pixels square.
    const auto unit = [&](double pixel) { return pixel * scale.unitsPerPixel - 0.5; };
    const double reach = scale.unitsPerPixel * 0.7072;  // half a pixel's diagonal
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double sum[3] = {0, 0, 0};
            int covered = 0, samples = 1;
            const double cx = unit(px + 0.5), cy = unit(py + 0.5);
            if (even(cx, cy, reach, scale)) {
                if (sample(cx, cy, scale, sum)) covered = 1;
            } else {
                samples = kSamples * kSamples;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        double rgb[3];
                        if (!sample(unit(px + (sx + 0.5) / kSamples),
                                    unit(py + (sy + 0.5) / kSamples), scale, rgb)) {
                            continue;
                        }
                        for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
                        ++covered;
                    }
                }
            }
            if (covered == 0) continue;
            std::uint8_t* pixel = image.at(px, py);
            for (int c = 0; c < 3; ++c) {
                pixel[c] = static_cast<std::uint8_t>(std::lround(sum[c] / covered));
            }
            pixel[3] = static_cast<std::uint8_t>((covered * 255 + samples / 2) / samples);
        }
    }
    return image;
}

}  // namespace pictures
