#pragma once
// Every picture of the program, drawn procedurally.

#include <vector>

#include "tools/pictures/fileformats.h"
#include "tools/pictures/indexedimage.h"

namespace pictures {

// The three targets, 63 x 153, ground kGround, anchor pixel (29, 72) inside
// the figure.
IndexedImage StandingSoldier();   // bitmap 132, 16 colours
IndexedImage HostageScene();      // bitmap 144, 256 colours
IndexedImage KneelingRifleman();  // bitmap 147, 16 colours

IndexedImage Bullseye();          // bitmap 145, 63 x 63, 16 colours
IndexedImage ToolbarStrip();      // bitmap 128, eight 21 x 15 buttons, 16 colours

// Icons: a 32 x 32 and a 16 x 16 image each.
std::vector<IconImage> MainFrameIcon();  // 128
std::vector<IconImage> ShotTypeIcon();   // 129

}  // namespace pictures
