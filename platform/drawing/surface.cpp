/*
 * Draws lines, boxes, arcs and scaled pictures into a caller's QImage, either as runs of pixels
 * written straight into it or through a painter. The pen, brush and clip selected beforehand, and
 * for lines the current position, are read at each call. One-pixel lines, dots and plain box fills
 * all come down to the two fill overloads, which pick the writer; the other shapes pick it
 * themselves. A selected pen or brush points back at its surface, so selecting and releasing must
 * keep both sides in step. Once the surface is released, drawing calls leave the image alone.
 */
#include "platform/drawing/surface.h"

#include "platform/drawing/painterdrawing.h"
#include "platform/drawing/pixelruns.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

// Only the bitmap's address is kept, so the bitmap must outlive every use of pixels() that falls
// back on it. Premultiplied images are converted too.
MemorySurface::MemorySurface(const QImage& bitmap) : m_bitmap(&bitmap) {
    // Copies read 32-bit pixels; converting once here keeps palette pictures
    // exact and lets the copy read whole rows.
    if (bitmap.format() != QImage::Format_RGB32 && bitmap.format() != QImage::Format_ARGB32) {
        m_converted = bitmap.convertToFormat(QImage::Format_RGB32);
    }
}

// A null m_converted means the bitmap's own format served. It is null after release() as well, so
// StretchBlt asks isReleased() first.
const QImage& MemorySurface::pixels() const {
    return m_converted.isNull() ? *m_bitmap : m_converted;
}

void MemorySurface::release() {
    m_released = true;
    m_converted = QImage();
}

// The path is settled here once, from the image's format at this moment. Marking the built-in pen
// and brush as selected here makes another surface's select refuse them.
Surface::Surface(QImage& image, Path path)
    : m_image(&image), m_direct(path == Path::Direct && writesDirectly(image)) {
    m_ownPen.m_selectedInto = this;
    m_ownBrush.m_selectedInto = this;
}

Surface::~Surface() { release(); }

// Returns the object replaced, or null when it refuses, in which case the old selection stays as
// it was.
template <typename Object>
Object* Surface::select(Object*& current, Object& own, Object* object) {
    if (object == nullptr || m_image == nullptr) {
        return nullptr;
    }
    // The surface's own object skips these checks, so that it can be put back. Any other must not
    // be deleted or selected into a different surface; selecting it again into this one is
    // allowed.
    if (object != &own && (object->m_deleted ||
                           (object->m_selectedInto != nullptr && object->m_selectedInto != this))) {
        return nullptr;
    }
    Object* previous = current;
    // Cleared before the new mark is set: when an object is selected over itself, the reverse
    // order would leave it in use but unmarked.
    previous->m_selectedInto = nullptr;
    current = object;
    current->m_selectedInto = this;
    return previous;
}

Pen* Surface::SelectObject(Pen* pen) { return select(m_pen, m_ownPen, pen); }

Brush* Surface::SelectObject(Brush* brush) { return select(m_brush, m_ownBrush, brush); }

void Surface::deselect(const DrawingObject& object) {
    if (static_cast<const DrawingObject*>(m_pen) == &object) {
        SelectObject(&m_ownPen);
    }
    if (static_cast<const DrawingObject*>(m_brush) == &object) {
        SelectObject(&m_ownBrush);
    }
}

// The surface shares ownership of the runs, so they stay valid after dropping out of the recently
// used ones, and later changes to `region` don't reach them.
void Surface::SelectClipRgn(const EllipticRegion* region) {
    if (region == nullptr) {
        m_clip.reset();
    } else {
        m_clip = clipRuns(*region);
    }
}

void Surface::fill(std::span<const Run> runs, COLORREF colour) {
    if (m_direct) {
        fillRuns(*m_image, m_clip.get(), runs, colour);
        return;
    }
    for (const Run& run : runs) {
        painter::fillRect(*m_image, clipRegion(), QRect(run.left, run.y, run.right - run.left, 1),
                          colour);
    }
}

// The pointer is into m_clip, so it holds only until the clip is changed or released.
const QRegion* Surface::clipRegion() const { return m_clip ? &m_clip->region() : nullptr; }

void Surface::fill(const QRect& rect, COLORREF colour) {
    if (m_direct) {
        fillRect(*m_image, m_clip.get(), rect, colour);
    } else {
        painter::fillRect(*m_image, clipRegion(), rect, colour);
    }
}

