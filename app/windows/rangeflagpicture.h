#pragma once
// The wind drill's range flag, drawn by the Shot Report: a flag on a pole
// downrange as the shooter sees it, posed by the field rule
// (training/rangeflag.h). Its angle from the pole tells the speed, the side
// it streams to and how much of it shows tell the direction, and its fly
// end is drawn wider when it points at the shooter and narrower when it
// points away. It draws into an image of its own and never into the scope.

#include <QImage>
#include <QPoint>
#include <QWidget>

class RangeFlagPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 112;
    // The flag's full length and its width at the pole, in pixels.
    static constexpr int kFlagLength = 72;
    static constexpr int kFlagWidth = 22;

    explicit RangeFlagPicture(QWidget* parent = nullptr);

    // The flag in a wind of `speed` MPH from `direction` degrees.
    void showWind(double speed, double direction);

    // The picture as last drawn, and the colours a reader tells it by.
    const QImage& picture() const { return m_picture; }
    static QColor flagColour();
    static QColor poleColour();
    // The middle of the flag's edge on the pole, from which its angle is
    // measured: straight down is 0 degrees, straight out 90.
    static QPoint tiePoint();

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw();

    double m_speed = -1.0;
    double m_direction = 0.0;
    QImage m_picture;
};
