// The drawing surface, checked by drawing on an image first filled with a
// colour the program never uses and reading every pixel back.
#include "platform/drawing/surface.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::Brush;
using platform::COLORREF;
using platform::EllipticRegion;
using platform::MemorySurface;
using platform::Pen;
using platform::RGB;
using platform::Surface;

// Blue is the fill the tests read back as "not drawn on", so an operation checked against it must
// not draw in blue, or its pixels would pass for bare image.
constexpr COLORREF kUntouched = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);

class SurfaceTest : public ::testing::Test {
protected:
    // The size and fill are what the tests' numbers rest on: coordinates run 0..59, and a pixel
    // still blue afterwards was not drawn on.
    SurfaceTest() : image(60, 60, QImage::Format_RGB32) {
        image.fill(platform::toQColor(kUntouched));
    }

    // QImage holds 0xAARRGGBB while COLORREF has blue on top, so the pixel is converted before it
    // is compared; the alpha byte is dropped on the way. QImage::pixel has no meaningful answer
    // off the image, so x and y must stay within 0..59.
    COLORREF at(int x, int y) const { return platform::fromQRgb(image.pixel(x, y)); }

    // The pixels of columns x0..x1 and rows y0..y1, '#' for `ink`, '.' for
    // untouched and '?' for anything else, one string per row.
    std::vector<std::string> inkMap(int x0, int y0, int x1, int y1, COLORREF ink) const {
        std::vector<std::string> rows;
        // Both bounds are inclusive, unlike the boxes given to the drawing calls: columns 9 to 16
        // make a row of 8 characters.
        for (int y = y0; y <= y1; ++y) {
            std::string row;
            for (int x = x0; x <= x1; ++x) {
                const COLORREF colour = at(x, y);
                // The ink is tested first, and '?' covers any third colour without saying which,
                // so a test that cares about that colour must read the pixel itself.
                row += colour == ink ? '#' : colour == kUntouched ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Scans the whole image. Paired with a check of the expected pixels, a matching total proves
    // that nothing was drawn elsewhere.
    int count(COLORREF colour) const {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += at(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

    // The surfaces draw straight into this image and the helpers read it back, so a test that runs
    // several cases has to refill it before each one.
    QImage image;
};

TEST_F(SurfaceTest, RectangleFillsTheBoxAndOutlinesItsOutermostPixels) {
    Surface surface(image);
    Pen pen(1, kBlack);
    Brush brush(kGrey);
    surface.SelectObject(&pen);
    surface.SelectObject(&brush);
    // Right and bottom are exclusive: the box covers columns 10..15 and rows 10..13. The map below
    // starts and ends one pixel outside it, so a border drawn too far out would show.
    surface.Rectangle(10, 10, 16, 14);
    const std::vector<std::string> expected = {
        "........",  //
        ".######.",  //
        ".#????#.",  //
        ".#????#.",  //
        ".######.",  //
        "........",
    };
    EXPECT_EQ(inkMap(9, 9, 16, 14, kBlack), expected);
    // The map's '?' says no more than "neither black nor untouched"; this pins the inside to the
    // brush's grey.
    EXPECT_EQ(at(12, 12), kGrey);
}

TEST_F(SurfaceTest, WideRectangleBorderIsCentredOnTheBoxEdge) {
    Surface surface(image);
    Pen pen(10, kGrey);
    Brush brush(kGrey);
    surface.SelectObject(&pen);
    surface.SelectObject(&brush);
    // The outline runs through the box's outermost pixels, columns 20 and 39 and rows 20 and 34. A
    // 10-pixel pen reaches four pixels before such a line and five after it, which gives columns
    // 16..44 (19 + 10 = 29) and rows 16..39 (14 + 10 = 24).
    surface.Rectangle(20, 20, 40, 35);
    // Along the middle row and column the band reaches four or five pixels
    // past the box on each side, and everything between is exactly the grey.
    std::vector<int> columns;
    for (int x = 0; x < 60; ++x) {
        // Column by column along row 27, well inside the box. Pen and brush share one grey, so a
        // gap or a blended pixel where border meets filling shows up as a wrong colour or a short
        // count.
        if (at(x, 27) != kUntouched) {
            EXPECT_EQ(at(x, 27), kGrey) << x;
            columns.push_back(x);
        }
    }
    // front() and back() on an empty vector are undefined, so the test has to stop here if nothing
    // was drawn.
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front(), 16);
    EXPECT_EQ(columns.back(), 44);
    EXPECT_EQ(columns.size(), 29u);
    std::vector<int> rows;
    for (int y = 0; y < 60; ++y) {
        if (at(30, y) != kUntouched) {
            rows.push_back(y);
        }
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 16);
    EXPECT_EQ(rows.back(), 39);
    EXPECT_EQ(rows.size(), 24u);
}

TEST_F(SurfaceTest, ZeroLengthStrokeIsARoundDotAsWideAsThePen) {
    struct Shape {
        int width;
        std::vector<std::string> expected;
    } const shapes[] = {
        {5,
         {".......",  //
          "..###..",  //
          ".#####.",  //
          ".#####.",  //
          ".#####.",  //
          "..###..",  //
          "......."}},
        {4,
         {".......",  //
          ".......",  //
          "...##..",  //
          "..####.",  //
          "..####.",  //
          "...##..",  //
          "......."}},
        // A 1-pixel stroke ends before its last pixel, so one of no length
        // draws nothing.
        {1, {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
    };
    // An odd pen is centred on its point: width 5 at 20 covers 18..22. An even one leans right and
    // down: width 4 covers 19..22, one pixel before the point and two after it.
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << "width " << shape.width);
        // The shapes share one image, so the dot of the previous width has to be wiped first.
        image.fill(platform::toQColor(kUntouched));
        Surface surface(image);
        Pen pen(shape.width, kBlack);
        surface.SelectObject(&pen);
        surface.MoveTo(20, 20);
        surface.LineTo(20, 20);
        EXPECT_EQ(inkMap(17, 17, 23, 23, kBlack), shape.expected);
        // Even a stroke of no length, and one that leaves no pixel, ends with the current position
        // at its end point.
        EXPECT_EQ(surface.currentPosition(), QPoint(20, 20));
    }
}

TEST_F(SurfaceTest, TenPixelDotIsTenAcross) {
    Surface surface(image);
    Pen pen(10, kRed);
    surface.SelectObject(&pen);
    surface.MoveTo(30, 30);
    surface.LineTo(30, 30);
    // The extremes start outside the image the wrong way round, so if no red pixel is found the
    // width comes out as -1 - 60 + 1 = -60 and the checks fail instead of passing by chance.
    int left = 60, right = -1, top = 60, bottom = -1;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (at(x, y) == kRed) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(right - left + 1, 10);
    EXPECT_EQ(bottom - top + 1, 10);
    // The even width leans as for the 4-pixel pen: about 30 the dot covers 26..35, four pixels
    // before the point and five after it.
    EXPECT_EQ(left, 26);
    EXPECT_EQ(top, 26);
    // A full 10 by 10 square would hold exactly 100 red pixels, so fewer means the corners were
    // left out.
    EXPECT_LT(count(kRed), 100);  // round, not square
}

TEST_F(SurfaceTest, OnePixelStrokeStopsBeforeItsEnd) {
    struct Case {
        QPoint from, to;
        std::vector<QPoint> drawn;
    } const cases[] = {
        {{10, 10}, {14, 10}, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {{14, 12}, {10, 12}, {{14, 12}, {13, 12}, {12, 12}, {11, 12}}},
        {{20, 5}, {20, 8}, {{20, 5}, {20, 6}, {20, 7}}},
        {{20, 8}, {20, 5}, {{20, 8}, {20, 7}, {20, 6}}},
        {{30, 30}, {33, 33}, {{30, 30}, {31, 31}, {32, 32}}},
        {{30, 30}, {34, 32}, {{30, 30}, {31, 30}, {32, 31}, {33, 31}}},
    };
    // Each direction leaves out its own end, so the reverse of a stroke is not the same set of
    // pixels: 10 to 14 draws 10..13, while 14 to 10 draws 14..11. In the last case y rises by half
    // a pixel per column, and the halves stay on the earlier row: 30, 30, 31, 31.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x() << ", " << c.from.y() << ") to ("
                                        << c.to.x() << ", " << c.to.y() << ")");
        image.fill(platform::toQColor(kUntouched));
        Surface surface(image);
        Pen pen(1, kBlack);
        surface.SelectObject(&pen);
        surface.MoveTo(c.from.x(), c.from.y());
        surface.LineTo(c.to.x(), c.to.y());
        for (const QPoint& p : c.drawn) {
            EXPECT_EQ(at(p.x(), p.y()), kBlack) << p.x() << ", " << p.y();
        }
        // The listed pixels are distinct and were just found black, so an equal total rules out
        // extra ones, the stroke's end point among them.
        EXPECT_EQ(count(kBlack), static_cast<int>(c.drawn.size()));
        // The position moves to the end point although that pixel was not drawn. A following
        // LineTo starts there and draws it, so a polyline of thin strokes has no gap at its
        // joints.
        EXPECT_EQ(surface.currentPosition(), c.to);
    }
}

TEST_F(SurfaceTest, WideStrokeIsABandCentredOnTheLineWithRoundEnds) {
    Surface surface(image);
    Pen pen(5, kBlack);
    surface.SelectObject(&pen);
    surface.MoveTo(10, 20);
    surface.LineTo(40, 20);
    // Full five rows along the line, the ends reaching two pixels past each
    // end point and no farther, and rounded: the end's corner stays clear.
    for (int x = 10; x <= 40; ++x) {
        // Five rows centred on row 20 are 18..22, with rows 17 and 23 just outside the band.
        for (int y = 18; y <= 22; ++y) {
            EXPECT_EQ(at(x, y), kBlack) << x << ", " << y;
        }
        EXPECT_EQ(at(x, 17), kUntouched) << x;
        EXPECT_EQ(at(x, 23), kUntouched) << x;
    }
    EXPECT_EQ(at(8, 20), kBlack);
    EXPECT_EQ(at(42, 20), kBlack);
    EXPECT_EQ(at(7, 20), kUntouched);
    EXPECT_EQ(at(43, 20), kUntouched);
    // The end is shaped like the 5-pixel dot, whose outermost rows are three pixels wide: about
    // (10, 20) row 18 covers columns 9..11, so column 8 is clear there though it is black on row
    // 20.
    EXPECT_EQ(at(8, 18), kUntouched);
    EXPECT_EQ(at(42, 22), kUntouched);
}

TEST_F(SurfaceTest, PolylineContinuesFromTheCurrentPosition) {
    Surface surface(image);
    Pen pen(5, kBlack);
    surface.SelectObject(&pen);
    surface.MoveTo(5, 50);
    surface.LineTo(50, 50);
    // No MoveTo in between: this stroke starts at (50, 50), where the one before it ended.
    surface.LineTo(50, 5);
    EXPECT_EQ(at(30, 50), kBlack);
    EXPECT_EQ(at(50, 30), kBlack);
    // The two round ends fill the corner: no notch at its outside.
    EXPECT_EQ(at(52, 51), kBlack);
    EXPECT_EQ(at(51, 52), kBlack);
    EXPECT_EQ(at(53, 53), kUntouched);
    // A point between the two strokes stays bare: the polyline is neither closed nor filled.
    EXPECT_EQ(at(30, 30), kUntouched);
}

TEST_F(SurfaceTest, ArcWithEqualEndsIsTheWholeOutlineUnfilled) {
    Surface surface(image);
    Pen pen(5, kBlack);
    surface.SelectObject(&pen);
    // Circle of radius 20 about the corner (30, 30), the box's centre.
    surface.Arc(10, 10, 50, 50, 50, 50, 50, 50);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Distance from the pixel's centre, hence the 0.5, to the corner between pixels where
            // the circle is centred. The rings from 16.5 to 18 and from 21 to 22.5 are left
            // unchecked, because there the outcome depends on how the edge is rounded to pixels.
            const double distance = std::hypot(x + 0.5 - 30.0, y + 0.5 - 30.0);
            // The 1-pixel outline would run through the box's outermost pixel
            // centres, 19.5 out; the 5-pixel band lies 17 .. 22 out.
            if (distance < 16.5 || distance > 22.5) {
                EXPECT_EQ(at(x, y), kUntouched) << x << ", " << y;
            } else if (distance > 18.0 && distance < 21.0) {
                EXPECT_EQ(at(x, y), kBlack) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(at(29, 29), kUntouched);  // not filled
}

TEST_F(SurfaceTest, OnePixelArcLiesOnTheBoxOutermostPixels) {
    Surface surface(image);
    Pen pen(1, kBlack);
    surface.SelectObject(&pen);
    // Equal end points give the whole outline wherever they lie: here both are (0, 0), outside the
    // box. The box covers columns and rows 10..29, so the outline touches 10 and 29 and leaves 9
    // and 30 alone.
    surface.Arc(10, 10, 30, 30, 0, 0, 0, 0);
    EXPECT_EQ(at(10, 19), kBlack);
    EXPECT_EQ(at(29, 20), kBlack);
    EXPECT_EQ(at(19, 10), kBlack);
    EXPECT_EQ(at(20, 29), kBlack);
    EXPECT_EQ(at(9, 19), kUntouched);
    EXPECT_EQ(at(30, 20), kUntouched);
    EXPECT_EQ(at(20, 30), kUntouched);
    EXPECT_EQ(at(20, 20), kUntouched);
}

TEST_F(SurfaceTest, PartialArcRunsCounterClockwiseFromStartToEnd) {
    Surface surface(image);
    Pen pen(3, kBlack);
    surface.SelectObject(&pen);
    // From the ray to the right round to the ray upwards: the upper right
    // quarter only.
    surface.Arc(10, 10, 50, 50, 59, 30, 30, 0);
    // The four samples mirror one another about the centre (30, 30), roughly 19 to 20.5 pixels
    // out, within the 3-pixel band about radius 19.5. A whole outline would blacken them all, and
    // swapping the two rays would draw the other three quarters instead.
    EXPECT_EQ(at(44, 16), kBlack);      // upper right
    EXPECT_EQ(at(16, 16), kUntouched);  // upper left
    EXPECT_EQ(at(16, 44), kUntouched);  // lower left
    EXPECT_EQ(at(44, 44), kUntouched);  // lower right
}

TEST_F(SurfaceTest, ClipLimitsEveryOperationToTheRegion) {
    Surface surface(image);
    const EllipticRegion disc(10, 10, 50, 50);
    surface.SelectClipRgn(&disc);
    Pen pen(10, kGrey);
    Brush brush(kGrey);
    surface.SelectObject(&pen);
    surface.SelectObject(&brush);
    // With the 10-pixel border this covers the whole image, so without the clip no pixel would
    // stay untouched.
    surface.Rectangle(0, 0, 60, 60);
    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(Qt::red);
    MemorySurface memory(source);
    // The copy spans columns -5..64 and rows -5..29, so inside the disc it replaces the grey above
    // row 30 and leaves it from there down. Both the filling and the copying thus meet the disc's
    // edge.
    surface.StretchBlt(-5, -5, 70, 35, memory, 0, 0, 2, 2);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const COLORREF expected = !disc.contains(x, y) ? kUntouched : y < 30 ? kRed : kGrey;
            ASSERT_EQ(at(x, y), expected) << x << ", " << y;
        }
    }
    EXPECT_TRUE(surface.PtVisible(30, 30));
    // (10, 10) is the corner of the disc's box, on the image but outside the ellipse. Once the
    // clip is taken away the same point is visible, and the image's own edges are the limit that
    // remains.
    EXPECT_FALSE(surface.PtVisible(10, 10));
    surface.SelectClipRgn(nullptr);
    EXPECT_TRUE(surface.PtVisible(10, 10));
    EXPECT_FALSE(surface.PtVisible(60, 10));
    EXPECT_FALSE(surface.PtVisible(-1, 10));
}

TEST_F(SurfaceTest, StretchIsNearestNeighbourWherePartlyOffTheImage) {
    // Each source pixel a colour of its own, so every destination pixel
    // tells which source pixel it took.
    QImage source(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Red tells the source column (0, 10 or 20) and green the source row (100 or 101), so
            // a copied pixel can be traced back to the one it came from.
            source.setPixel(x, y, qRgb(10 * x, 100 + y, 7));
        }
    }
    struct Case {
        int left, top, width, height;
    } const cases[] = {
        {5, 5, 7, 5},
        {5, 5, 3, 2},
        {-4, -3, 8, 7},
        {50, 55, 20, 9},
        {5, 5, 2, 1},
        {0, 0, 60, 60},
        // Wide enough that a fixed-point stepper would have drifted a pixel
        // by the time it reaches the image.
        {-150, -200, 290, 281},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << ", " << c.top << " " << c.width << " x " << c.height);
        image.fill(platform::toQColor(kUntouched));
        Surface surface(image);
        const MemorySurface memory(source);
        surface.StretchBlt(c.left, c.top, c.width, c.height, memory, 0, 0, 3, 2);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                const bool inside =
                    x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
                // Pixels outside the destination are checked too, since a copy one column too wide
                // would otherwise pass. This also keeps the divisions below on offsets that are
                // not negative.
                if (!inside) {
                    ASSERT_EQ(at(x, y), kUntouched) << x << ", " << y;
                    continue;
                }
                // The source pixel under the destination pixel's centre
                // (a centre exactly on a border takes the later pixel).
                const int sx = (2 * (x - c.left) + 1) * 3 / (2 * c.width);
                // Doubling keeps the half-pixel centre in whole numbers. For width 7 the columns
                // 0..6 take source 0, 0, 1, 1, 1, 2, 2; for width 2 they take 0 and 2, and source
                // column 1 is skipped. For height 1 the centre lies exactly between the two rows:
                // 1 * 2 / 2 = 1, the later row.
                const int sy = (2 * (y - c.top) + 1) * 2 / (2 * c.height);
                ASSERT_EQ(at(x, y), RGB(10 * sx, 100 + sy, 7)) << x << ", " << y;
            }
        }
    }
}