bool Surface::PtVisible(int x, int y) const {
    if (m_image == nullptr || !m_image->rect().contains(x, y)) {
        return false;
    }
    return !m_clip || m_clip->contains(x, y);
}

void Surface::MoveTo(int x, int y) { m_position = QPoint(x, y); }

void Surface::LineTo(int x, int y) {
    const QPoint from = m_position;
    const QPoint to(x, y);
    m_position = to;
    if (m_image == nullptr) {
        return;
    }
    // Width is tested first, so a zero-length line draws nothing with a one-pixel pen but a dot
    // with a wider one.
    if (m_pen->width() == 1) {
        onePixelLine(from, to);
    } else if (from == to) {
        // Qt draws nothing for a zero-length wide line without smoothing;
        // the program's marks are exactly such strokes.
        dot(x, y);
    } else if (m_direct) {
        const Stroke line{Stroke::Kind::Line, m_pen->width(), {from.x(), from.y(), x, y}};
        fillStroke(*m_image, m_clip.get(), line, m_pen->colour());
    } else {
        painter::wideLine(*m_image, clipRegion(), *m_pen, from, to);
    }
}

void Surface::dot(int x, int y) {
    // The pixels whose centres lie in a disc as wide as the pen. Doubled
    // offsets keep it whole: an odd width centres the disc on the pixel, an
    // even one on its lower right corner.
    const int width = m_pen->width();
    // Width 4 gives offsets -1 to 2, doubled and shifted to -3, -1, 1, 3. A corner has 9 + 9 = 18,
    // over 16, and is left out; its neighbour has 9 + 1 = 10 and stays, so the rows are 2, 4, 4
    // and 2 pixels long.
    const int shift = width % 2 == 0 ? 1 : 0;
    const int first = -((width - 1) / 2);
    const int last = width / 2;
    // A dot as wide as the program's marks needs no allocation.
    std::array<Run, 16> few;
    std::vector<Run> many;
    std::size_t count = 0;
    // A dot has at most `width` rows, so the width alone decides the store, and all its runs land
    // in the same one.
    const auto add = [&](const Run& run) {
        if (width <= static_cast<int>(few.size())) {
            few[count++] = run;
        } else {
            many.push_back(run);
        }
    };
    for (int row = first; row <= last; ++row) {
        const int down = 2 * row - shift;
        // Starting with left beyond right marks a row where no pixel qualifies.
        int left = last + 1;
        int right = first - 1;
        for (int column = first; column <= last; ++column) {
            const int across = 2 * column - shift;
            if (across * across + down * down <= width * width) {
                left = std::min(left, column);
                right = std::max(right, column);
            }
        }
        if (left <= right) {
            add(Run{y + row, x + left, x + right + 1});
        }
    }
    fill(many.empty() ? std::span<const Run>(few.data(), count) : std::span<const Run>(many),
         m_pen->colour());
}

void Surface::onePixelLine(QPoint from, QPoint to) {
    // Bresenham's walk from the start, stopping before the end pixel, laid
    // down as runs along the major axis.
    const int stepsX = std::abs(to.x() - from.x());
    const int stepsY = std::abs(to.y() - from.y());
    const int signX = to.x() > from.x() ? 1 : -1;
    const int signY = to.y() > from.y() ? 1 : -1;
    const bool alongX = stepsX >= stepsY;
    const int steps = alongX ? stepsX : stepsY;
    if (steps == 0) {
        return;
    }
    const COLORREF colour = m_pen->colour();
    int x = from.x();
    int y = from.y();
    int error = 0;
    QPoint runStart = from;
    int runLength = 0;
    // A run may have been walked leftwards or upwards, so its ends are put in order for QRect,
    // whose corners are both inclusive. Resetting the length makes a repeated call do nothing.
    auto flush = [&] {
        if (runLength == 0) {
            return;
        }
        const QPoint runEnd = alongX ? QPoint(runStart.x() + signX * (runLength - 1), runStart.y())
                                     : QPoint(runStart.x(), runStart.y() + signY * (runLength - 1));
        fill(QRect(QPoint(std::min(runStart.x(), runEnd.x()), std::min(runStart.y(), runEnd.y())),
                   QPoint(std::max(runStart.x(), runEnd.x()), std::max(runStart.y(), runEnd.y()))),
             colour);
        runLength = 0;
    };
    for (int step = 0; step < steps; ++step) {
        if (runLength == 0) {
            runStart = QPoint(x, y);
        }
        ++runLength;
        // From (0,0) to (5,2), error goes 2, 4 (over half of 5, so -1), 1, 3 (so -2), 0. That
        // gives x 0 to 1 on row 0, 2 to 3 on row 1 and 4 on row 2; (5,2) is not drawn.
        error += alongX ? stepsY : stepsX;
        if (2 * error > steps) {  // a tie stays on the row (column)
            error -= steps;
            flush();
            if (alongX) {
                y += signY;
            } else {
                x += signX;
            }
        }
        if (alongX) {
            x += signX;
        } else {
            y += signY;
        }
    }
    // The last run usually has no sideways step after it to write it out.
    flush();
}

