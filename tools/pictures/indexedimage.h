#pragma once
// A palette picture as the generator draws it: one palette index per pixel,
// rows from the top down (the file writers turn them bottom-up).

#include <cstdint>
#include <vector>

namespace pictures {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The field grey of the scope; every picture's ground is this colour, at this
// palette index.
inline constexpr Rgb kFieldGrey{192, 192, 192};
inline constexpr std::uint8_t kGround = 7;

struct IndexedImage {
    IndexedImage() = default;
    IndexedImage(int width, int height, std::vector<Rgb> palette, std::uint8_t fill);

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Outside the picture does nothing, so art may draw across its edges.
    void set(int x, int y, std::uint8_t index);

    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> pixels;
};

}  // namespace pictures
