#include "tools/pictures/artwork.h"
#include "tools/pictures/palettes.h"
#include "tools/pictures/pixelart.h"

// The toolbar strip: eight 21 x 15 button images side by side, in the order
// of the toolbar's buttons, on the field grey (which the toolbar shows as the
// button face). Inside the images the field grey is never used.

namespace pictures {
namespace {

using namespace vga;

constexpr int kWidth = 21, kHeight = 15;

// The key for stamp: the sixteen VGA colours by letter.
constexpr std::string_view kKey = "k0 r1 g2 o3 b4 p5 t6 d8 R9 G10 Y11 B12 M13 C14 W15";

// About: a yellow question mark, outlined in black.
void questionMark(IndexedImage& image) {
    stamp(image, 5, 0,
          {
              "...kkkkk...",
              "..kYYYYYk..",
              ".kYYYoYYYk.",
              ".kYYk.kYYok",
              "..kk..kYYok",
              "......kYYok",
              ".....kYYok.",
              "....kYYok..",
              "....kYYk...",
              "....kYok...",
              ".....kk....",
              "....kYYk...",
              "....kYok...",
              ".....kk....",
          },
          kKey);
}

// Change Zero: the turret's range dial, black, grey figures over yellow ticks.
void rangeDial(IndexedImage& image) {
    fillRect(image, 2, 2, 18, 12, kBlack);
    for (int y : {2, 12}) {  // rounded corners
        image.set(2, y, kLightGrey);
        image.set(18, y, kLightGrey);
    }
    text(image, 3, 3, "2", kDarkGrey);
    text(image, 9, 3, "4", kDarkGrey);
    text(image, 15, 3, "6", kDarkGrey);
    for (int x = 4; x <= 16; x += 2) {
        const bool major = (x - 4) % 6 == 0;
        line(image, x, major ? 9 : 10, x, 11, kYellow);
    }
    // The index mark under the dial.
    line(image, 9, 13, 11, 13, kYellow);
    image.set(10, 14, kYellow);
}

// Actual Range: a dark blue arrow rising to the right over a dark red label.
void rangeArrow(IndexedImage& image) {
    line(image, 2, 8, 15, 2, kDarkBlue);
    line(image, 2, 7, 15, 1, kDarkBlue);
    stamp(image, 12, 0,
          {
              "bbbbb",
              ".bbbb",
              "..bbb",
              ".bb.b",
          },
          kKey);
    fillRect(image, 1, 9, 19, 14, kDarkRed);
    int x = text(image, 3, 9, "500", kWhite);
    text(image, x, 9, "m", kWhite);
}

// Adjust Scope: a cyan lens with a black crosshair, the tube to the right.
void scopeLens(IndexedImage& image) {
    fillRect(image, 11, 5, 18, 9, kBlack);
    fillRect(image, 12, 6, 17, 8, kDarkGrey);
    fillRect(image, 18, 4, 20, 10, kBlack);
    fillRect(image, 19, 5, 19, 9, kDarkGrey);
    fillCircle(image, 6, 7, 6.4, kBlack);
    fillCircle(image, 6, 7, 5.2, kCyan);
    line(image, 6, 2, 6, 12, kBlack);
    line(image, 1, 7, 11, 7, kBlack);
    image.set(4, 4, kWhite);  // a glint on the glass
    image.set(3, 5, kWhite);
}

// Wind: a red flag on a black pole, blowing to the right.
void flag(IndexedImage& image) {
    fillRect(image, 3, 1, 4, 14, kBlack);
    fillRect(image, 2, 13, 5, 14, kBlack);
    stamp(image, 5, 1,
          {
              "RRRrRRR.....",
              "RRRrRRRRRR..",
              "RRRRrRRRRRRR",
              "RRRRrRRRRRRR",
              "RRRrRRRRRRR.",
              "RRRrRRRR....",
              "RRR.........",
          },
          kKey);
}

// New Situation: a black bracket round a green figure under a red crosshair.
void newTarget(IndexedImage& image) {
    stamp(image, 2, 0,
          {
              "kkkk.........kkkk",
              "k...............k",
              "k...............k",
          },
          kKey);
    stamp(image, 2, 12,
          {
              "k...............k",
              "k...............k",
              "kkkk.........kkkk",
          },
          kKey);
    stamp(image, 7, 2,
          {
              "..ggg..",
              ".gGGGg.",
              "..ggg..",
              "gGGGGGg",
              "gGGGGGg",
              "g.GGG.g",
              "..GGG..",
              "..G.G..",
              "..G.G..",
              ".gg.gg.",
          },
          kKey);
    line(image, 10, 1, 10, 5, kRed);
    line(image, 10, 9, 10, 13, kRed);
    line(image, 4, 7, 8, 7, kRed);
    line(image, 12, 7, 16, 7, kRed);
}

// Make the Shot: FIRE in dark red over a black rifle with its muzzle flash.
void fireRifle(IndexedImage& image) {
    text(image, 1, 0, "FIRE", kDarkRed);
    stamp(image, 0, 7,
          {
              "kk.............",
              "kkkkkkkkkkkkkkk",
              "kkkkkkkkkk.....",
              "kkk....kk......",
              "kk.....k.......",
          },
          kKey);
    stamp(image, 15, 4,
          {
              "..R...",
              "R.RR.R",
              ".RYYR.",
              "RYYYYR",
              ".RYYR.",
              "R.RR.R",
              "..R...",
          },
          kKey);
}

// Shot Group: a red and white bullseye with black rings.
void smallBullseye(IndexedImage& image) {
    fillCircle(image, 10, 7, 7.3, kBlack);
    fillCircle(image, 10, 7, 6.3, kRed);
    fillCircle(image, 10, 7, 4.9, kBlack);
    fillCircle(image, 10, 7, 4.1, kWhite);
    fillCircle(image, 10, 7, 2.6, kBlack);
    fillCircle(image, 10, 7, 1.5, kRed);
}

}  // namespace

IndexedImage toolbarStrip() {
    using Draw = void (*)(IndexedImage&);
    const Draw buttons[] = {questionMark, rangeDial, rangeArrow, scopeLens,
                            flag,         newTarget, fireRifle,  smallBullseye};
    IndexedImage strip(kWidth * 8, kHeight, vgaPalette(), kGround);
    int left = 0;
    for (Draw draw : buttons) {
        IndexedImage button(kWidth, kHeight, vgaPalette(), kGround);
        draw(button);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) strip.set(left + x, y, button.at(x, y));
        }
        left += kWidth;
    }
    return strip;
}

}  // namespace pictures
