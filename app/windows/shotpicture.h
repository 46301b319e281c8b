#pragma once
// The magnified picture of the last shot in the Shot Report: the impact
// view's pixels around the impact, each enlarged four times without
// smoothing, the impact ringed and the point of aim marked with a small
// cross, both in magenta, a colour that no target picture, the bullseye,
// the field grey or the marks of the impact view use. Drawn here, from a
// copy of the impact view the simulator kept; the scope itself is never
// drawn on. Its accessible name and description say the verdict and where
// the shot went, in words.
//
// The picture shows 30 x 30 view pixels (120 x 120 pixels): around the
// midpoint of the impact and the aim when both fit with a margin, else
// around the impact, with an arrow at the edge pointing to the aim beyond it.

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QWidget>

#include <optional>

#include "app/simulator/shotdialog1.h"

class ShotPictureView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMagnification = 4;
    static constexpr int kViewPixels = 30;  // across and down
    static constexpr int kSide = kViewPixels * kMagnification;
    static constexpr QRgb kMarkColour = 0xFFFF00FFu;  // RGB(255, 0, 255)

    explicit ShotPictureView(QWidget* parent = nullptr);

    // The picture of `shot` (none: an empty picture), with the accessible
    // name and description given.
    void showShot(const std::optional<CShotDialog1::ShotPicture>& shot, const QString& name,
                  const QString& description);

    // What it shows: 120 x 120 pixels, null when there is no shot.
    const QImage& picture() const { return m_picture; }
    // Whether the point of aim lies within the picture (else the arrow at
    // the edge points to it); and where, in the picture's pixels, the impact and the
    // aim are (their blocks' centres; the aim's may lie outside).
    bool aimInPicture() const { return m_aimInside; }
    QPoint impactAt() const { return m_impactAt; }
    QPoint aimAt() const { return m_aimAt; }

    // The view pixels the picture shows for an impact and an aim.
    static QRect shownArea(QPoint impact, QPoint aim);

    QSize sizeHint() const override { return QSize(kSide, kSide); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    bool m_aimInside = false;
    QPoint m_impactAt;
    QPoint m_aimAt;
};
