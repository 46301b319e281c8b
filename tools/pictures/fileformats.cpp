/*
 * Turns pictures into complete files held in memory, byte by byte. The BMP and ICO encoders share
 * the header, colour table and row writers, which emit little-endian fields and bottom-up rows;
 * checkIndices runs before them because the row writer packs indices untested. Both PNG overloads
 * go through one routine that filters the rows, has them wrapped in a zlib stream and frames the
 * result in big-endian chunks with checksums. Sizes and offsets are computed ahead of the data
 * they describe, so a change of layout must change that arithmetic too. The remaining converters
 * produce pixels in the layouts the PNG encoders take.
 */
#include "tools/pictures/fileformats.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "tools/pictures/deflate.h"

namespace pictures {
namespace {

void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first, so the four bytes come out in little-endian order, as BMP and ICO need.
void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// PNG stores its lengths, sizes and checksums with the highest byte first, unlike the two writers
// above.
void put32BigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// Bytes of one row of `bits` bits a pixel, padded to a multiple of four.
std::uint32_t rowBytes(int width, int bits) {
    // Rounds up to whole 32-bit words: 63 pixels at 4 bits are 252 bits, (252 + 31) / 32 = 8
    // words, so 32 bytes.
    return static_cast<std::uint32_t>(((width * bits + 31) / 32) * 4);
}

// BITMAPINFOHEADER for an uncompressed picture.
void putInfoHeader(Bytes& out, int width, int height, int bits, std::uint32_t imageBytes,
                   std::uint32_t coloursUsed) {
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as running from the bottom up, which is the order putRows
    // writes.
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);  // planes
    put16(out, static_cast<std::uint32_t>(bits));
    put32(out, 0);  // BI_RGB
    put32(out, imageBytes);
    put32(out, 0);  // pixels per metre, x and y: unspecified
    put32(out, 0);
    put32(out, coloursUsed);
    put32(out, 0);  // all colours important
}

// The colour table as RGBQUADs (blue, green, red, reserved).
void putColourTable(Bytes& out, const std::vector<Rgb>& palette, std::size_t entries) {
    // The table must have its full length even for a short palette, because the pixel offset is
    // computed from the depth and not from the palette.
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgb colour = i < palette.size() ? palette[i] : Rgb{};
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
}

// The pixel rows from the bottom up, each padded.
void putRows(Bytes& out, const IndexedImage& image, int bits) {
    const std::uint32_t rowSize = rowBytes(image.width, bits);
    for (int y = image.height - 1; y >= 0; --y) {
        // Starting from zeros clears the padding and lets the 4-bit branch combine its halves with
        // OR.
        Bytes row(rowSize, 0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t index = image.at(x, y);
            if (bits == 8) {
                row[static_cast<std::size_t>(x)] = index;
            } else {
                const std::size_t at = static_cast<std::size_t>(x / 2);
                // The left pixel of a pair takes the high half: indices 3 and 10 become 0x3A. An
                // index above 15 would spill into its neighbour, which checkIndices rules out.
                row[at] |= static_cast<std::uint8_t>((x % 2 == 0) ? (index << 4) : index);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

// Guards the row writer and the colour table: the palette must fit the depth and every pixel must
// name an entry that exists.
void checkIndices(const IndexedImage& image, int bits) {
    const std::size_t entries = std::size_t{1} << bits;
    if (image.palette.size() > entries) throw std::invalid_argument("palette too large for depth");
    for (std::uint8_t index : image.pixels) {
        if (index >= image.palette.size()) throw std::invalid_argument("pixel outside the palette");
    }
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    // Built once, on the first call, then shared by later ones.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on the way in and out lets an earlier result be passed as crc to continue over
    // more data; the default 0 starts afresh.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putChunk(Bytes& out, const char type[4], const Bytes& data) {
    // The length counts the data alone, while the checksum at the end covers the type and the data
    // but not the length.
    put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32BigEndian(out, crc32(typed.data(), typed.size()));
}

// Picks the neighbour closest to left + up - upLeft. For left 10, up 20 and upLeft 12 the estimate
// is 18, the distances are 8, 2 and 6, and up wins. Ties must go to left, then up, because a
// decoder repeats the same choice.
int paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
              toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// The PNG image data of rows of `channels` bytes a pixel, each after its
// filter byte. Unfiltered rows when `filter` is false; otherwise each row
// after the filter (none, sub, up, average or Paeth) that leaves the smallest
// sum of its bytes read as signed, the usual guess at what deflates best.
Bytes filteredRows(int width, int height, int channels, const std::vector<std::uint8_t>& pixels,
                   bool filter) {
    const auto rowSize = static_cast<std::size_t>(width * channels);
    const Bytes zeros(rowSize, 0);
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(height) * (rowSize + 1));
    Bytes candidate(rowSize), best(rowSize);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * rowSize;
        // The row above the first one counts as zeros, as PNG decoders assume.
        const std::uint8_t* above =
            y > 0 ? pixels.data() + static_cast<std::size_t>(y - 1) * rowSize : zeros.data();
        if (!filter) {
            raw.push_back(0);
            raw.insert(raw.end(), row, row + rowSize);
            continue;
        }
        std::uint8_t bestFilter = 0;
        long bestCost = -1;
        for (std::uint8_t type = 0; type < 5; ++type) {
            long cost = 0;
            for (std::size_t i = 0; i < rowSize; ++i) {
                // The neighbour is a whole pixel back, so the same channel is compared; the first
                // pixel of a row has none and uses 0.
                const int left = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
                const int upLeft =
                    i >= static_cast<std::size_t>(channels) ? above[i - channels] : 0;
                const int up = above[i];
                int predicted = 0;
                switch (type) {
                case 1: predicted = left; break;
                case 2: predicted = up; break;
                // Added as ints, so the sum cannot wrap before it is halved.
                case 3: predicted = (left + up) / 2; break;
                case 4: predicted = paeth(left, up, upLeft); break;
                default: break;
                }
                // The difference is kept modulo 256, which the decoder undoes by adding: 5
                // predicted as 10 is stored as 251 and costs 5.
                const auto value = static_cast<std::uint8_t>(row[i] - predicted);
                candidate[i] = value;
                cost += value < 128 ? value : 256 - value;
            }
            // bestCost is -1 until the first filter is measured. The strict comparison gives ties
            // to the lower filter number, keeping the output repeatable.
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestFilter = type;
                // The swap avoids a copy; what it leaves in candidate is overwritten in full by
                // the next filter.
                best.swap(candidate);
            }
        }
        raw.push_back(bestFilter);
        raw.insert(raw.end(), best.begin(), best.end());
    }
    return raw;
}

// Deflated with filtered rows when `compressed`, else stored unfiltered.
Bytes png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels,
          bool compressed) {
    // filteredRows reads through raw pointers without bounds checks, so the buffer has to match
    // the size exactly.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width * height * channels)) {
        throw std::invalid_argument("pixel data does not fit the size");
    }
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32BigEndian(header, static_cast<std::uint32_t>(width));
    put32BigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits, RGB (2) or RGBA (6), deflate, adaptive filtering, no interlace.
    const std::uint8_t colourType = channels == 4 ? 6 : 2;
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    putChunk(out, "IHDR", header);
    // One flag governs both steps, since filtering pays off only when the rows are then
    // compressed.
    const Bytes rows = filteredRows(width, height, channels, pixels, compressed);
    putChunk(out, "IDAT", compressed ? zlibCompress(rows) : zlibStore(rows));
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace

Bytes encodeBmp(const IndexedImage& image, int bitsPerPixel) {
    if (bitsPerPixel != 4 && bitsPerPixel != 8) throw std::invalid_argument("4 or 8 bits only");
    checkIndices(image, bitsPerPixel);
    const std::uint32_t entries = 1u << bitsPerPixel;
    const std::uint32_t imageBytes =
        rowBytes(image.width, bitsPerPixel) * static_cast<std::uint32_t>(image.height);
    // File header, info header and colour table come before the pixels: 118 bytes at 4 bits, 1078
    // at 8. A 63 x 153 picture at 4 bits adds 32 * 153 = 4896, a file of 5014 bytes.
    const std::uint32_t offset = 14 + 40 + entries * 4;

    Bytes out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageBytes);
    put32(out, 0);  // reserved
    put32(out, offset);
    putInfoHeader(out, image.width, image.height, bitsPerPixel, imageBytes, entries);
    putColourTable(out, image.palette, entries);
    putRows(out, image, bitsPerPixel);
    return out;
}