TEST_F(SurfaceTest, StretchOfAPalettePictureKeepsItsColoursExact) {
    QImage source(2, 1, QImage::Format_Indexed8);
    source.setColorTable({qRgb(192, 192, 192), qRgb(128, 128, 128)});
    // In an indexed image setPixel takes a place in the colour table, not a colour.
    source.setPixel(0, 0, 0);
    source.setPixel(1, 0, 1);
    Surface surface(image);
    const MemorySurface memory(source);
    // Two source columns onto four: destination columns 10 and 11 take the first, 12 and 13 the
    // second, and 14 is already past the exclusive right edge.
    surface.StretchBlt(10, 10, 4, 2, memory, 0, 0, 2, 1);
    EXPECT_EQ(at(10, 10), kGrey);
    EXPECT_EQ(at(11, 11), kGrey);
    EXPECT_EQ(at(12, 10), RGB(128, 128, 128));
    EXPECT_EQ(at(13, 11), RGB(128, 128, 128));
    EXPECT_EQ(at(14, 10), kUntouched);
}

TEST_F(SurfaceTest, NothingIsCopiedFromAReleasedSourceOrIntoAnEmptyRectangle) {
    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(Qt::red);
    Surface surface(image);
    MemorySurface memory(source);
    // The four copies are judged together by one count at the end, so each of them has to leave
    // the image alone: no width, negative height, a source rectangle reaching off the bitmap, and
    // a released source.
    surface.StretchBlt(0, 0, 0, 10, memory, 0, 0, 2, 2);
    surface.StretchBlt(0, 0, 10, -3, memory, 0, 0, 2, 2);
    // Columns 1 and 2 are asked for and the bitmap has only 0 and 1. The whole copy is dropped,
    // not just the column that is off the bitmap.
    surface.StretchBlt(0, 0, 10, 10, memory, 1, 0, 2, 2);  // source reaches off the bitmap
    memory.release();
    surface.StretchBlt(0, 0, 10, 10, memory, 0, 0, 2, 2);
    EXPECT_EQ(count(kRed), 0);
    EXPECT_EQ(source.pixel(0, 0), qRgb(255, 0, 0));  // the bitmap stays its owner's, unchanged
}

