#include <algorithm>

#include "tools/pictures/artwork.h"
#include "tools/pictures/palettes.h"
#include "tools/pictures/region.h"
#include "tools/pictures/scalablefigure.h"

// The application's icon for the desktop's icon theme. At 16 pixels it is
// icon 128's small image, the emblem, as it stands. From 24 pixels up it is
// the soldier of icon 128's large image, in the same pose and colours, drawn
// anew at each size from shapes laid out on that image's 32 x 32 grid: the
// larger the size, the more of the small things (eyes, webbing, the rifle's
// magazine, fingers) there is room for. Unit u of the grid is the centre of
// pixel u at 32 pixels, as in the icon's own image.

namespace pictures {
namespace {

RgbaImage soldierAt(int size) {
    using namespace soldier;
    // Small sizes round their bodies off over less of the figure, or the
    // shaded sides would swallow the little there is.
    const double roundness = std::min(1.0, size / 64.0);
    const std::vector<Rgb> palette = soldierPalette();
    const auto paint = [&](std::uint8_t light, std::uint8_t base, std::uint8_t shade,
                           double thickness) {
        return Paint{palette[light], palette[base], palette[shade], thickness * roundness};
    };
    // Eyes, mouth and creases: one flat tone, no outline, no shadow.
    const auto mark = [&](std::uint8_t tone) {
        Paint flat = paint(tone, tone, tone, 0);
        flat.outlined = false;
        flat.castsShadow = false;
        return flat;
    };
    const Paint uniform = paint(kOliveLight, kOlive, kOliveShade, 2.4);
    const Paint helmet = paint(kGreenLight, kGreen, kGreenShade, 3.0);
    const Paint skin = paint(kSkinLight, kSkin, kSkinShade, 1.6);
    const Paint black = paint(kDarkGrey, kBlack, kBlack, 0.8);
    const Paint webbing = paint(kOliveShade, kDeep, kDeep, 0.6);
    const bool eyes = size >= 32, detailed = size >= 48, mouth = size >= 64, fingers = size >= 128;

    ScalableFigure figure(32);
    // Legs and boots.
    figure.add(Region::limb({13.6, 19.5}, 2.8, {13.4, 27.6}, 2.35), uniform);
    figure.add(Region::limb({18.4, 19.5}, 2.8, {18.6, 27.6}, 2.35), uniform);
    figure.add(Region::box(10.4, 27.4, 15.3, 30.5, 0.9), black);
    figure.add(Region::box(16.7, 27.4, 21.6, 30.5, 0.9), black);
    // Jacket, webbing and belt.
    figure.add(
        Region::polygon({{12, 10.5}, {20, 10.5}, {22, 12.8}, {21, 20.6}, {11, 20.6}, {10, 12.8}})
            .grown(0.5),
        uniform);
    if (detailed) {
        Paint strap = webbing;
        strap.outlined = false;
        figure.add(Region::limb({12.6, 10.4}, 0.45, {12.9, 17.6}, 0.45) |
                       Region::limb({19.4, 10.4}, 0.45, {19.1, 17.6}, 0.45),
                   strap);
    }
    figure.add(Region::box(10.4, 17.4, 21.6, 18.6, 0.3), webbing);
    if (eyes) {  // the buckle: as small as the eyes
        figure.add(Region::box(15.1, 17.2, 16.9, 19.0, 0.25),
                   paint(kKhaki, kKhaki, kKhakiShade, 0.5));
    }
    // Upper arms, then the forearms bent up to the rifle.
    figure.add(Region::limb({10.5, 12}, 2.2, {9.5, 17}, 2.0), uniform);
    figure.add(Region::limb({21.5, 12}, 2.2, {22.5, 16}, 2.0), uniform);
    figure.add(Region::limb({9.6, 17}, 1.95, {13, 18.4}, 1.6), uniform);
    figure.add(Region::limb({22.4, 16}, 1.95, {19.4, 10.5}, 1.6), uniform);
    // Neck, collar, ears, face and helmet.
    figure.add(Region::box(14.4, 8, 17.6, 10.8, 0.4), skin);
    if (detailed) {
        figure.add(Region::polygon({{13.2, 10.2}, {16, 10.7}, {14.9, 12.3}}) |
                       Region::polygon({{18.8, 10.2}, {16, 10.7}, {17.1, 12.3}}),
                   uniform);
        figure.add(Region::ellipse({12.9, 7.4}, 0.6, 0.9) | Region::ellipse({19.1, 7.4}, 0.6, 0.9),
                   skin);
    }
    figure.add(Region::ellipse({16, 7}, 3.2, 3.6), skin);
    const Region dome = Region::ellipse({16, 5.2}, 4.8, 4.6);
    figure.add(dome & Region::box(0, 0, 32, 5.2), helmet, dome);
    figure.add(Region::limb({10.9, 5.1}, 0.58, {21.1, 5.1}, 0.58), helmet);
    if (eyes) {
        figure.add(Region::ellipse({15, 7.2}, 0.42, 0.5) | Region::ellipse({17, 7.2}, 0.42, 0.5),
                   mark(kDeep));
    }
    if (mouth) figure.add(Region::limb({15.3, 9.0}, 0.13, {16.7, 9.0}, 0.13), mark(kSkinShade));
    // The rifle across the body, muzzle up to the soldier's left, and the
    // hands on it. Along the rifle: (0.588, -0.809); across it, to the
    // lower right: (0.809, 0.588).
    if (detailed) {
        // Butt, stock and receiver, the magazine below them, then the barrel.
        figure.add(
            Region::polygon({{10.1, 21.0}, {11.6, 22.1}, {14.2, 18.6}, {12.4, 17.6}}).grown(0.2) |
                Region::limb({12.8, 18.2}, 0.85, {18.6, 10.3}, 0.75),
            black);
        figure.add(Region::polygon({{16.64, 13.75}, {17.28, 12.86}, {18.83, 13.61}, {18.25, 14.42}})
                       .grown(0.12),
                   black);
        figure.add(Region::limb({18.4, 10.6}, 0.45, {23.2, 4.0}, 0.35) |
                       Region::limb({22.6, 4.8}, 0.2, {23.1, 5.3}, 0.2),
                   black);
    } else {
        figure.add(Region::limb({11, 21.5}, 1.05, {23, 5}, 0.85), black);
    }
    // Below 32 pixels the hands are drawn larger, to stay more than a speck.
    const double hand = size < 32 ? 1.5 : 1.3;
    for (const Point centre : {Point{13.2, 18.4}, Point{19.4, 10}}) {
        figure.add(Region::ellipse(centre, hand, hand), skin);
        if (fingers) {
            // The creases between the fingers closed round the rifle.
            for (const double along : {-0.45, 0.05, 0.55}) {
                const Point middle{centre.x + 0.588 * along + 0.25,
                                   centre.y - 0.809 * along + 0.18};
                figure.add(Region::limb({middle.x - 0.45, middle.y - 0.33}, 0.06,
                                        {middle.x + 0.57, middle.y + 0.41}, 0.06) &
                               Region::ellipse(centre, hand - 0.25, hand - 0.25),
                           mark(kSkinShade));
            }
        }
    }

    ScalableFigure::Style style;
    style.partOutline = size < 32 ? 0 : size < 48 ? 0.4 : std::max(0.5, size / 96.0);
    style.silhouetteOutline = size < 48 ? 0.6 : std::max(1.0, size / 96.0);
    style.outlineColour = palette[kDeep];
    style.shadow = std::max(0.6, 0.46 * size / 32.0);
    return figure.render(size, style);
}

}  // namespace

RgbaImage themeIcon(int size) {
    if (size < 24) return toRgba(mainFrameIcon()[1]);  // the emblem has 16 pixels only
    return soldierAt(size);
}

}  // namespace pictures
