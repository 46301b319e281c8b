#include "platform/drawing/gdiobjects.h"

#include "platform/drawing/surface.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

QColor toQColor(COLORREF colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

COLORREF fromQRgb(QRgb pixel) { return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

DrawingObject::~DrawingObject() {
    if (m_selectedInto != nullptr) {
        m_selectedInto->deselect(*this);
    }
}

bool DrawingObject::DeleteObject() {
    if (m_selectedInto != nullptr) {
        return false;
    }
    m_deleted = true;
    return true;
}

Pen::Pen(int width, COLORREF colour)
    : m_width(width < 1 ? 1 : width), m_colour(colour & 0xFFFFFF) {}

Brush::Brush(COLORREF colour) : m_colour(colour & 0xFFFFFF) {}

EllipticRegion::EllipticRegion(int left, int top, int right, int bottom)
    : m_left(left), m_top(top), m_right(right), m_bottom(bottom) {}

bool EllipticRegion::contains(int x, int y) const {
    // Doubled coordinates keep everything whole: the pixel centre is at
    // (2x + 1, 2y + 1), the ellipse centre at (left + right, top + bottom),
    // and its doubled radii are the box's width and height. The test is
    // dx^2 h^2 + dy^2 w^2 <= w^2 h^2, in unsigned 128 bits, which holds every
    // term for any int box.
    __extension__ using Wide = unsigned __int128;
    const std::int64_t width = std::int64_t{m_right} - m_left;
    const std::int64_t height = std::int64_t{m_bottom} - m_top;
    if (width <= 0 || height <= 0) {
        return false;
    }
    const std::int64_t dx = std::abs(2 * std::int64_t{x} + 1 - (std::int64_t{m_left} + m_right));
    const std::int64_t dy = std::abs(2 * std::int64_t{y} + 1 - (std::int64_t{m_top} + m_bottom));
    if (dx > width || dy > height) {
        return false;
    }
    const Wide w2 = Wide(width) * Wide(width);
    const Wide h2 = Wide(height) * Wide(height);
    const Wide limit = w2 * h2;
    const Wide across = Wide(dx) * Wide(dx) * h2;
    const Wide down = Wide(dy) * Wide(dy) * w2;
    return across <= limit && down <= limit - across;
}

QRegion EllipticRegion::toQRegion() const {
    std::vector<QRect> rows;
    if (m_right <= m_left || m_bottom <= m_top) {
        return QRegion();
    }
    const double centreX = (static_cast<double>(m_left) + m_right) / 2.0;
    const double centreY = (static_cast<double>(m_top) + m_bottom) / 2.0;
    const double radiusX = (static_cast<double>(m_right) - m_left) / 2.0;
    const double radiusY = (static_cast<double>(m_bottom) - m_top) / 2.0;
    for (int y = m_top; y < m_bottom; ++y) {
        // Start from the real-number edge of this row, then settle it with the
        // exact test; the row's span is symmetric about the centre.
        const double v = (y + 0.5 - centreY) / radiusY;
        const double half = v * v < 1.0 ? radiusX * std::sqrt(1.0 - v * v) : 0.0;
        int left = static_cast<int>(std::floor(centreX - half - 0.5));
        while (left < m_right && !contains(left, y)) {
            ++left;
        }
        while (left > m_left && contains(left - 1, y)) {
            --left;
        }
        if (left >= m_right || !contains(left, y)) {
            continue;
        }
        const int right = m_left + m_right - 1 - left;  // mirror of left
        if (!rows.empty() && rows.back().left() == left && rows.back().right() == right &&
            rows.back().bottom() == y - 1) {
            rows.back().setBottom(y);  // same span as the row above: one band
        } else {
            rows.emplace_back(QPoint(left, y), QPoint(right, y));
        }
    }
    QRegion region;
    region.setRects(rows.data(), static_cast<int>(rows.size()));
    return region;
}

}  // namespace platform
