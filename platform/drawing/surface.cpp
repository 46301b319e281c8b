#include "platform/drawing/surface.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// One painter per operation, set up the same way every time: no smoothing of
// any kind, and the surface's clip if it has one.
class Painter : public QPainter {
public:
    Painter(QImage& image, const std::optional<QRegion>& clip) : QPainter(&image) {
        setRenderHint(QPainter::Antialiasing, false);
        setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (clip) {
            setClipRegion(*clip);
        }
    }
};

// Solid rectangles for the thin strokes and the dots. Without a clip they
// are written straight into a 32-bit image; a painter is opened only where a
// clip or another format needs one. The reticle lays down a few dozen of
// these per drawing, and a painter each cost more than the pixels.
class SolidFill {
public:
    SolidFill(QImage& image, const std::optional<QRegion>& clip, QColor colour)
        : m_image(image),
          m_clip(clip),
          m_colour(colour),
          m_direct(!clip && (image.format() == QImage::Format_RGB32 ||
                             image.format() == QImage::Format_ARGB32)) {}

    void operator()(const QRect& rect) {
        if (!m_direct) {
            if (!m_painter) {
                m_painter.emplace(m_image, m_clip);
            }
            m_painter->fillRect(rect, m_colour);
            return;
        }
        const QRect visible = rect.intersected(m_image.rect());
        const QRgb pixel = m_colour.rgb();
        for (int row = visible.top(); row <= visible.bottom(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(row));
            std::fill(line + visible.left(), line + visible.right() + 1, pixel);
        }
    }

private:
    QImage& m_image;
    const std::optional<QRegion>& m_clip;
    QColor m_colour;
    bool m_direct;
    std::optional<Painter> m_painter;
};

