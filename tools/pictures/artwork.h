#pragma once
// Every picture of the program, drawn procedurally.

#include <array>
#include <vector>

#include "tools/pictures/fileformats.h"
#include "tools/pictures/indexedimage.h"
#include "tools/pictures/rgbaimage.h"

namespace pictures {

// The three targets, 63 x 153, ground kGround, anchor pixel (29, 72) inside
// the figure.
IndexedImage standingSoldier();   // bitmap 132, 16 colours
IndexedImage hostageScene();      // bitmap 144, 256 colours
IndexedImage kneelingRifleman();  // bitmap 147, 16 colours

// The hostage of the hostage scene: the pixels (63 x 153, rows from the
// top) that show the person held, not those of the man holding her, whose
// arm and pistol are his where they lie over her.
std::vector<bool> hostageOfHostageScene();

IndexedImage bullseye();      // bitmap 145, 63 x 63, 16 colours
IndexedImage toolbarStrip();  // bitmap 128, eight 21 x 15 buttons, 16 colours

// Icons: a 32 x 32 and a 16 x 16 image each.
std::vector<IconImage> mainFrameIcon();  // 128
std::vector<IconImage> shotTypeIcon();   // 129

// The application's icon for the desktop's icon theme, RGBA, for each of
// kThemeIconSizes: below 24 pixels icon 128's small image, the 16-pixel
// emblem (transparent where that image is); from 24 up the soldier of its
// large image drawn at the size asked for.
inline constexpr std::array<int, 7> kThemeIconSizes = {16, 24, 32, 48, 64, 128, 256};
RgbaImage themeIcon(int size);

}  // namespace pictures
