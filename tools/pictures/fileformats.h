#pragma once
// The file formats the generator writes, each by hand: uncompressed
// bottom-up BMP at 4 or 8 bits per pixel, ICO with 16-colour images and
// their transparency masks, and PNG: compressed for the theme icons, stored
// for the enlarged previews.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictures/indexedimage.h"
#include "tools/pictures/rgbaimage.h"

namespace pictures {

using Bytes = std::vector<std::uint8_t>;

// A BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER (BI_RGB, no compression),
// the whole colour table of 2^bitsPerPixel entries, then the rows from the
// bottom up, each padded to four bytes. bitsPerPixel is 4 or 8; the image's
// palette must not have more entries than that depth holds (missing entries
// are written black).
Bytes encodeBmp(const IndexedImage& image, int bitsPerPixel);

// One image of an icon: 16 colours; a pixel whose mask entry is true is
// transparent (drawn as palette index 0 under a set AND mask bit).
struct IconImage {
    IndexedImage image;
    std::vector<bool> transparent;  // width * height, rows from the top
};
// An ICO file holding the images in the order given (each 4 bits per pixel).
Bytes encodeIco(const std::vector<IconImage>& images);

// A PNG file of 8-bit RGB pixels, rows from the top, three bytes a pixel,
// stored uncompressed.
Bytes encodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
// A PNG file of 8-bit RGBA pixels (colour type 6), its rows filtered and
// deflated.
Bytes encodePng(const RgbaImage& image);

// A plain PBM file (P1): the magic, one comment line, the size, then one
// line of '0' and '1' a row from the top ('1' where the mask is set), each
// row of at most 70 characters.
Bytes encodePbm(int width, int height, const std::vector<bool>& mask, const std::string& comment);

// The icon image in true colour: its palette colours at full alpha, its
// transparent pixels (0, 0, 0, 0).
RgbaImage toRgba(const IconImage& icon);

// RGB pixels of the image enlarged `scale` times (each picture pixel a
// square). Transparent pixels, if a mask is given, show as a light
// checkerboard of picture pixels.
std::vector<std::uint8_t> enlarge(const IndexedImage& image, int scale,
                                  const std::vector<bool>* transparent = nullptr);

}  // namespace pictures