// Encodes the bodies first, because each directory entry needs the size of its body and the offset
// that follows from the sizes before it.
Bytes encodeIco(const std::vector<IconImage>& images) {
    std::vector<Bytes> bodies;
    for (const IconImage& icon : images) {
        const IndexedImage& image = icon.image;
        checkIndices(image, 4);
        if (icon.transparent.size() != image.pixels.size()) {
            throw std::invalid_argument("mask size differs from the image");
        }
        // Transparent pixels are black in the colour image, as the AND mask expects.
        IndexedImage colours = image;
        // The AND mask keeps the screen and the colour is then XORed onto it, so palette entry 0
        // has to be black for the pixel to vanish. Only the copy is changed.
        for (std::size_t i = 0; i < colours.pixels.size(); ++i) {
            if (icon.transparent[i]) colours.pixels[i] = 0;
        }
        const std::uint32_t xorBytes =
            rowBytes(image.width, 4) * static_cast<std::uint32_t>(image.height);
        const std::uint32_t andRow = rowBytes(image.width, 1);
        const std::uint32_t andBytes = andRow * static_cast<std::uint32_t>(image.height);

        Bytes body;
        // An icon's header gives twice the height, as it counts the colour rows and the mask rows
        // together.
        putInfoHeader(body, image.width, image.height * 2, 4, xorBytes + andBytes, 16);
        putColourTable(body, image.palette, 16);
        putRows(body, colours, 4);
        // The mask runs bottom up with padded rows like the colours, or the two would not line up.
        for (int y = image.height - 1; y >= 0; --y) {
            Bytes row(andRow, 0);
            for (int x = 0; x < image.width; ++x) {
                if (icon.transparent[static_cast<std::size_t>(y * image.width + x)]) {
                    // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                    row[static_cast<std::size_t>(x / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            }
            body.insert(body.end(), row.begin(), row.end());
        }
        bodies.push_back(std::move(body));
    }

    Bytes out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon
    put16(out, static_cast<std::uint32_t>(images.size()));
    // Bodies start after the 6-byte header and 16 bytes an entry. With a 32 x 32 and a 16 x 16
    // image the first starts at 38, takes 40 + 64 + 512 + 128 = 744 bytes, and the second starts
    // at 782.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The sides are single bytes; 256 becomes 0, which the format reads as 256.
        out.push_back(static_cast<std::uint8_t>(images[i].image.width));
        out.push_back(static_cast<std::uint8_t>(images[i].image.height));
        out.push_back(16);  // colours
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, 4);  // bits per pixel
        put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    // Must follow the order of the entries, since the offsets were added up in it.
    for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes encodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
    return png(width, height, 3, rgb, false);
}

Bytes encodePng(const RgbaImage& image) {
    return png(image.width, image.height, 4, image.pixels, true);
}

// The comment has to be a single line: text after a line break would be read as the size. The mask
// needs width * height entries.
Bytes encodePbm(int width, int height, const std::vector<bool>& mask, const std::string& comment) {
    std::string text =
        "P1\n# " + comment + "\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            text += mask[static_cast<std::size_t>(y * width + x)] ? '1' : '0';
        }
        text += '\n';
    }
    return Bytes(text.begin(), text.end());
}

