#pragma once
// The surface's operations drawn through QPainter, one painter each, as Qt
// rasterizes them: no smoothing of any kind, and the clip region if there is
// one. This is what images that the direct writers do not serve get, where
// the stroke shapes that the direct writers copy come from, and the
// reference the direct writers are held to, pixel for pixel.
//
// Coordinates and boxes as in surface.h. A null clip draws unclipped. Wide
// means a pen of 2 pixels or more; the callers handle 1-pixel strokes and
// dots themselves.

#include "platform/drawing/gdiobjects.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

namespace platform::painter {

// Fills `rect` with `colour`.
void fillRect(QImage& image, const QRegion* clip, const QRect& rect, COLORREF colour);

// A wide stroke from `from` to `to` (not the same point) through the pixel
// centres, with round ends.
void wideLine(QImage& image, const QRegion* clip, const Pen& pen, QPoint from, QPoint to);

// The outline of the box in a wide pen, centred on the box's outermost
// pixels, with round joins; the inside is left as it is.
void wideRectangleOutline(QImage& image, const QRegion* clip, const Pen& pen, int left, int top,
                          int right, int bottom);

// The arc of Surface::Arc in `pen` (1 pixel or wide); the box is not empty.
void arc(QImage& image, const QRegion* clip, const Pen& pen, int left, int top, int right,
         int bottom, int startX, int startY, int endX, int endY);

// The source rectangle `source` of `pixels` (32-bit, on the bitmap) scaled
// onto the destination rectangle by nearest neighbour, as Surface::StretchBlt
// describes: each visible destination pixel's source pixel worked out on its
// own, the scaled part made opaque and copied one to one by the painter.
void stretch(QImage& image, const QRegion* clip, int x, int y, int width, int height,
             const QImage& pixels, const QRect& source);

}  // namespace platform::painter
