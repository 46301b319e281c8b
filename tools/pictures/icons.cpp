#include "tools/pictures/artwork.h"
#include "tools/pictures/figure.h"
#include "tools/pictures/palettes.h"
#include "tools/pictures/pixelart.h"

// The two icons. IDR_MAINFRAME: a standing soldier in olive uniform (32 x 32)
// and a scope-reticle emblem (16 x 16). IDR_SHOTTYPE: a white document page
// with red lettering, grey lines and a turned-down corner, at both sizes.
// The ground of every image is transparent.

namespace pictures {
namespace {

// Every pixel left at the ground index is transparent.
IconImage transparent(IndexedImage image) {
    std::vector<bool> mask(image.pixels.size());
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = image.pixels[i] == kGround;
    return {std::move(image), std::move(mask)};
}

IndexedImage soldierIcon() {
    using namespace soldier;
    Material uniform = plain({kOliveLight, kOlive, kOliveShade});
    uniform.seam = kDeep;
    const Material helmet = plain({kGreenLight, kGreen, kGreenShade});
    const Material skin = plain({kSkinLight, kSkin, kSkinShade});
    const Material black = plain({kDarkGrey, kBlack, kBlack});

    Figure figure(32, 32);
    figure.add(
        either(limb({13.6, 20}, 2.7, {13.4, 28}, 2.3), limb({18.4, 20}, 2.7, {18.6, 28}, 2.3)),
        uniform);
    figure.add(either(box(10.5, 28, 15, 30.6), box(17, 28, 21.5, 30.6)), black);
    figure.add(polygon({{11.5, 10}, {20.5, 10}, {22.5, 12.5}, {21.5, 21}, {10.5, 21}, {9.5, 12.5}}),
               uniform);
    figure.add(box(10.5, 18, 21.5, 18), plain({kDeep, kDeep, kDeep}, true));
    figure.add(either(limb({10.5, 12}, 2.2, {9.5, 17}, 2.0), limb({9.5, 17}, 2.0, {13, 18.4}, 1.6)),
               uniform);
    figure.add(
        either(limb({21.5, 12}, 2.2, {22.5, 16}, 2.0), limb({22.5, 16}, 2.0, {19.4, 10.5}, 1.6)),
        uniform);
    figure.add(box(14.5, 8, 17.5, 10.5), skin);
    figure.add(ellipse({16, 7}, 3.2, 3.6), skin);
    figure.add(
        either(both(ellipse({16, 5.2}, 4.8, 4.6), box(0, 0, 32, 5.2)), box(10.5, 5, 21.5, 5.8)),
        helmet);
    // The rifle held across the body, and the hands on it.
    figure.add(limb({11, 21.5}, 0.9, {23, 5}, 0.7), black);
    figure.add(ellipse({13.2, 18.4}, 1.3, 1.3), skin);
    figure.add(ellipse({19.4, 10}, 1.3, 1.3), skin);

    IndexedImage image = figure.render(soldierPalette());
    image.set(15, 7, kDeep);
    image.set(17, 7, kDeep);
    return image;
}

IndexedImage emblemIcon() {
    using namespace vga;
    IndexedImage image(16, 16, vgaPalette(), kGround);
    fillCircle(image, 7.5, 7.5, 7.6, kBlack);
    fillCircle(image, 7.5, 7.5, 6.4, kOlive);
    fillCircle(image, 7.5, 7.5, 4.2, kDarkGreen);
    fillCircle(image, 7.5, 7.5, 3.1, kOlive);
    for (int at : {7, 8}) {
        line(image, at, 1, at, 5, kBlack);
        line(image, at, 10, at, 14, kBlack);
        line(image, 1, at, 5, at, kBlack);
        line(image, 10, at, 14, at, kBlack);
    }
    fillRect(image, 7, 7, 8, 8, kRed);
    return image;
}

// A page from (left, top) to (right, bottom) whose top right corner is
// turned down: the corner is cut away and the flap lies folded over the page.
void page(IndexedImage& image, int left, int top, int right, int bottom, int fold) {
    using namespace vga;
    fillRect(image, left, top, right, bottom, kBlack);
    fillRect(image, left + 1, top + 1, right - 1, bottom - 1, kWhite);
    const int corner = right - fold;
    for (int y = top; y <= top + fold; ++y) {
        for (int x = corner; x <= right; ++x) {
            const int across = x - corner, down = y - top;
            if (across > down) {
                image.set(x, y, kGround);  // cut away
            } else if (across == down || x == corner || y == top + fold) {
                image.set(x, y, kBlack);  // the flap's edges
            } else {
                image.set(x, y, kDarkGrey);  // the flap's back
            }
        }
    }
}

IndexedImage largePage() {
    using namespace vga;
    IndexedImage image(32, 32, vgaPalette(), kGround);
    page(image, 5, 1, 26, 30, 7);
    text(image, 8, 9, "FIRE", kRed);
    for (int y = 17; y <= 27; y += 3) line(image, 8, y, y == 27 ? 16 : 23, y, kDarkGrey);
    return image;
}

IndexedImage smallPage() {
    using namespace vga;
    IndexedImage image(16, 16, vgaPalette(), kGround);
    page(image, 2, 0, 13, 15, 4);
    line(image, 4, 6, 10, 6, kRed);
    line(image, 4, 7, 10, 7, kRed);
    for (int y = 9; y <= 13; y += 2) line(image, 4, y, y == 13 ? 8 : 11, y, kDarkGrey);
    return image;
}

}  // namespace

std::vector<IconImage> mainFrameIcon() {
    return {transparent(soldierIcon()), transparent(emblemIcon())};
}

std::vector<IconImage> shotTypeIcon() {
    return {transparent(largePage()), transparent(smallPage())};
}

}  // namespace pictures
