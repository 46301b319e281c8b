#include "app/windows/shotpicture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr QRgb kFieldGrey = 0xFFC0C0C0u;
// View pixels kept between a mark and the picture's edge, so that the ring
// (about 3 view pixels out) and the cross show whole.
constexpr int kMargin = 4;
// The magnified pixels out from the impact's centre to the ring, from the
// aim's centre to the ends of the cross, and the marks' width.
constexpr int kRingRadius = 12;
constexpr int kCrossArm = 6;
constexpr int kMarkWidth = 2;
// The arrow at the edge, pointing to the aim where it lies beyond the
// picture: its length and the reach of its head.
constexpr int kEdgeMarkLength = 14;
constexpr int kArrowHead = 5;

QPoint centreOfBlock(QPoint viewPixel, QPoint origin) {
    const int half = ShotPictureView::kMagnification / 2;
    return (viewPixel - origin) * ShotPictureView::kMagnification + QPoint(half, half);
}

}  // namespace

ShotPictureView::ShotPictureView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shotPicture"));
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect ShotPictureView::shownArea(QPoint impact, QPoint aim) {
    const QPoint apart = aim - impact;
    constexpr int kReach = kViewPixels - 2 * kMargin;
    const bool bothFit = std::abs(apart.x()) <= kReach && std::abs(apart.y()) <= kReach;
    // The centre of the two, rounded down, or the impact alone.
    const auto half = [](int sum) { return sum >= 0 ? sum / 2 : -((-sum + 1) / 2); };
    const QPoint centre =
        bothFit ? QPoint(half(impact.x() + aim.x()), half(impact.y() + aim.y())) : impact;
    return QRect(centre - QPoint(kViewPixels / 2, kViewPixels / 2),
                 QSize(kViewPixels, kViewPixels));
}

void ShotPictureView::showShot(const std::optional<CShotDialog1::ShotPicture>& shot,
                               const QString& name, const QString& description) {
    setAccessibleName(name);
    setAccessibleDescription(description);
    if (!shot) {
        m_picture = QImage();
        m_aimInside = false;
        update();
        return;
    }
    const QRect area = shownArea(shot->impact, shot->aim);
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    // Each view pixel a block of 4 x 4; beyond the field kept, the field's
    // grey.
    for (int y = 0; y < kViewPixels; ++y) {
        for (int x = 0; x < kViewPixels; ++x) {
            const QPoint source = area.topLeft() + QPoint(x, y) - shot->origin;
            const QRgb colour = shot->pixels.rect().contains(source)
                                    ? shot->pixels.pixel(source) | 0xFF000000u
                                    : kFieldGrey;
            for (int row = 0; row < kMagnification; ++row) {
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y * kMagnification + row));
                std::fill_n(line + x * kMagnification, kMagnification, colour);
            }
        }
    }
    m_impactAt = centreOfBlock(shot->impact, area.topLeft());
    m_aimAt = centreOfBlock(shot->aim, area.topLeft());
    m_aimInside = area.contains(shot->aim);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(kMarkColour), kMarkWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(m_impactAt, kRingRadius, kRingRadius);
    if (m_aimInside) {
        painter.drawLine(m_aimAt - QPoint(kCrossArm, 0), m_aimAt + QPoint(kCrossArm, 0));
        painter.drawLine(m_aimAt - QPoint(0, kCrossArm), m_aimAt + QPoint(0, kCrossArm));
    } else {
        // A stroke in from the edge, on the way from the impact to the aim.
        const QPointF way = QPointF(m_aimAt - m_impactAt);
        const double length = std::hypot(way.x(), way.y());
        const QPointF unit = way / length;
        // Where that way leaves the picture, a mark's width inside it.
        const double inside = kSide / 2.0 - kMarkWidth;
        const double reach = inside / std::max(std::abs(unit.x()), std::abs(unit.y()));
        // Beyond the picture the aim is never where the impact is, and the
        // picture is centred on the impact: the way starts at its middle.
        const QPointF middle(kSide / 2.0, kSide / 2.0);
        const QPointF tip = middle + unit * reach;
        const QPointF across(-unit.y(), unit.x());
        painter.drawLine(tip, tip - unit * kEdgeMarkLength);
        painter.drawLine(tip, tip - unit * kArrowHead + across * kArrowHead);
        painter.drawLine(tip, tip - unit * kArrowHead - across * kArrowHead);
    }
    painter.end();
    m_picture = std::move(picture);
    update();
}

void ShotPictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(event->rect(), QColor::fromRgb(kFieldGrey));
        return;
    }
    painter.drawImage(event->rect(), m_picture, event->rect());
}
