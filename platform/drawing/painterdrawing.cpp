#include "platform/drawing/painterdrawing.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace platform::painter {

namespace {

// One painter per operation, set up the same way every time: no smoothing of
// any kind, and the clip if there is one.
class Painter : public QPainter {
public:
    Painter(QImage& image, const QRegion* clip) : QPainter(&image) {
        setRenderHint(QPainter::Antialiasing, false);
        setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (clip != nullptr) {
            setClipRegion(*clip);
        }
    }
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

void fillRect(QImage& image, const QRegion* clip, const QRect& rect, COLORREF colour) {
    Painter painter(image, clip);
    painter.fillRect(rect, toQColor(colour));
}

void wideLine(QImage& image, const QRegion* clip, const Pen& pen, QPoint from, QPoint to) {
    Painter painter(image, clip);
    painter.setPen(widePen(pen));
    painter.drawLine(pixelCentre(from), pixelCentre(to));
}

void wideRectangleOutline(QImage& image, const QRegion* clip, const Pen& pen, int left, int top,
                          int right, int bottom) {
    Painter painter(image, clip);
    painter.setPen(widePen(pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
}

void arc(QImage& image, const QRegion* clip, const Pen& pen, int left, int top, int right,
         int bottom, int startX, int startY, int endX, int endY) {
    Painter painter(image, clip);
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline lies on the box's outermost pixels; Qt's thin
    // ellipse in an integer box covers its right and bottom edges too.
    QRectF box;
    if (pen.width() == 1) {
        painter.setPen(QPen(toQColor(pen.colour()), 1));
        box = QRectF(left, top, right - left - 1, bottom - top - 1);
    } else {
        painter.setPen(widePen(pen));
        box = QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    }
    const double start = arcAngle(left, top, right, bottom, startX, startY);
    const double end = arcAngle(left, top, right, bottom, endX, endY);
    double sweep = std::fmod(end - start + 360.0, 360.0);
    if (sweep == 0.0) {
        if (pen.width() == 1) {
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

void stretch(QImage& image, const QRegion* clip, int x, int y, int width, int height,
             const QImage& pixels, const QRect& source) {
    // Only the part of the destination that can show is scaled.
    QRect visible = QRect(x, y, width, height).intersected(image.rect());
    if (clip != nullptr) {
        visible = visible.intersected(clip->boundingRect());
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
            source.x() + nearest(visible.left() + column - x, source.width(), width);
    }
    QImage scaled(visible.size(), QImage::Format_RGB32);
    for (int row = 0; row < visible.height(); ++row) {
        const int sourceRow =
            source.y() + nearest(visible.top() + row - y, source.height(), height);
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(sourceRow));
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(row));
        for (int column = 0; column < visible.width(); ++column) {
            // A straight copy: whatever alpha the picture carries is dropped.
            out[column] = in[columns[static_cast<std::size_t>(column)]] | 0xFF000000u;
        }
    }
    Painter painter(image, clip);
    painter.drawImage(visible.topLeft(), scaled);
}

}  // namespace platform::painter