TEST_F(SurfaceTest, GetPixelReadsExactlyAndAnswersInvalidOffTheImage) {
    image.setPixel(3, 4, qRgb(192, 192, 192));
    image.setPixel(5, 6, qRgb(1, 2, 3));
    const Surface surface(image);
    EXPECT_EQ(surface.GetPixel(3, 4), 0xC0C0C0u);
    EXPECT_EQ(surface.GetPixel(5, 6), RGB(1, 2, 3));
    // Column 60 and row 60 are one past the last pixel. Reads beyond either edge answer with the
    // invalid colour.
    EXPECT_EQ(surface.GetPixel(-1, 4), platform::kInvalidColour);
    EXPECT_EQ(surface.GetPixel(60, 4), platform::kInvalidColour);
    EXPECT_EQ(surface.GetPixel(3, 60), platform::kInvalidColour);
}

TEST_F(SurfaceTest, SelectionHandsBackThePreviousObjectAndGuardsRelease) {
    Surface surface(image);
    Pen first(5, kBlack);
    Pen second(4, kRed);
    Brush brush(kGrey);
    // The first selection hands back the surface's own pen, 1 pixel wide. It is kept so that it
    // can be put back below, which is what frees the test's pen for deletion.
    Pen* own = surface.SelectObject(&first);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->width(), 1);
    EXPECT_EQ(surface.SelectObject(&second), &first);
    EXPECT_TRUE(first.DeleteObject());    // no longer selected
    // Deletion goes by selection: the first pen was displaced by the second and can go, while the
    // second is still in use and stays whole after the refusal.
    EXPECT_FALSE(second.DeleteObject());  // still selected: refused
    EXPECT_FALSE(second.isDeleted());
    // The refusal leaves the selection as it was: the next call still hands back the second pen as
    // the previous one.
    EXPECT_EQ(surface.SelectObject(&first), nullptr);  // a released pen is refused
    EXPECT_EQ(surface.SelectObject(own), &second);
    EXPECT_TRUE(second.DeleteObject());

    // The brush is selected separately from the pen and follows the same rules; the surface's own
    // brush is white.
    Brush* ownBrush = surface.SelectObject(&brush);
    ASSERT_NE(ownBrush, nullptr);
    EXPECT_EQ(ownBrush->colour(), RGB(255, 255, 255));
    EXPECT_FALSE(brush.DeleteObject());
    EXPECT_EQ(surface.SelectObject(ownBrush), &brush);
    EXPECT_TRUE(brush.DeleteObject());
}

