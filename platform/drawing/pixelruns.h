#pragma once
// The surface's direct path: pixels as runs along rows, written straight into
// a 32-bit image. What never changes between drawings is made once and kept
// while it is in use: the scope's clip as the runs of the Qt region a painter
// would clip to, each wide stroke's pixels as Qt rasterizes them (through
// painterdrawing.h, into a mask), and each scaled picture. Nothing of the
// image drawn on is kept, so a drawing over any background comes out the
// same as through a painter.
//
// The kept shapes belong to the thread that made them; the GUI thread draws.

#include "platform/drawing/gdiobjects.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

// Row y from left up to, not including, right.
struct Run {
    int y = 0;
    int left = 0;
    int right = 0;
};

// An elliptic clip as runs: every row's runs, left to right, made from the
// same Qt region a painter clips to.
class ClipRuns {
public:
    explicit ClipRuns(const EllipticRegion& region);

    // The region's box, which says all there is to know about the clip.
    const std::array<int, 4>& box() const { return m_box; }
    // The region, for drawing through a painter.
    const QRegion& region() const { return m_region; }
    QRect boundingRect() const { return m_region.boundingRect(); }
    // The runs of row y; none outside the region.
    std::span<const Run> row(int y) const {
        const std::int64_t row = std::int64_t{y} - m_top;
        if (row < 0 || row >= m_rows) {
            return {};
        }
        const auto index = static_cast<std::size_t>(row);
        return {m_runs.data() + m_rowStart[index], m_runs.data() + m_rowStart[index + 1]};
    }
    bool contains(int x, int y) const;

private:
    std::array<int, 4> m_box;
    QRegion m_region;
    int m_top = 0;
    std::int64_t m_rows = 0;
    std::vector<Run> m_runs;                // row by row
    std::vector<std::uint32_t> m_rowStart;  // first run of each row, and the end
};

// The clip of an elliptic region, made once for its box and shared while it
// is among the few boxes recently used.
std::shared_ptr<const ClipRuns> clipRuns(const EllipticRegion& region);

// Whether the direct writers serve `image`: 32-bit pixels, where an opaque
// colour is the same value whether alpha is used or not.
bool writesDirectly(const QImage& image);

// `rect` filled with `colour`, within the image and the clip (null: none).
void fillRect(QImage& image, const ClipRuns* clip, const QRect& rect, COLORREF colour);
// Each of `runs` filled with `colour`, within the image and the clip.
void fillRuns(QImage& image, const ClipRuns* clip, std::span<const Run> runs, COLORREF colour);

// The wide strokes whose pixels are kept: which one, its pen's width and its
// whole numbers (a line's two ends; a box; an arc's box and its two rays).
struct Stroke {
    enum class Kind { Line, RectangleOutline, Arc };
    Kind kind = Kind::Line;
    int width = 1;
    std::array<int, 8> at{};
    friend auto operator<=>(const Stroke&, const Stroke&) = default;
};

// Fills the pixels `stroke` covers through a painter, within the image and
// the clip. The stroke is rasterized by Qt the first time, on an image
// reaching as far as it does on this one, and its runs within the clip are
// kept while among the shapes recently used.
void fillStroke(QImage& image, const ClipRuns* clip, const Stroke& stroke, COLORREF colour);

// `rect` filled with `colour` and outlined in a pen of `width` (2 or more) of
// the same colour, as Surface::Rectangle draws them, within the image and the
// clip: the box and its border as one shape, kept as fillStroke keeps the
// border, so that each of its rows is written once.
void fillBorderedRect(QImage& image, const ClipRuns* clip, const QRect& rect, int width,
                      COLORREF colour);

// The source rectangle `source` of `pixels` (32-bit, on the bitmap) scaled
// onto the destination of `size` at `at` (it may reach off the image, and
// past the int range) by nearest neighbour, each destination pixel taking the
// source pixel under its centre, opaque, and copied within the image and the
// clip. A scaled picture of moderate size is kept for its source and size,
// so moving it again only copies rows.
void stretchCopy(QImage& image, const ClipRuns* clip, QPoint at, QSize size, const QImage& pixels,
                 const QRect& source);

}  // namespace platform
