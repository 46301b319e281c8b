#pragma once
// Bitmaps and icons by resource number, from the pictures embedded in the
// program (res/).

#include <QIcon>
#include <QImage>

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

}  // namespace platform