TEST_F(SurfaceTest, AnObjectLivesInOneSurfaceAtATime) {
    Surface one(image);
    Surface other(image);
    Pen pen(5, kBlack);
    EXPECT_NE(one.SelectObject(&pen), nullptr);
    // The null answer means the selection was refused, because the pen is still held by the first
    // surface. Code that draws through two surfaces needs a pen for each, or must deselect it from
    // one before selecting it into the other.
    EXPECT_EQ(other.SelectObject(&pen), nullptr);
}

TEST_F(SurfaceTest, ReleasingTheSurfaceFreesItsSelectedObjects) {
    Pen pen(5, kBlack);
    Brush brush(kGrey);
    {
        Surface surface(image);
        surface.SelectObject(&pen);
        surface.SelectObject(&brush);
        // Releasing ends the drawing before the surface object itself goes: the stroke below has
        // to leave no trace and reading a pixel answers invalid.
        surface.release();
        surface.MoveTo(5, 5);
        surface.LineTo(5, 5);  // nothing is drawn through a released surface
        EXPECT_EQ(surface.GetPixel(0, 0), platform::kInvalidColour);
    }
    EXPECT_FALSE(pen.isSelected());
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_TRUE(brush.DeleteObject());
    EXPECT_EQ(count(kBlack), 0);
}

