// A drawing kept as its own pixels and laid again, checked against the same
// drawing drawn anew, pixel for pixel, over a background in many colours.
#include "platform/drawing/pixellayer.h"

#include "platform/drawing/surface.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::Brush;
using platform::EllipticRegion;
using platform::Pen;
using platform::PixelLayer;
using platform::RGB;
using platform::Surface;

QImage background(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
        }
    }
    return image;
}

// Strokes, dots, an arc, a clipped fill and a stroke drawn over another in
// another colour: the last colour a pixel gets is the one laid.
void drawing(QImage& image) {
    Surface surface(image);
    Pen wide(7, RGB(0, 0, 0));
    Pen thin(1, RGB(255, 0, 0));
    Pen green(5, RGB(0, 100, 50));
    Brush brush(RGB(1, 2, 3));
    surface.SelectObject(&wide);
    surface.MoveTo(10, 10);
    surface.LineTo(90, 70);
    surface.MoveTo(40, 40);
    surface.LineTo(40, 40);
    surface.Arc(5, 5, 95, 75, 95, 75, 95, 75);
    surface.SelectObject(&thin);
    surface.MoveTo(0, 40);
    surface.LineTo(100, 40);
    surface.SelectObject(&green);
    surface.MoveTo(0, 79);
    surface.LineTo(99, 79);
    surface.LineTo(99, 0);
    const EllipticRegion clip(30, 20, 70, 60);
    surface.SelectClipRgn(&clip);
    surface.SelectObject(&brush);
    surface.Rectangle(0, 0, 100, 80);
    surface.SelectClipRgn(nullptr);
    surface.SelectObject(static_cast<Pen*>(nullptr));
}

TEST(PixelLayerTest, LaidItIsTheDrawingDrawnAnewOnImagesOfEverySize) {
    PixelLayer layer(QSize(102, 82), drawing);
    for (const QSize size : {QSize(102, 82), QSize(160, 120), QSize(101, 81), QSize(64, 50),
                             QSize(1, 1), QSize(102, 30)}) {
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << " x " << size.height() << ", format " << format);
            QImage anew = background(size, format);
            drawing(anew);
            // Twice: a second lay on the same size uses what the first placed.
            for (int pass = 0; pass < 2; ++pass) {
                QImage laid = background(size, format);
                ASSERT_TRUE(layer.layOnto(laid));
                ASSERT_EQ(laid, anew) << "pass " << pass;
            }
        }
    }
}

TEST(PixelLayerTest, ItKeepsExactlyThePixelsTheDrawingSet) {
    PixelLayer layer(QSize(102, 82), drawing);
    QImage drawn(102, 82, QImage::Format_ARGB32);
    drawn.fill(0u);
    drawing(drawn);
    std::size_t set = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            set += qAlpha(drawn.pixel(x, y)) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(set, 1000u);
    EXPECT_EQ(layer.pixelCount(), set);
    EXPECT_EQ(layer.size(), QSize(102, 82));
}

TEST(PixelLayerTest, AnImageOfAnotherFormatIsRefusedAndLeftAlone) {
    PixelLayer layer(QSize(102, 82), drawing);
    QImage other = background(QSize(102, 82), QImage::Format_RGB888);
    const QImage before = other;
    EXPECT_FALSE(layer.layOnto(other));
    EXPECT_EQ(other, before);
    QImage empty;
    EXPECT_TRUE(layer.layOnto(empty));
}

}  // namespace
