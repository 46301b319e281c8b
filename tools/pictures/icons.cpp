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
IconImage Transparent(IndexedImage image) {
    std::vector<bool> mask(image.pixels.size());
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = image.pixels[i] == kGround;
    return {std::move(image), std::move(mask)};
}

IndexedImage SoldierIcon() {
    using namespace soldier;
    Material uniform = Plain({kOliveLight, kOlive, kOliveShade});
    uniform.seam = kDeep;
    const Material helmet = Plain({kGreenLight, kGreen, kGreenShade});
    const Material skin = Plain({kSkinLight, kSkin, kSkinShade});
    const Material black = Plain({kDarkGrey, kBlack, kBlack});

    Figure figure(32, 32);
    figure.Add(Either(Limb({13.6, 20}, 2.7, {13.4, 28}, 2.3), Limb({18.4, 20}, 2.7, {18.6, 28}, 2.3)), uniform);
    figure.Add(Either(Box(10.5, 28, 15, 30.6), Box(17, 28, 21.5, 30.6)), black);
    figure.Add(Polygon({{11.5, 10}, {20.5, 10}, {22.5, 12.5}, {21.5, 21}, {10.5, 21}, {9.5, 12.5}}), uniform);
    figure.Add(Box(10.5, 18, 21.5, 18), Plain({kDeep, kDeep, kDeep}, true));
    figure.Add(Either(Limb({10.5, 12}, 2.2, {9.5, 17}, 2.0), Limb({9.5, 17}, 2.0, {13, 18.4}, 1.6)), uniform);
    figure.Add(Either(Limb({21.5, 12}, 2.2, {22.5, 16}, 2.0), Limb({22.5, 16}, 2.0, {19.4, 10.5}, 1.6)),
               uniform);
    figure.Add(Box(14.5, 8, 17.5, 10.5), skin);
    figure.Add(Ellipse({16, 7}, 3.2, 3.6), skin);
    figure.Add(Either(Both(Ellipse({16, 5.2}, 4.8, 4.6), Box(0, 0, 32, 5.2)), Box(10.5, 5, 21.5, 5.8)), helmet);
    // The rifle held across the body, and the hands on it.
    figure.Add(Limb({11, 21.5}, 0.9, {23, 5}, 0.7), black);
    figure.Add(Ellipse({13.2, 18.4}, 1.3, 1.3), skin);
    figure.Add(Ellipse({19.4, 10}, 1.3, 1.3), skin);

    IndexedImage image = figure.Render(SoldierPalette());
    image.Set(15, 7, kDeep);
    image.Set(17, 7, kDeep);
    return image;
}

IndexedImage EmblemIcon() {
    using namespace vga;
    IndexedImage image(16, 16, VgaPalette(), kGround);
    FillCircle(image, 7.5, 7.5, 7.6, kBlack);
    FillCircle(image, 7.5, 7.5, 6.4, kOlive);
    FillCircle(image, 7.5, 7.5, 4.2, kDarkGreen);
    FillCircle(image, 7.5, 7.5, 3.1, kOlive);
    for (int at : {7, 8}) {
        Line(image, at, 1, at, 5, kBlack);
        Line(image, at, 10, at, 14, kBlack);
        Line(image, 1, at, 5, at, kBlack);
        Line(image, 10, at, 14, at, kBlack);
    }
    FillRect(image, 7, 7, 8, 8, kRed);
    return image;
}

// A page from (left, top) to (right, bottom) whose top right corner is
// turned down: the corner is cut away and the flap lies folded over the page.
void Page(IndexedImage& image, int left, int top, int right, int bottom, int fold) {
    using namespace vga;
    FillRect(image, left, top, right, bottom, kBlack);
    FillRect(image, left + 1, top + 1, right - 1, bottom - 1, kWhite);
    const int corner = right - fold;
    for (int y = top; y <= top + fold; ++y) {
        for (int x = corner; x <= right; ++x) {
            const int across = x - corner, down = y - top;
            if (across > down) {
                image.Set(x, y, kGround);  // cut away
            } else if (across == down || x == corner || y == top + fold) {
                image.Set(x, y, kBlack);  // the flap's edges
            } else {
                image.Set(x, y, kDarkGrey);  // the flap's back
            }
        }
    }
}

IndexedImage LargePage() {
    using namespace vga;
    IndexedImage image(32, 32, VgaPalette(), kGround);
    Page(image, 5, 1, 26, 30, 7);
    Text(image, 8, 9, "FIRE", kRed);
    for (int y = 17; y <= 27; y += 3) Line(image, 8, y, y == 27 ? 16 : 23, y, kDarkGrey);
    return image;
}

IndexedImage SmallPage() {
    using namespace vga;
    IndexedImage image(16, 16, VgaPalette(), kGround);
    Page(image, 2, 0, 13, 15, 4);
    Line(image, 4, 6, 10, 6, kRed);
    Line(image, 4, 7, 10, 7, kRed);
    for (int y = 9; y <= 13; y += 2) Line(image, 4, y, y == 13 ? 8 : 11, y, kDarkGrey);
    return image;
}

}  // namespace

std::vector<IconImage> MainFrameIcon() { return {Transparent(SoldierIcon()), Transparent(EmblemIcon())}; }

std::vector<IconImage> ShotTypeIcon() { return {Transparent(LargePage()), Transparent(SmallPage())}; }

}  // namespace pictures