TEST_F(SurfaceTest, APenGoneWhileSelectedLeavesTheSurfaceItsOwnPen) {
    Surface surface(image);
    {
        // The pen is destroyed at the end of this block while still selected, so the surface must
        // not go on using it.
        Pen pen(5, kRed);
        surface.SelectObject(&pen);
    }
    surface.MoveTo(10, 10);
    surface.LineTo(20, 10);
    EXPECT_EQ(count(kRed), 0);
    // The stroke from 10 to 20 draws columns 10..19, ten pixels, since a 1-pixel stroke leaves out
    // its end.
    EXPECT_EQ(count(kBlack), 10);  // the surface's own 1-pixel black pen
}

TEST_F(SurfaceTest, TwoSurfacesDrawOnOneImageAtOnceEachWithItsOwnClip) {
    Surface clipped(image);
    const EllipticRegion disc(20, 20, 40, 40);
    clipped.SelectClipRgn(&disc);
    Pen grey(10, kGrey);
    Brush greyBrush(kGrey);
    clipped.SelectObject(&grey);
    clipped.SelectObject(&greyBrush);
    // The rectangle would cover the whole image, but the disc keeps the grey inside the box from
    // 20 to 40.
    clipped.Rectangle(0, 0, 60, 60);
    {
        Surface plain(image);
        Pen black(5, kBlack);
        plain.SelectObject(&black);
        // The 5-pixel band covers rows 28..32. That is why (30, 25), above it, still shows the
        // first surface's grey while (30, 30) has turned black.
        plain.MoveTo(5, 30);
        plain.LineTo(55, 30);
        // The cast chooses between the pen and the brush overload; a bare nullptr would fit both.
        plain.SelectObject(static_cast<Pen*>(nullptr));
    }
    // The first surface draws again after the second is gone, and its own clip still has to hold.
    clipped.MoveTo(0, 0);
    clipped.LineTo(0, 0);  // outside the disc: clipped away
    EXPECT_EQ(at(30, 25), kGrey);
    EXPECT_EQ(at(5, 30), kBlack);   // the unclipped surface reaches outside the disc
    EXPECT_EQ(at(30, 30), kBlack);  // and draws over the other's grey
    EXPECT_EQ(at(0, 0), kUntouched);
    EXPECT_EQ(at(10, 10), kUntouched);
}

// ---------------------------------------------------------------------------
// The direct path against QPainter: every operation drawn both ways, on the
// same image, must leave the same pixels. Qt's rasterization is the
// reference; the direct path copies its stroke shapes and clips to runs of
// the same region, so any pixel of difference is a fault of ours.

