#pragma once
// Pictures made for the drawing tests, on the field grey ground like the real
// ones, each corner in a colour of its own so that where a copy landed shows,
// and the view's client image filled with a colour no drawing uses.

#include "platform/drawing/gdiobjects.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quelvartest {

inline constexpr platform::COLORREF kUntouched = platform::RGB(255, 0, 255);
inline constexpr platform::COLORREF kGrey = platform::RGB(192, 192, 192);
inline constexpr platform::COLORREF kFigure = platform::RGB(40, 60, 20);
inline constexpr platform::COLORREF kFigureGrey = platform::RGB(128, 128, 128);

// 63 x 153: a figure over columns 20 to 40 and rows 5 to 147 (so the anchor
// pixel (29, 72) is on it), its left half kFigure, its right half the
// picture grey RGB(128, 128, 128); the four corners coloured.
inline QImage madeTarget() {
    QImage picture(63, 153, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    for (int y = 5; y <= 147; ++y) {
        for (int x = 20; x <= 40; ++x) {
            picture.setPixel(x, y, x <= 30 ? qRgb(40, 60, 20) : qRgb(128, 128, 128));
        }
    }
    picture.setPixel(0, 0, qRgb(250, 0, 0));
    picture.setPixel(62, 0, qRgb(0, 250, 0));
    picture.setPixel(0, 152, qRgb(0, 0, 250));
    picture.setPixel(62, 152, qRgb(250, 250, 0));
    return picture;
}

// 63 x 63: red and white rings about a grey centre (31, 31), corners coloured.
inline QImage madeBullseye() {
    QImage picture(63, 63, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    for (int y = 0; y < 63; ++y) {
        for (int x = 0; x < 63; ++x) {
            const int d2 = (x - 31) * (x - 31) + (y - 31) * (y - 31);
            if (d2 <= 30 * 30 && d2 > 6 * 6) {
                picture.setPixel(x, y, (d2 / 64) % 2 == 0 ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
            }
        }
    }
    picture.setPixel(0, 0, qRgb(250, 0, 0));
    picture.setPixel(62, 0, qRgb(0, 250, 0));
    picture.setPixel(0, 62, qRgb(0, 0, 250));
    picture.setPixel(62, 62, qRgb(250, 250, 0));
    return picture;
}

// The view's client image, 401 x 351, all kUntouched.
inline QImage untouchedClient() {
    QImage client(401, 351, QImage::Format_RGB32);
    client.fill(platform::toQColor(kUntouched));
    return client;
}

inline platform::COLORREF at(const QImage& image, int x, int y) {
    return platform::fromQRgb(image.pixel(x, y));
}

// The pixel a nearest-neighbour copy of `picture` onto the destination
// (left, top, width, height) puts at (x, y): the one under its centre.
inline platform::COLORREF sample(const QImage& picture, int left, int top, int width, int height,
                                 int x, int y) {
    const int sx = static_cast<int>((2LL * (x - left) + 1) * picture.width() / (2LL * width));
    const int sy = static_cast<int>((2LL * (y - top) + 1) * picture.height() / (2LL * height));
    return platform::fromQRgb(picture.pixel(sx, sy));
}

// With QUELVAR_LOOK_DIR set, writes `image` there as `name`.png, so the
// drawings can be looked at as a user sees them; otherwise does nothing.
inline void saveToLook(const QImage& image, const QString& name) {
    const QByteArray folder = qgetenv("QUELVAR_LOOK_DIR");
    if (!folder.isEmpty()) {
        image.save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
    }
}

}  // namespace quelvartest