RgbaImage toRgba(const IconImage& icon) {
    const IndexedImage& image = icon.image;
    RgbaImage rgba(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Skipped pixels keep what a new RgbaImage holds, so their transparency relies on it
            // starting as zeros.
            if (icon.transparent[static_cast<std::size_t>(y * image.width + x)]) continue;
            const Rgb colour = image.palette[image.at(x, y)];
            std::uint8_t* pixel = rgba.at(x, y);
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
            pixel[3] = 255;
        }
    }
    return rgba;
}

// Returns rows from the top, three bytes a pixel, image.width * scale by image.height * scale, as
// the RGB encodePng expects. The scale must be at least 1.
std::vector<std::uint8_t> enlarge(const IndexedImage& image, int scale,
                                  const std::vector<bool>* transparent) {
    const int width = image.width * scale;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * image.height * scale * 3));
    for (int y = 0; y < image.height * scale; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division maps each square back to its source: at scale 4, x = 4..7 all read
            // picture pixel 1.
            const int px = x / scale, py = y / scale;
            Rgb colour = image.palette[image.at(px, py)];
            if (transparent && (*transparent)[static_cast<std::size_t>(py * image.width + px)]) {
                // The parity is taken from picture pixels, so each checker square is as large as
                // one enlarged pixel and transparent pixels can still be counted.
                const std::uint8_t shade = ((px + py) % 2 == 0) ? 235 : 250;
                colour = {shade, shade, shade};
            }
            const std::size_t at = static_cast<std::size_t>((y * width + x) * 3);
            rgb[at] = colour.red;
            rgb[at + 1] = colour.green;
            rgb[at + 2] = colour.blue;
        }
    }
    return rgb;
}

}  // namespace pictures