// Where two 32-bit drawings differ, alpha byte included: the number of
// pixels and the first of them.
std::string difference(const QImage& direct, const QImage& painted) {
    // The scan lines below are read as 32-bit pixels, so images that differ in size or format, or
    // have another depth, are turned away first. The text returned is not empty, so the caller
    // sees a failure rather than a match.
    if (direct.size() != painted.size() || direct.format() != painted.format() ||
        direct.depth() != 32) {
        return "sizes or formats differ";
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < direct.height(); ++y) {
        const auto* one = reinterpret_cast<const QRgb*>(direct.constScanLine(y));
        const auto* other = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
        for (int x = 0; x < direct.width(); ++x) {
            // The count goes up just for pixels that differ, as && skips the second half
            // otherwise, and the old value 0 marks the first of them, whose place and values are
            // kept for the message.
            if (one[x] != other[x] && count++ == 0) {
                first = std::to_string(x) + ", " + std::to_string(y) + ": direct " +
                        std::to_string(one[x]) + ", painter " + std::to_string(other[x]);
            }
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels, first at " + first;
}

// One operation on a surface, the same whichever path the surface takes.
using Operation = std::function<void(Surface&)>;

// Draws `operation` on two copies of `background`, through each path, with
// `clip` selected if given, and returns where they differ ("" if nowhere).
std::string compareOnce(const QImage& background, const EllipticRegion* clip,
                        const Operation& operation) {
    // Deep copies, so the two drawings start from the same pixels and share none. The caller's
    // background stays unchanged and can serve further comparisons.
    QImage direct = background.copy();
    QImage painted = background.copy();
    {
        // Each surface lives in its own block, so it is gone before the images are compared. A
        // null clip means no clip beyond the image's edges.
        Surface surface(direct);
        surface.SelectClipRgn(clip);
        operation(surface);
    }
    {
        Surface surface(painted, Surface::Path::Painter);
        surface.SelectClipRgn(clip);
        // The operation runs a second time here and must do exactly what it did the first time.
        // Random values therefore have to be drawn before it is built, not inside it.
        operation(surface);
    }
    return difference(direct, painted);
}

// A background in many colours, so a pixel that is written shows whatever
// colour it gets, and one that is not keeps its own.
QImage background(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The channels wrap at 256 and step at different rates: pixel (40, 60) gets 280 - 256
            // = 24, 300 - 256 = 44 and 300 - 256 = 44. Neighbouring columns differ by 7 in red and
            // neighbouring rows by 5 in green, up to the wrap.
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
        }
    }
    return image;
}

class DirectPathTest : public ::testing::Test {
protected:
    // Both ends are included, and low must not exceed high. Each call advances the shared
    // generator, so adding, dropping or moving one changes the values of the cases that come after
    // it.
    int between(int low, int high) { return std::uniform_int_distribution(low, high)(random); }
    COLORREF colour() { return RGB(between(0, 255), between(0, 255), between(0, 255)); }

    // The fixed seed makes a failing round repeatable, and as GoogleTest builds a new fixture for
    // each test, one test's draws do not shift another's. The standard leaves the distribution's
    // method open, so another standard library may give other cases.
    std::mt19937 random{20240611};
    // Sizes of the view's client image and one small image; the kept stroke
    // shapes serve each of them.
    const std::vector<QSize> sizes = {{401, 351}, {403, 353}, {680, 480}, {60, 60}};
};

TEST_F(DirectPathTest, TheScopesOwnStrokesFillsAndClipMatchThePainter) {
    // The drawings the program makes, on every client image size, each
    // through the scope clip and without it.
    const EllipticRegion scope(75, 15, 325, 265);
    struct Case {
        const char* name;
        Operation operation;
    } const cases[] = {
        {"grey field through a 10-pixel pen",
         [](Surface& surface) {
             Pen pen(10, RGB(192, 192, 192));
             Brush brush(RGB(192, 192, 192));
             surface.SelectObject(&pen);
             surface.SelectObject(&brush);
             // Pen and brush have the same colour, so border and filling come out as one shape.
             // The second box has the same sides but reaches farther up and down, so it is drawn
             // over the first.
             surface.Rectangle(75, 15, 325, 265);
             surface.Rectangle(75, 0, 325, 285);
             surface.SelectObject(static_cast<Pen*>(nullptr));
         }},
        {"field outline in its own colour",
         [](Surface& surface) {
             // With a border colour unlike the filling, the seam between the two becomes visible.
             // The second filling also covers parts of the first border.
             Pen pen(10, RGB(10, 20, 30));
             Brush brush(RGB(192, 192, 192));
             surface.SelectObject(&pen);
             surface.SelectObject(&brush);
             surface.Rectangle(75, 15, 325, 265);
             surface.Rectangle(75, 0, 325, 285);
         }},
        {"posts, rim, dots, hairlines and frame",
         [](Surface& surface) {
             Pen post(5, RGB(0, 0, 0));
             surface.SelectObject(&post);
             // Four posts from the edge of the scope's box towards its centre (200, 140), each
             // stopping 50 pixels short of it: 150 and 250 across, 90 and 190 down.
             for (const auto& [x1, y1, x2, y2] :
                  std::vector<std::array<int, 4>>{{75, 140, 150, 140},
                                                  {325, 140, 250, 140},
                                                  {200, 15, 200, 90},
                                                  {200, 265, 200, 190}}) {
                 surface.MoveTo(x1, y1);
                 surface.LineTo(x2, y2);
             }
             surface.Arc(75, 15, 325, 265, 325, 265, 325, 265);
             // Nine dots on each axis, from -40 to 40 in steps of 10. The one at offset 0 is drawn
             // twice, on the same pixels.
             for (int offset = -40; offset <= 40; offset += 10) {
                 surface.MoveTo(200 + offset, 140);
                 surface.LineTo(200 + offset, 140);
                 surface.MoveTo(200, 140 + offset);
                 surface.LineTo(200, 140 + offset);
             }
             Pen hairline(1, RGB(0, 0, 0));
             surface.SelectObject(&hairline);
             surface.MoveTo(150, 140);
             surface.LineTo(250, 140);
             surface.MoveTo(200, 90);
             surface.LineTo(200, 190);
             // On the 401 x 351 image row 350 and column 400 are the last ones, so half of the
             // 5-pixel band falls off the image. On the larger images the frame lies farther
             // inside, and on the 60 x 60 one it is wholly outside.
             Pen frame(5, RGB(0, 100, 50));
             surface.SelectObject(&frame);
             surface.MoveTo(0, 350);
             surface.LineTo(400, 350);
             surface.LineTo(400, 0);
         }},
        {"marks of four pixels",
         [](Surface& surface) {
             Pen mark(4, RGB(255, 0, 0));
             surface.SelectObject(&mark);
             // The remainder scatters the dots' heights between 80 and 188: x = 70 gives 80, x =
             // 83 gives 140 + 6 * 18 - 60 = 188. Some land inside the scope's disc and some on or
             // beyond its rim.
             for (int x = 70; x <= 330; x += 13) {
                 surface.MoveTo(x, 140 + (x % 7) * 18 - 60);
                 surface.LineTo(x, 140 + (x % 7) * 18 - 60);
             }
         }},
    };
    for (const QSize& size : sizes) {
        // One background per size is enough, because the comparison draws on copies of it.
        const QImage start = background(size);
        for (const Case& c : cases) {
            for (const EllipticRegion* clip :
                 {static_cast<const EllipticRegion*>(nullptr), &scope}) {
                SCOPED_TRACE(testing::Message() << c.name << " on " << size.width() << " x "
                                                << size.height() << (clip ? ", clipped" : ""));
                // Success is an empty text, so a failure prints how many pixels differ and where
                // the first one is.
                EXPECT_EQ(compareOnce(start, clip, c.operation), "");
            }
        }
    }
}

