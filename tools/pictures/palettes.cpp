#include "tools/pictures/palettes.h"

namespace pictures {

std::vector<Rgb> vgaPalette() {
    return {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
}

std::vector<Rgb> soldierPalette() {
    return {
        {0, 0, 0},        // black: boots, rifle
        {30, 34, 22},     // deep olive shadow
        {56, 78, 38},     // green
        {106, 108, 56},   // olive
        {36, 52, 28},     // green, shaded
        {74, 76, 40},     // olive, shaded
        {150, 138, 94},   // khaki
        {192, 192, 192},  // ground: the field grey
        {128, 128, 128},  // grey
        {106, 96, 66},    // khaki, shaded
        {226, 184, 146},  // skin, lit
        {186, 136, 100},  // skin
        {64, 64, 64},     // dark grey: lit black
        {138, 140, 80},   // olive, lit
        {130, 90, 64},    // skin, shaded
        {82, 108, 56},    // green, lit
    };
}

std::vector<Rgb> hostagePalette() {
    std::vector<Rgb> palette = vgaPalette();
    const std::vector<Rgb> own = {
        {120, 120, 124},  // the gunman's greys: lit
        {94, 94, 98},     //   base
        {70, 70, 74},     //   shaded
        {48, 48, 52},     //   deep
        {22, 22, 24},     // mask
        {52, 52, 56},     // mask, lit
        {110, 150, 222},  // the hostage's shirt: lit
        {62, 104, 196},   //   base
        {36, 66, 150},    //   shaded
        {52, 64, 120},    // trousers: lit
        {34, 42, 92},     //   base
        {20, 26, 62},     //   shaded
        {232, 190, 152},  // skin, lit
        {200, 150, 112},  // skin
        {150, 102, 72},   // skin, shaded
        {120, 84, 50},    // hair, lit
        {88, 58, 34},     // hair
        {58, 38, 22},     // hair, shaded
        {150, 150, 156},  // steel: the pistol's highlight
        {10, 10, 10},     // black
        {84, 60, 44},     // shoes, lit
        {44, 30, 22},     // shoes
        {240, 240, 236},  // white of the eyes
        {130, 50, 50},    // mouth
    };
    palette.insert(palette.end(), own.begin(), own.end());
    palette.resize(256, Rgb{0, 0, 0});
    return palette;
}

}  // namespace pictures
