#pragma once
// Bitmaps and icons by resource number, from the pictures embedded in the
// program (res/).

#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace platform {

// The bitmap of a resource number: 128 (the toolbar strip), 132, 144, 145,
// 147. Decoded once from the embedded file on first use and kept for the
// run; always QImage::Format_RGB32, so a copy of it carries the exact colours
// of its palette (the ground reads back as exactly RGB(192, 192, 192)).
// An unknown number gives a null image.
const QImage& bitmap(int id);

// The icon of a resource number, 128 (IDR_MAINFRAME) or 129 (IDR_SHOTTYPE),
// holding its 32 x 32 and 16 x 16 images; a null icon for any other number.
// Needs the QGuiApplication.
QIcon icon(int id);

// An image file that gives an icon one more size.
struct IconFile {
    QString path;
    QSize size;
};

// `base` with more sizes from image files, each file decoded only when a
// pixmap it serves best is first asked for: the platforms that show no
// window icons (Wayland, offscreen) never ask for the large sizes, and
// decoding every one of them would hold up the start-up. Sizes `base`
// has already keep its images.
QIcon iconWithFiles(const QIcon& base, const QList<IconFile>& files);

}  // namespace platform