TEST_F(DirectPathTest, RandomStrokesRectanglesAndArcsMatchThePainter) {
    for (int round = 0; round < 600; ++round) {
        const QSize size = sizes[static_cast<std::size_t>(round) % sizes.size()];
        const QImage start = background(size);
        // A clip somewhere about the image, now and then thin or off it.
        const int clipLeft = between(-40, size.width());
        const int clipTop = between(-40, size.height());
        const EllipticRegion clip(clipLeft, clipTop, clipLeft + between(1, 300),
                                  clipTop + between(1, 300));
        // Two rounds in three are clipped. The clip's numbers are drawn in the unclipped rounds as
        // well, so this choice does not shift the values that follow.
        const bool clipped = round % 3 != 0;
        const int width = between(1, 12);
        // When the brush takes the pen's colour, the comma expression below still draws a colour
        // and throws it away, so both choices make the same number of draws.
        const COLORREF penColour = colour();
        // Now and then the brush is the pen's colour, as in the scope's
        // fields, which are filled and bordered as one shape.
        const COLORREF brushColour = round % 4 == 1 ? (colour(), penColour) : colour();
        const int kind = between(0, 3);
        const int x1 = between(-30, size.width() + 30);
        const int y1 = between(-30, size.height() + 30);
        // In every fifth round the second point equals the first, which makes a dot of a stroke
        // and an empty box of a rectangle or an arc. Otherwise the second point may lie left of or
        // above the first, so boxes given the wrong way round are compared too.
        const int x2 = round % 5 == 0 ? x1 : between(-30, size.width() + 30);
        const int y2 = round % 5 == 0 ? y1 : between(-30, size.height() + 30);
        const int sx = between(-50, size.width() + 50);
        const int sy = between(-50, size.height() + 50);
        // In every fourth round the two rays are the same, which asks for the whole outline;
        // otherwise the arc is usually a part of it.
        const int ex = round % 4 == 0 ? sx : between(-50, size.width() + 50);
        const int ey = round % 4 == 0 ? sy : between(-50, size.height() + 50);
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ": kind " << kind << ", pen " << width << ", (" << x1
                     << ", " << y1 << ") (" << x2 << ", " << y2 << "), rays (" << sx << ", " << sy
                     << ") (" << ex << ", " << ey << ") on " << size.width() << " x "
                     << size.height() << (clipped ? ", clipped" : ""));
        // The pen and brush are made inside the operation, since it runs once for each path and
        // each run has a surface of its own. The numbers are captured from outside, so both runs
        // draw the same thing.
        const Operation operation = [&](Surface& surface) {
            Pen pen(width, penColour);
            Brush brush(brushColour);
            surface.SelectObject(&pen);
            surface.SelectObject(&brush);
            switch (kind) {
            case 0:
                surface.MoveTo(x1, y1);
                surface.LineTo(x2, y2);
                break;
            case 1: surface.Rectangle(x1, y1, x2, y2); break;
            case 2: surface.Arc(x1, y1, x2, y2, sx, sy, ex, ey); break;
            default:
                // A polyline: the second stroke starts where the first ended.
                surface.MoveTo(x1, y1);
                surface.LineTo(x2, y2);
                surface.LineTo(sx, sy);
                break;
            }
            surface.SelectObject(static_cast<Pen*>(nullptr));
        };
        // Stops at the first round that differs; the trace above carries the numbers needed to
        // draw that case alone.
        ASSERT_EQ(compareOnce(start, clipped ? &clip : nullptr, operation), "");
    }
}

TEST_F(DirectPathTest, TheSameStrokeOnImagesOfEverySizeMatchesThePainter) {
    // A stroke crossing the edge of the smaller images: its kept shape must
    // not carry one image's edge onto another.
    const Operation operation = [](Surface& surface) {
        Pen pen(7, RGB(0, 0, 0));
        surface.SelectObject(&pen);
        // Starts left of the image and ends beyond the right edge of the smaller images, so each
        // size cuts the same stroke at a different place.
        surface.MoveTo(-20, 30);
        surface.LineTo(500, 400);
        surface.Arc(30, 30, 470, 420, 0, 0, 0, 0);
        Brush brush(RGB(1, 2, 3));
        surface.SelectObject(&brush);
        surface.Rectangle(40, 20, 450, 390);
    };
    // The second pass begins with the smallest image right after larger ones, so a stroke shape is
    // reused from small to large and from large to small. 401 x 351 also comes twice within a
    // pass, with other sizes between.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QSize& size :
             {QSize(60, 60), QSize(401, 351), QSize(460, 410), QSize(680, 480), QSize(401, 351)}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
            EXPECT_EQ(compareOnce(background(size), nullptr, operation), "");
        }
    }
}

