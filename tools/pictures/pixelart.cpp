/*
 * Draws simple shapes, small character drawings and tiny text into a palette picture, pixel by
 * pixel through its set method. The functions don't depend on each other and leave alone the
 * pixels they don't set, so a drawing is built up by calling them from the back to the front.
 */
#include "tools/pictures/pixelart.h"

#include <charconv>
#include <cstdlib>
#include <map>

namespace pictures {

// Right and bottom are included: 2 to 4 fills three columns, and an end before its start fills
// nothing.
void fillRect(IndexedImage& image, int left, int top, int right, int bottom, std::uint8_t colour) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) image.set(x, y, colour);
    }
}

void fillCircle(IndexedImage& image, double cx, double cy, double radius, std::uint8_t colour) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Whole coordinates are pixel centres and the rim counts: radius 1 around (2, 2)
            // covers five pixels, radius 1.5 covers nine.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                image.set(x, y, colour);
        }
    }
}

void line(IndexedImage& image, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        image.set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the error from before the step, so one turn can move along x, y or both.
        // From (0, 0) to (3, 1) the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void stamp(IndexedImage& image, int left, int top, const std::vector<std::string_view>& rows,
           std::string_view key) {
    std::map<char, std::uint8_t> colours;
    for (std::size_t at = 0; at < key.size();) {
        const std::size_t end = key.find(' ', at);
        const std::string_view pair =
            key.substr(at, end == std::string_view::npos ? end : end - at);
        // Doubled spaces give empty pieces, which are passed over. An index that can't be read
        // stays 0.
        if (pair.size() >= 2) {
            int index = 0;
            std::from_chars(pair.data() + 1, pair.data() + pair.size(), index);
            colours[pair[0]] = static_cast<std::uint8_t>(index);
        }
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            // '.' is not special here: it leaves the pixel because the key has no pair for it.
            const auto colour = colours.find(rows[y][x]);
            if (colour != colours.end()) {
                image.set(left + static_cast<int>(x), top + static_cast<int>(y), colour->second);
            }
        }
    }
}

int text(IndexedImage& image, int left, int top, std::string_view text, std::uint8_t colour) {
    // Each letter: five rows of three bits, the leftmost column the highest bit.
    static const std::map<char, std::vector<int>> font = {
        {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
        {'3', {7, 1, 3, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
        {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
        {'9', {7, 5, 7, 1, 7}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
        {'I', {7, 2, 2, 2, 7}}, {'M', {5, 7, 7, 5, 5}}, {'R', {6, 5, 6, 5, 5}},
        {'m', {0, 0, 6, 7, 5}},
    };
    int x = left;
    for (char letter : text) {
        if (letter == ' ') {
            x += 2;
            continue;
        }
        const auto glyph = font.find(letter);
        // An unknown letter is dropped and takes no width.
        if (glyph == font.end()) continue;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The second row of '1' is 6, binary 110, so its left and middle pixels are set.
                if (glyph->second[static_cast<std::size_t>(row)] & (4 >> column)) {
                    image.set(x + column, top + row, colour);
                }
            }
        }
        x += 4;
    }
    // The gap after the last letter is included: "10" drawn from 0 ends at column 6 and returns 8.
    return x;
}

}  // namespace pictures
