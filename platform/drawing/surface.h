#pragma once
// A device-context style drawing surface on an image: the program's drawing
// sequences open one, select a pen and a brush, draw rectangles, arcs, strokes
// and stretched bitmaps, read pixels back, select the old objects back and
// release everything in their own order.
//
// Coordinates are whole pixels of the image, origin top left, y downwards.
// Boxes (rectangles, ellipses, regions) run from (left, top) to (right,
// bottom) with right and bottom exclusive. Nothing is smoothed: no
// antialiasing and no filtering of scaled bitmaps, so every colour drawn reads
// back exactly (the field grey as 0xC0C0C0).
//
// A surface does not keep a painter open between operations, so several
// surfaces can be open on the same image at once (the scene opens one with the
// scope clip and the reticle draws through a second, unclipped one meanwhile).
//
// On 32-bit images the surface writes the pixels itself (pixelruns.h): the
// clip as row runs, fills and copies straight into the rows, and each wide
// stroke's pixels as Qt rasterized them once. Other images are drawn through
// QPainter (painterdrawing.h), and so is everything on a surface opened with
// Path::Painter; both paths put down the same pixels.

#include "platform/drawing/gdiobjects.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <memory>
#include <span>

namespace platform {

// A memory surface holding a bitmap, the source of StretchBlt. It borrows the
// bitmap: the bitmap must outlive it and is never changed.
class MemorySurface {
public:
    explicit MemorySurface(const QImage& bitmap);
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    // The pixels a copy reads: the bitmap itself, or a 32-bit copy of it when
    // it was stored in another format.
    const QImage& pixels() const;
    // Releases the memory surface; the bitmap is untouched and stays its
    // owner's. A released surface copies nothing.
    void release();
    bool isReleased() const { return m_released; }

private:
    const QImage* m_bitmap;
    QImage m_converted;
    bool m_released = false;
};

class ClipRuns;
struct Run;

class Surface {
public:
    // How the pixels are put down: written directly wherever the image holds
    // 32-bit pixels, or every operation through QPainter, as Qt draws it (the
    // reference the direct path is held to).
    enum class Path { Direct, Painter };

    // Opens a surface on `image` (kept by reference; it must outlive the
    // surface). The surface's own pen is 1 pixel black, its own brush white,
    // the current position (0, 0), and there is no clip.
    explicit Surface(QImage& image, Path path = Path::Direct);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Makes `pen` current and returns the one it replaces (the surface's own
    // pen the first time). Selecting a released pen, or one selected into
    // another surface, is refused: nothing changes and the result is null.
    Pen* SelectObject(Pen* pen);
    Brush* SelectObject(Brush* brush);

    // Limits all later drawing to a copy of `region`; null removes the clip.
    void SelectClipRgn(const EllipticRegion* region);
    // True when (x, y) is on the image and inside the clip, if there is one.
    bool PtVisible(int x, int y) const;

    // Strokes. LineTo draws from the current position to (x, y) and makes
    // (x, y) current. A 1-pixel pen covers the pixels from the start up to,
    // not including, the end (so a stroke of no length draws nothing). A
    // wider pen strokes a band of its width centred on the line through the
    // pixels' centres, with round ends; a stroke to the current position
    // itself draws a filled round dot as wide as the pen, centred on the
    // pixel for an odd width and on its lower right corner for an even one
    // (a 5-pixel dot at P covers P - 2 to P + 2, a 4-pixel one P - 1 to P + 2).
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint currentPosition() const { return m_position; }

    // Fills the box with the current brush and outlines it with the current
    // pen, the pen's width centred on the box's outermost pixels.
    void Rectangle(int left, int top, int right, int bottom);
    // The outline of the ellipse inscribed in the box, in the current pen,
    // unfilled, counter-clockwise from the ray towards (startX, startY) to the
    // ray towards (endX, endY). Equal rays draw the whole ellipse.
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);

    // Copies the source rectangle of `source` onto the destination rectangle,
    // scaled by nearest neighbour (each destination pixel takes the source
    // pixel under its centre), within the clip. Destinations may lie partly
    // or wholly off the image, at negative coordinates too. Empty or negative
    // sizes copy nothing (mirroring is not offered), nor does a source
    // rectangle reaching off the bitmap.
    void StretchBlt(int x, int y, int width, int height, const MemorySurface& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight);

    // The colour at (x, y) exactly as drawn; kInvalidColour off the image.
    COLORREF GetPixel(int x, int y) const;

    // Releases the surface: its own pen and brush are selected back if the
    // caller has not done so, and nothing more is drawn through it.
    void release();
    bool isReleased() const { return m_image == nullptr; }

private:
    friend class DrawingObject;
    // Puts the surface's own pen or brush back in place of `object`.
    void deselect(const DrawingObject& object);
    template <typename Object>
    Object* select(Object*& current, Object& own, Object* object);

    void dot(int x, int y);
    void onePixelLine(QPoint from, QPoint to);
    // A solid rectangle, or runs along rows, in `colour`, within the clip.
    void fill(const QRect& rect, COLORREF colour);
    void fill(std::span<const Run> runs, COLORREF colour);
    const QRegion* clipRegion() const;

    QImage* m_image;
    bool m_direct;
    Pen m_ownPen{1, RGB(0, 0, 0)};
    Brush m_ownBrush{RGB(255, 255, 255)};
    Pen* m_pen = &m_ownPen;
    Brush* m_brush = &m_ownBrush;
    std::shared_ptr<const ClipRuns> m_clip;
    QPoint m_position{0, 0};
};

}  // namespace platform
