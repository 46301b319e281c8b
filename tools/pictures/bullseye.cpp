#include "tools/pictures/artwork.h"
#include "tools/pictures/palettes.h"

// The bullseye of the shot group: red outer ring, white ring, red ring and a
// dark grey centre dot on the field grey, 63 x 63, centred on pixel (31, 31),
// the outer ring touching all four edges.

namespace pictures {

IndexedImage bullseye() {
    IndexedImage image(63, 63, vgaPalette(), kGround);
    struct Ring {
        int radiusSquaredTimesFour;  // (2r)^2, so the half-pixel radii stay whole
        std::uint8_t colour;
    };
    // Radii 31.5, 22.5, 13.5 and 5.5, from the outside in.
    const Ring rings[] = {{63 * 63, vga::kRed},
                          {45 * 45, vga::kWhite},
                          {27 * 27, vga::kRed},
                          {11 * 11, vga::kDarkGrey}};
    for (int y = 0; y < 63; ++y) {
        for (int x = 0; x < 63; ++x) {
            const int d2 = 4 * ((x - 31) * (x - 31) + (y - 31) * (y - 31));
            for (const Ring& ring : rings) {
                if (d2 <= ring.radiusSquaredTimesFour) image.set(x, y, ring.colour);
            }
        }
    }
    return image;
}

}  // namespace pictures
