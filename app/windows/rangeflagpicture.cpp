#include "app/windows/rangeflagpicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

#include "training/rangeflag.h"

namespace {

const QColor kSky(178, 208, 234);
const QColor kFarGround(132, 158, 104);
const QColor kNearGround(108, 138, 82);
const QColor kFlag(232, 84, 28);
const QColor kPole(70, 70, 76);

// Where the pole stands and how tall it is.
constexpr int kPoleX = RangeFlagPicture::kWidth / 2;
constexpr int kPoleTop = 14;
constexpr int kGroundTop = 92;

}  // namespace

RangeFlagPicture::RangeFlagPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rangeFlag"));
    setFixedSize(kWidth, kHeight);
    setAccessibleName(tr("Range flag"));
    m_picture = QImage(kWidth, kHeight, QImage::Format_RGB32);
    showWind(0.0, 0.0);
}

QColor RangeFlagPicture::flagColour() { return kFlag; }
QColor RangeFlagPicture::poleColour() { return kPole; }

QPoint RangeFlagPicture::tiePoint() { return {kPoleX, kPoleTop + kFlagWidth / 2}; }

void RangeFlagPicture::showWind(double speed, double direction) {
    if (speed == m_speed && direction == m_direction) {
        return;
    }
    m_speed = speed;
    m_direction = direction;
    draw();
    update();
}

void RangeFlagPicture::draw() {
    const training::FlagPose pose = training::flagPose(m_speed, m_direction);
    m_picture.fill(kSky);
    QPainter painter(&m_picture);
    // Hard edges: every pixel of the flag is the flag's colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFarGround);
    painter.drawRect(0, kGroundTop, kWidth, 6);
    painter.setBrush(kNearGround);
    painter.drawRect(0, kGroundTop + 6, kWidth, kHeight - kGroundTop - 6);

    // The pole, and its knob above the flag.
    painter.setBrush(kPole);
    painter.drawRect(kPoleX - 1, kPoleTop - 2, 3, kGroundTop + 4 - kPoleTop);
    painter.drawEllipse(QPoint(kPoleX, kPoleTop - 4), 3, 3);

    // The flag along its axis from the tie point: the angle from straight
    // down, to the side it streams to; one blowing straight along the line
    // of fire shows end on, short and hanging.
    const double angle = pose.side == training::WindSide::None ? 0.0 : pose.angle;
    const double radians = angle * std::numbers::pi / 180.0;
    const double side = pose.side == training::WindSide::Left ? -1.0 : 1.0;
    const QPointF axis(side * std::sin(radians), std::cos(radians));
    const QPointF across(axis.y(), -axis.x());
    const QPointF tie = tiePoint();
    const QPointF fly = tie + axis * (kFlagLength * pose.length);
    const double hoistHalf = kFlagWidth / 2.0;
    // Nearer the shooter, the fly end looks wider; farther, narrower.
    const double flyHalf = hoistHalf * (1.0 + 0.35 * pose.towardShooter);
    const QPolygonF flag({tie + across * hoistHalf, fly + across * flyHalf, fly - across * flyHalf,
                          tie - across * hoistHalf});
    painter.setBrush(kFlag);
    painter.drawPolygon(flag);
}

void RangeFlagPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}
