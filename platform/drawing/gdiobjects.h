#pragma once
// The drawing objects a surface works with: colours as the program's code
// writes them (COLORREF, 0x00BBGGRR), solid pens with round ends, solid
// brushes and elliptic regions.
//
// A pen or brush is made for one drawing call, selected into a surface while
// it draws, selected back out, and then released. Releasing one that is still
// selected is refused, so a drawing sequence that forgets to select back shows
// up as a failed DeleteObject instead of a surface drawing with a dead object.

#include <QColor>
#include <QRegion>

#include <cstdint>

namespace platform {

class Surface;

// A colour as 0x00BBGGRR: red in the low byte, blue in the third.
using COLORREF = std::uint32_t;

// What GetPixel answers for a point outside the surface.
inline constexpr COLORREF kInvalidColour = 0xFFFFFFFF;

constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>(red & 0xFF) | (static_cast<COLORREF>(green & 0xFF) << 8) |
           (static_cast<COLORREF>(blue & 0xFF) << 16);
}

// The Qt colour of a COLORREF, and back from a pixel value (alpha ignored).
QColor toQColor(COLORREF colour);
COLORREF fromQRgb(QRgb pixel);

// What pens and brushes share: selection into one surface at a time, and a
// release that is refused while selected.
class DrawingObject {
public:
    DrawingObject(const DrawingObject&) = delete;
    DrawingObject& operator=(const DrawingObject&) = delete;

    // Releases the object. Refused (false, nothing released) while it is
    // selected into a surface; true once it is released.
    bool DeleteObject();
    bool isDeleted() const { return m_deleted; }
    bool isSelected() const { return m_selectedInto != nullptr; }

protected:
    DrawingObject() = default;
    // An object going away while selected would leave its surface drawing
    // with nothing; the surface's own object is put back first.
    ~DrawingObject();

private:
    friend class Surface;
    bool m_deleted = false;
    Surface* m_selectedInto = nullptr;
};

// A solid pen: strokes `width` pixels wide centred on the line, with round
// ends and round joins. A width below 1 draws as 1 pixel, as the platform's
// zero-width pens do.
class Pen : public DrawingObject {
public:
    Pen(int width, COLORREF colour);

    int width() const { return m_width; }
    COLORREF colour() const { return m_colour; }

private:
    int m_width;
    COLORREF m_colour;
};

// A solid brush: fills exactly its colour.
class Brush : public DrawingObject {
public:
    explicit Brush(COLORREF colour);

    COLORREF colour() const { return m_colour; }

private:
    COLORREF m_colour;
};

// The ellipse inscribed in the box from (left, top) to (right, bottom), right
// and bottom exclusive: a box of 250 x 250 pixels gives a disc 250 pixels
// across. A pixel belongs to the region when its centre lies inside the
// ellipse or on its edge. Pure integer arithmetic, no surface needed, so the
// view's click check asks the same question the clip answers.
class EllipticRegion {
public:
    EllipticRegion(int left, int top, int right, int bottom);

    bool contains(int x, int y) const;
    // The region's pixels as a Qt region, one band per row.
    QRegion toQRegion() const;

    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_right; }
    int bottom() const { return m_bottom; }

private:
    int m_left;
    int m_top;
    int m_right;
    int m_bottom;
};

}  // namespace platform
