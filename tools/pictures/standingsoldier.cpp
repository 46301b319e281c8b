#include "tools/pictures/artwork.h"
#include "tools/pictures/figure.h"
#include "tools/pictures/palettes.h"

// The standing soldier seen from the front at port arms: helmet, camouflage
// uniform, the rifle held across the body, black boots. Figure columns 12..48,
// rows 8..137.

namespace pictures {

using namespace soldier;

IndexedImage standingSoldier() {
    const Material pattern = camouflage({{kOliveLight, kOlive, kOliveShade},
                                         {kGreenLight, kGreen, kGreenShade},
                                         {kKhaki, kKhaki, kKhakiShade}},
                                        {0.44, 0.64}, 5.0, 11);
    Material uniform = pattern;
    uniform.seam = kDeep;
    // The sleeves' pattern does not run on from the jacket's, so the arms
    // stand apart from the body.
    Material sleeves = uniform;
    sleeves.seed = 23;
    const Material helmet = plain({kOlive, kOliveShade, kDeep});
    const Material skin = plain({kSkinLight, kSkin, kSkinShade});
    const Material black = plain({kDarkGrey, kBlack, kBlack});
    const Material webbing = plain({kOliveShade, kDeep, kDeep});

    Figure figure(63, 153);
    // Legs, behind the jacket.
    figure.add(
        either(limb({23.2, 76}, 7.6, {22.4, 103}, 6.3), limb({22.4, 103}, 6.3, {22.8, 127}, 5.8)),
        uniform);
    figure.add(
        either(limb({36.8, 76}, 7.6, {37.6, 103}, 6.3), limb({37.6, 103}, 6.3, {37.2, 127}, 5.8)),
        uniform);
    // Boots.
    figure.add(either(box(18.5, 126, 27.5, 134), ellipse({22.5, 134}, 6.2, 3.5)), black);
    figure.add(either(box(32.5, 126, 41.5, 134), ellipse({37.5, 134}, 6.2, 3.5)), black);
    // Jacket.
    figure.add(
        either(
            polygon(
                {{19, 30}, {41, 30}, {45, 36}, {43, 60}, {44, 77}, {16, 77}, {17, 60}, {15, 36}}),
            either(ellipse({20, 35}, 4.5, 5), ellipse({40, 35}, 4.5, 5))),
        uniform);
    // Webbing: shoulder straps, belt and two pouches.
    figure.add(either(limb({22, 31}, 1.1, {21, 67}, 1.1), limb({38, 31}, 1.1, {39, 67}, 1.1)),
               plain({kDeep, kDeep, kDeep}, true));
    figure.add(box(16, 68, 44, 71), webbing);
    figure.add(either(either(box(18, 64, 23, 70), ellipse({20.5, 70}, 2.6, 2.2)),
                      either(box(37, 64, 42, 70), ellipse({39.5, 70}, 2.6, 2.2))),
               plain({kOlive, kOliveShade, kDeep}));
    // Upper arms.
    figure.add(limb({18, 35}, 5.2, {16.5, 52}, 4.5), sleeves);
    figure.add(limb({42, 35}, 5.2, {43.5, 52}, 4.5), sleeves);
    // Neck, face and helmet.
    figure.add(box(26.5, 24, 33.5, 31), skin);
    figure.add(ellipse({30, 22}, 6.5, 7.5), skin);
    figure.add(either(both(ellipse({30, 19.5}, 10.2, 11.8), box(0, 0, 63, 19)),
                      ellipse({30, 19.5}, 11.5, 2.2)),
               helmet);
    // The rifle across the body, muzzle up to the soldier's left.
    figure.add(
        either(either(limb({20, 76}, 2.8, {25, 63}, 2.2), limb({25, 63}, 2.0, {40, 29}, 2.0)),
               either(limb({40, 29}, 1.0, {46, 14}, 0.9), limb({31, 49}, 1.6, {36, 51.5}, 1.6))),
        black);
    // Forearms and hands on the rifle.
    figure.add(limb({16.5, 52}, 4.5, {23, 64}, 3.6), sleeves);
    figure.add(limb({43.5, 52}, 4.5, {37, 41}, 3.6), sleeves);
    figure.add(ellipse({24, 65}, 3.2, 3), skin);
    figure.add(ellipse({36.5, 40.5}, 3.2, 3), skin);

    IndexedImage image = figure.render(soldierPalette());
    // Eyes under the helmet's brim, and the mouth.
    image.set(27, 23, kDeep);
    image.set(33, 23, kDeep);
    image.set(29, 27, kSkinShade);
    image.set(30, 27, kSkinShade);
    image.set(31, 27, kSkinShade);
    // The belt's buckle.
    image.set(29, 69, kKhaki);
    image.set(30, 69, kKhaki);
    image.set(29, 70, kKhakiShade);
    image.set(30, 70, kKhakiShade);
    return image;
}

}  // namespace pictures
