#pragma once
// The palettes of the pictures. Every one keeps the field grey
// RGB(192, 192, 192) at index 7 and RGB(128, 128, 128) at index 8, and no
// other entry is the field grey, so a figure can never read back as ground.

#include <cstdint>
#include <vector>

#include "tools/pictures/indexedimage.h"

namespace pictures {

// The sixteen colours of the standard VGA palette: toolbar, icons, bullseye.
namespace vga {
inline constexpr std::uint8_t kBlack = 0, kDarkRed = 1, kDarkGreen = 2, kOlive = 3, kDarkBlue = 4,
                              kPurple = 5, kTeal = 6, kLightGrey = 7, kDarkGrey = 8, kRed = 9,
                              kGreen = 10, kYellow = 11, kBlue = 12, kMagenta = 13, kCyan = 14,
                              kWhite = 15;
}  // namespace vga
std::vector<Rgb> vgaPalette();

// Sixteen colours for the soldiers: camouflage families in three tones each,
// skin, black and greys.
namespace soldier {
inline constexpr std::uint8_t kBlack = 0, kDeep = 1, kGreen = 2, kOlive = 3, kGreenShade = 4,
                              kOliveShade = 5, kKhaki = 6, kGround = 7, kGrey = 8, kKhakiShade = 9,
                              kSkinLight = 10, kSkin = 11, kDarkGrey = 12, kOliveLight = 13,
                              kSkinShade = 14, kGreenLight = 15;
}  // namespace soldier
std::vector<Rgb> soldierPalette();

// 256 colours for the hostage scene: the VGA sixteen, then the gunman's
// greys, the hostage's blues, skin and hair; the rest of the table is black.
namespace hostage {
inline constexpr std::uint8_t kGreyLight = 16, kGrey = 17, kGreyShade = 18, kGreyDeep = 19,
                              kMask = 20, kMaskLight = 21, kBlueLight = 22, kBlue = 23,
                              kBlueShade = 24, kNavyLight = 25, kNavy = 26, kNavyShade = 27,
                              kSkinLight = 28, kSkin = 29, kSkinShade = 30, kHairLight = 31,
                              kHair = 32, kHairShade = 33, kSteel = 34, kBlack = 35,
                              kShoeLight = 36, kShoe = 37, kEyeWhite = 38, kMouth = 39;
}  // namespace hostage
std::vector<Rgb> hostagePalette();

}  // namespace pictures
