/*
 * Builds a picture filled with one palette index and overwrites single pixels.
 */
#include "tools/pictures/indexedimage.h"

namespace pictures {

IndexedImage::IndexedImage(int width, int height, std::vector<Rgb> palette, std::uint8_t fill)
    : width(width),
      height(height),
      palette(std::move(palette)),
      pixels(static_cast<std::size_t>(width * height), fill) {}

void IndexedImage::set(int x, int y, std::uint8_t index) {
    // Rows lie end to end: at width 32, (5, 2) is element 69.
    if (contains(x, y)) pixels[static_cast<std::size_t>(y * width + x)] = index;
}

}  // namespace pictures
