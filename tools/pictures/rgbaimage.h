#pragma once
// A true-colour picture with alpha: four bytes a pixel (red, green, blue,
// alpha; straight, not premultiplied), rows from the top down. The theme
// icons are drawn as these.

#include <cstdint>
#include <vector>

namespace pictures {

struct RgbaImage {
    RgbaImage() = default;
    RgbaImage(int width, int height)
        : width(width), height(height), pixels(static_cast<std::size_t>(width * height * 4), 0) {}

    // The first of the pixel's four bytes.
    std::uint8_t* at(int x, int y) {
        return &pixels[static_cast<std::size_t>((y * width + x) * 4)];
    }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[static_cast<std::size_t>((y * width + x) * 4)];
    }

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace pictures
