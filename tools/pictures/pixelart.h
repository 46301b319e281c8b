#pragma once
// Small drawing steps for the toolbar buttons and icons, straight onto a
// palette picture: exact pixels, no blending.

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/pictures/indexedimage.h"

namespace pictures {

void fillRect(IndexedImage& image, int left, int top, int right, int bottom, std::uint8_t colour);
// Pixels whose centre lies within `radius` of (cx, cy).
void fillCircle(IndexedImage& image, double cx, double cy, double radius, std::uint8_t colour);
// A one-pixel line from (x0, y0) to (x1, y1), both ends included.
void line(IndexedImage& image, int x0, int y0, int x1, int y1, std::uint8_t colour);

// Rows of a small pixel drawing placed with its top left at (left, top):
// each character picks a colour through `key` ("k0 Y11 ..." pairs of a
// character and a palette index, space separated); '.' leaves the pixel.
void stamp(IndexedImage& image, int left, int top, const std::vector<std::string_view>& rows,
           std::string_view key);

// Text in a 3 x 5 pixel font (digits, "EFIMR" and 'm'), one pixel between
// letters; returns the x after the last letter.
int text(IndexedImage& image, int left, int top, std::string_view text, std::uint8_t colour);

}  // namespace pictures