QPen widePen(const Pen& pen) {
    return QPen(toQColor(pen.colour()), pen.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A wide pen's geometry runs through pixel centres, so that an odd width
// covers the same number of pixels on both sides of the line.
QPointF pixelCentre(QPoint point) { return QPointF(point.x() + 0.5, point.y() + 0.5); }

// The direction of the ray from the box's centre towards (x, y), as the angle
// of the ellipse's own parameter (what Qt's arcs measure), in degrees
// counter-clockwise from three o'clock on the screen.
double arcAngle(int left, int top, int right, int bottom, int x, int y) {
    const double radiusX = (static_cast<double>(right) - left) / 2.0;
    const double radiusY = (static_cast<double>(bottom) - top) / 2.0;
    const double towardsX = x - (static_cast<double>(left) + right) / 2.0;
    const double towardsUp = (static_cast<double>(top) + bottom) / 2.0 - y;
    return std::atan2(towardsUp / radiusY, towardsX / radiusX) * 180.0 / std::numbers::pi;
}

}  // namespace

MemorySurface::MemorySurface(const QImage& bitmap) : m_bitmap(&bitmap) {
    // Copies read 32-bit pixels; converting once here keeps palette pictures
    // exact and the copy itself on Qt's fast path.
    if (bitmap.format() != QImage::Format_RGB32 && bitmap.format() != QImage::Format_ARGB32) {
        m_converted = bitmap.convertToFormat(QImage::Format_RGB32);
    }
}

const QImage& MemorySurface::pixels() const {
    return m_converted.isNull() ? *m_bitmap : m_converted;
}

void MemorySurface::release() {
    m_released = true;
    m_converted = QImage();
}

Surface::Surface(QImage& image) : m_image(&image) {
    m_ownPen.m_selectedInto = this;
    m_ownBrush.m_selectedInto = this;
}

Surface::~Surface() { release(); }

template <typename Object>
Object* Surface::select(Object*& current, Object& own, Object* object) {
    if (object == nullptr || m_image == nullptr) {
        return nullptr;
    }
    if (object != &own && (object->m_deleted ||
                           (object->m_selectedInto != nullptr && object->m_selectedInto != this))) {
        return nullptr;
    }
    Object* previous = current;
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

void Surface::SelectClipRgn(const EllipticRegion* region) {
    if (region == nullptr) {
        m_clip.reset();
    } else {
        m_clip = region->toQRegion();
    }
}

bool Surface::PtVisible(int x, int y) const {
    if (m_image == nullptr || !m_image->rect().contains(x, y)) {
        return false;
    }
    return !m_clip || m_clip->contains(QPoint(x, y));
}

void Surface::MoveTo(int x, int y) { m_position = QPoint(x, y); }

void Surface::LineTo(int x, int y) {
    const QPoint from = m_position;
    const QPoint to(x, y);
    m_position = to;
    if (m_image == nullptr) {
        return;
    }
    if (m_pen->width() == 1) {
        onePixelLine(from, to);
    } else if (from == to) {
        // Qt draws nothing for a zero-length wide line without smoothing;
        // the program's marks are exactly such strokes.
        dot(x, y);
    } else {
        Painter painter(*m_image, m_clip);
        painter.setPen(widePen(*m_pen));
        painter.drawLine(pixelCentre(from), pixelCentre(to));
    }
}

void Surface::dot(int x, int y) {
    // The pixels whose centres lie in a disc as wide as the pen. Doubled
    // offsets keep it whole: an odd width centres the disc on the pixel, an
    // even one on its lower right corner.
    const int width = m_pen->width();
    const int shift = width % 2 == 0 ? 1 : 0;
    const int first = -((width - 1) / 2);
    const int last = width / 2;
    SolidFill fill(*m_image, m_clip, toQColor(m_pen->colour()));
    for (int row = first; row <= last; ++row) {
        const int down = 2 * row - shift;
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
            fill(QRect(x + left, y + row, right - left + 1, 1));
        }
    }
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
    SolidFill fill(*m_image, m_clip, toQColor(m_pen->colour()));
    int x = from.x();
    int y = from.y();
    int error = 0;
    QPoint runStart = from;
    int runLength = 0;
    auto flush = [&] {
        if (runLength == 0) {
            return;
        }
        const QPoint runEnd = alongX ? QPoint(runStart.x() + signX * (runLength - 1), runStart.y())
                                     : QPoint(runStart.x(), runStart.y() + signY * (runLength - 1));
        fill(QRect(QPoint(std::min(runStart.x(), runEnd.x()), std::min(runStart.y(), runEnd.y())),
                   QPoint(std::max(runStart.x(), runEnd.x()), std::max(runStart.y(), runEnd.y()))));
        runLength = 0;
    };
    for (int step = 0; step < steps; ++step) {
        if (runLength == 0) {
            runStart = QPoint(x, y);
        }
        ++runLength;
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
    flush();
}

void Surface::Rectangle(int left, int top, int right, int bottom) {
    if (m_image == nullptr || right <= left || bottom <= top) {
        return;
    }
    Painter painter(*m_image, m_clip);
    painter.fillRect(QRect(left, top, right - left, bottom - top), toQColor(m_brush->colour()));
    const QColor colour = toQColor(m_pen->colour());
    if (m_pen->width() == 1) {
        painter.fillRect(QRect(left, top, right - left, 1), colour);
        painter.fillRect(QRect(left, bottom - 1, right - left, 1), colour);
        painter.fillRect(QRect(left, top, 1, bottom - top), colour);
        painter.fillRect(QRect(right - 1, top, 1, bottom - top), colour);
        return;
    }
    painter.setPen(widePen(*m_pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
}

void Surface::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX,
                  int endY) {
    if (m_image == nullptr || right <= left || bottom <= top) {
        return;
    }
    Painter painter(*m_image, m_clip);
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline lies on the box's outermost pixels; Qt's thin
    // ellipse in an integer box covers its right and bottom edges too.
    QRectF box;
    if (m_pen->width() == 1) {
        painter.setPen(QPen(toQColor(m_pen->colour()), 1));
        box = QRectF(left, top, right - left - 1, bottom - top - 1);
    } else {
        painter.setPen(widePen(*m_pen));
        box = QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    }
    const double start = arcAngle(left, top, right, bottom, startX, startY);
    const double end = arcAngle(left, top, right, bottom, endX, endY);
    double sweep = std::fmod(end - start + 360.0, 360.0);
    if (sweep == 0.0) {
        if (m_pen->width() == 1) {
            painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
        } else {
            painter.drawEllipse(box);
        }
        return;
    }
    QPainterPath path;
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    painter.drawPath(path);
}

void Surface::StretchBlt(int x, int y, int width, int height, const MemorySurface& source,
                         int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
    if (m_image == nullptr || source.isReleased() || width <= 0 || height <= 0 ||
        sourceWidth <= 0 || sourceHeight <= 0) {
        return;
    }
    const QImage& pixels = source.pixels();
    const QRect from(sourceX, sourceY, sourceWidth, sourceHeight);
    if (!pixels.rect().contains(from)) {
        return;
    }
    // Only the part of the destination that can show is scaled. Qt's own
    // scaled copy steps in 16.16 fixed point and drifts by a pixel on wide
    // destinations, so the nearest source pixel is picked here in whole
    // numbers, then copied one to one through the clip.
    QRect visible = QRect(x, y, width, height).intersected(m_image->rect());
    if (m_clip) {
        visible = visible.intersected(m_clip->boundingRect());
    }
    if (visible.isEmpty()) {
        return;
    }
    // Destination pixel i (from the destination's left) takes the source pixel
    // under its centre: floor((i + 1/2) * sourceWidth / width).
    auto nearest = [](int i, int sourceSize, int destinationSize) {
        return static_cast<int>(((2 * std::int64_t{i} + 1) * sourceSize) /
                                (2 * std::int64_t{destinationSize}));
    };
    std::vector<int> columns(static_cast<std::size_t>(visible.width()));
    for (int column = 0; column < visible.width(); ++column) {
        columns[static_cast<std::size_t>(column)] =
            sourceX + nearest(visible.left() + column - x, sourceWidth, width);
    }
    QImage scaled(visible.size(), QImage::Format_RGB32);
    for (int row = 0; row < visible.height(); ++row) {
        const int sourceRow = sourceY + nearest(visible.top() + row - y, sourceHeight, height);
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(sourceRow));
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(row));
        for (int column = 0; column < visible.width(); ++column) {
            // A straight copy: whatever alpha the picture carries is dropped.
            out[column] = in[columns[static_cast<std::size_t>(column)]] | 0xFF000000u;
        }
    }
    Painter painter(*m_image, m_clip);
    painter.drawImage(visible.topLeft(), scaled);
}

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
    SelectObject(&m_ownPen);
    SelectObject(&m_ownBrush);
    m_ownPen.m_selectedInto = nullptr;
    m_ownBrush.m_selectedInto = nullptr;
    m_clip.reset();
    m_image = nullptr;
}

}  // namespace platform