void Surface::Rectangle(int left, int top, int right, int bottom) {
    if (m_image == nullptr || right <= left || bottom <= top) {
        return;
    }
    const COLORREF colour = m_pen->colour();
    if (m_direct && m_pen->width() > 1 && colour == m_brush->colour()) {
        // The scope's fields: one grey inside and on the border.
        fillBorderedRect(*m_image, m_clip.get(), QRect(left, top, right - left, bottom - top),
                         m_pen->width(), colour);
        return;
    }
    // The inside covers the whole box, so it must come before the border, which is laid over its
    // edge.
    fill(QRect(left, top, right - left, bottom - top), m_brush->colour());
    if (m_pen->width() == 1) {
        fill(QRect(left, top, right - left, 1), colour);
        fill(QRect(left, bottom - 1, right - left, 1), colour);
        fill(QRect(left, top, 1, bottom - top), colour);
        fill(QRect(right - 1, top, 1, bottom - top), colour);
    } else if (m_direct) {
        const Stroke outline{
            Stroke::Kind::RectangleOutline, m_pen->width(), {left, top, right, bottom}};
        fillStroke(*m_image, m_clip.get(), outline, colour);
    } else {
        painter::wideRectangleOutline(*m_image, clipRegion(), *m_pen, left, top, right, bottom);
    }
}

// The brush and the current position play no part; an empty or reversed box draws nothing.
void Surface::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX,
                  int endY) {
    if (m_image == nullptr || right <= left || bottom <= top) {
        return;
    }
    if (m_direct) {
        const Stroke arc{Stroke::Kind::Arc,
                         m_pen->width(),
                         {left, top, right, bottom, startX, startY, endX, endY}};
        fillStroke(*m_image, m_clip.get(), arc, m_pen->colour());
    } else {
        painter::arc(*m_image, clipRegion(), *m_pen, left, top, right, bottom, startX, startY, endX,
                     endY);
    }
}

void Surface::StretchBlt(int x, int y, int width, int height, const MemorySurface& source,
                         int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
    if (m_image == nullptr || source.isReleased() || width <= 0 || height <= 0 ||
        sourceWidth <= 0 || sourceHeight <= 0) {
        return;
    }
    const QImage& pixels = source.pixels();
    const QRect from(sourceX, sourceY, sourceWidth, sourceHeight);
    // The source must lie wholly inside the picture, because the copy indexes its rows and columns
    // unchecked: columns 60 to 109 of a picture 100 wide draw nothing. The destination may reach
    // off the image.
    if (!pixels.rect().contains(from)) {
        return;
    }
    // Qt's own scaled copy steps in 16.16 fixed point and drifts by a pixel
    // on wide destinations, so the nearest source pixel is picked in whole
    // numbers (pixelruns.h), then copied one to one through the clip.
    if (m_direct) {
        stretchCopy(*m_image, m_clip.get(), QPoint(x, y), QSize(width, height), pixels, from);
        return;
    }
    painter::stretch(*m_image, clipRegion(), x, y, width, height, pixels, from);
}

// The clip is not consulted, so pixels it hides can still be read.
COLORREF Surface::GetPixel(int x, int y) const {
    if (m_image == nullptr || !m_image->rect().contains(x, y)) {
        return kInvalidColour;
    }
    return fromQRgb(m_image->pixel(x, y));
}

void Surface::release() {
    if (m_image == nullptr) {
        return;
    }
    // Must run while m_image is still set, since select refuses without it and the caller's pen
    // and brush would stay marked as selected here. A second release returns at the check above,
    // so the destructor may follow an explicit call.
    SelectObject(&m_ownPen);
    SelectObject(&m_ownBrush);
    m_ownPen.m_selectedInto = nullptr;
    m_ownBrush.m_selectedInto = nullptr;
    m_clip.reset();
    m_image = nullptr;
}

}  // namespace platform