TEST_F(DirectPathTest, RandomStretchedCopiesMatchThePainter) {
    // Each source pixel in a colour of its own, part of them with alpha the
    // copy must drop.
    QImage source(63, 153, QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // At most 62 * 4 = 248 in red and 152 in green, so neither wraps and the two together
            // name the source pixel. A third of the pixels get the alpha 0x80; the direct path has
            // to treat it as the painter path does, for the comparison includes the alpha byte.
            source.setPixel(x, y, qRgba(x * 4, y, (x * y) & 0xFF, (x + y) % 3 == 0 ? 0x80 : 0xFF));
        }
    }
    QImage palette(7, 5, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(40, 60, 20)});
    for (int y = 0; y < palette.height(); ++y) {
        for (int x = 0; x < palette.width(); ++x) {
            // The remainder keeps the index to 0, 1 or 2, the three places the colour table has.
            palette.setPixel(x, y, static_cast<uint>((x + y) % 3));
        }
    }
    for (int round = 0; round < 400; ++round) {
        const QSize size = sizes[static_cast<std::size_t>(round) % sizes.size()];
        const QImage& picture = round % 7 == 0 ? palette : source;
        const int sourceX = between(0, picture.width() - 1);
        const int sourceY = between(0, picture.height() - 1);
        // The size is limited by what is left after the corner: from column 60 of 63, at most 3. A
        // source rectangle reaching off the bitmap copies nothing, and then both paths would agree
        // without having drawn.
        const int sourceWidth = between(1, picture.width() - sourceX);
        const int sourceHeight = between(1, picture.height() - sourceY);
        // Now and then a destination too large to be kept scaled.
        const bool huge = round % 10 == 0;
        const int width = huge ? between(1500, 3000) : between(1, 500);
        const int height = huge ? between(800, 2000) : between(1, 500);
        // Anywhere from just off the left edge to just off the right one, so many destinations are
        // cut by the image's edge. At the two extremes no column lands on the image.
        const int x = between(-width, size.width());
        const int y = between(-height, size.height());
        const int clipLeft = between(-40, size.width());
        const int clipTop = between(-40, size.height());
        const EllipticRegion clip(clipLeft, clipTop, clipLeft + between(1, 400),
                                  clipTop + between(1, 400));
        const bool clipped = round % 2 == 0;
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ": source " << sourceX << ", " << sourceY << " "
                     << sourceWidth << " x " << sourceHeight << " onto " << x << ", " << y << " "
                     << width << " x " << height << (clipped ? ", clipped" : ""));
        // Made once and read by both paths, so a difference cannot come from the source.
        const MemorySurface memory(picture);
        ASSERT_EQ(compareOnce(background(size), clipped ? &clip : nullptr,
                              [&](Surface& surface) {
                                  surface.StretchBlt(x, y, width, height, memory, sourceX, sourceY,
                                                     sourceWidth, sourceHeight);
                              }),
                  "");
    }
}

TEST_F(DirectPathTest, TheClipAnswersAsTheRegionDoes) {
    for (int round = 0; round < 50; ++round) {
        const int left = between(-20, 50);
        const int top = between(-20, 50);
        // Width and height may be 0. Such an empty region is still a clip and has to hide the
        // whole image, unlike a null one, which lifts the clip.
        const EllipticRegion region(left, top, left + between(0, 60), top + between(0, 60));
        const QRegion pixels = region.toQRegion();
        // The image is left unfilled, because visibility alone is asked here and no pixel is read.
        QImage image(60, 60, QImage::Format_RGB32);
        Surface surface(image);
        surface.SelectClipRgn(&region);
        // Goes five pixels past each edge of the image, where the region may still hold a point
        // but the answer has to be no.
        for (int y = -5; y < 65; ++y) {
            for (int x = -5; x < 65; ++x) {
                const bool expected = image.rect().contains(x, y) && pixels.contains(QPoint(x, y));
                ASSERT_EQ(surface.PtVisible(x, y), expected) << x << ", " << y;
            }
        }
    }
}

TEST_F(DirectPathTest, ImagesOfOtherFormatsGetThePaintersPixels) {
    // A 24-bit image is drawn through the painter; the same drawing on a
    // 32-bit image, directly, shows the same colours.
    const EllipticRegion scope(20, 20, 200, 160);
    const Operation operation = [](Surface& surface) {
        Pen pen(5, RGB(0, 0, 0));
        Brush brush(RGB(192, 192, 192));
        surface.SelectObject(&pen);
        surface.SelectObject(&brush);
        surface.Rectangle(10, 10, 210, 170);
        surface.Arc(20, 20, 200, 160, 0, 0, 0, 0);
        surface.MoveTo(30, 90);
        surface.LineTo(190, 90);
        surface.MoveTo(110, 90);
        surface.LineTo(110, 90);
    };
    QImage direct = background(QSize(220, 180));
    // The same colours in 24 bits, so the pixels left bare by the drawing agree as well.
    QImage other = background(QSize(220, 180), QImage::Format_RGB888);
    // The helper that compares both paths does not fit here, as it draws on two copies of one
    // image. These targets differ in format, and each surface is left to take its usual path.
    for (QImage* target : {&direct, &other}) {
        Surface surface(*target);
        surface.SelectClipRgn(&scope);
        operation(surface);
    }
    // Converted back first, since the comparison accepts 32-bit images of one format and would
    // otherwise report the formats instead of the pixels.
    EXPECT_EQ(difference(direct, other.convertToFormat(QImage::Format_RGB32)), "");
}

}  // namespace
