#include "tools/pictures/artwork.h"
#include "tools/pictures/figure.h"
#include "tools/pictures/palettes.h"

// The standing soldier seen from the front at port arms: helmet, camouflage
// uniform, the rifle held across the body, black boots. Figure columns 12..48,
// rows 8..137.

namespace pictures {

using namespace soldier;

IndexedImage StandingSoldier() {
    const Material camouflage = Camouflage({{kOliveLight, kOlive, kOliveShade},
                                            {kGreenLight, kGreen, kGreenShade},
                                            {kKhaki, kKhaki, kKhakiShade}},
                                           {0.44, 0.64}, 5.0, 11);
    Material uniform = camouflage;
    uniform.seam = kDeep;
    // The sleeves' pattern does not run on from the jacket's, so the arms
    // stand apart from the body.
    Material sleeves = uniform;
    sleeves.seed = 23;
    const Material helmet = Plain({kOlive, kOliveShade, kDeep});
    const Material skin = Plain({kSkinLight, kSkin, kSkinShade});
    const Material black = Plain({kDarkGrey, kBlack, kBlack});
    const Material webbing = Plain({kOliveShade, kDeep, kDeep});

    Figure figure(63, 153);
    // Legs, behind the jacket.
    figure.Add(Either(Limb({23.2, 76}, 7.6, {22.4, 103}, 6.3), Limb({22.4, 103}, 6.3, {22.8, 127}, 5.8)),
               uniform);
    figure.Add(Either(Limb({36.8, 76}, 7.6, {37.6, 103}, 6.3), Limb({37.6, 103}, 6.3, {37.2, 127}, 5.8)),
               uniform);
    // Boots.
    figure.Add(Either(Box(18.5, 126, 27.5, 134), Ellipse({22.5, 134}, 6.2, 3.5)), black);
    figure.Add(Either(Box(32.5, 126, 41.5, 134), Ellipse({37.5, 134}, 6.2, 3.5)), black);
    // Jacket.
    figure.Add(Either(Polygon({{19, 30}, {41, 30}, {45, 36}, {43, 60}, {44, 77}, {16, 77}, {17, 60}, {15, 36}}),
                      Either(Ellipse({20, 35}, 4.5, 5), Ellipse({40, 35}, 4.5, 5))),
               uniform);
    // Webbing: shoulder straps, belt and two pouches.
    figure.Add(Either(Limb({22, 31}, 1.1, {21, 67}, 1.1), Limb({38, 31}, 1.1, {39, 67}, 1.1)),
               Plain({kDeep, kDeep, kDeep}, true));
    figure.Add(Box(16, 68, 44, 71), webbing);
    figure.Add(Either(Either(Box(18, 64, 23, 70), Ellipse({20.5, 70}, 2.6, 2.2)),
                      Either(Box(37, 64, 42, 70), Ellipse({39.5, 70}, 2.6, 2.2))), Plain({kOlive, kOliveShade, kDeep}));
    // Upper arms.
    figure.Add(Limb({18, 35}, 5.2, {16.5, 52}, 4.5), sleeves);
    figure.Add(Limb({42, 35}, 5.2, {43.5, 52}, 4.5), sleeves);
    // Neck, face and helmet.
    figure.Add(Box(26.5, 24, 33.5, 31), skin);
    figure.Add(Ellipse({30, 22}, 6.5, 7.5), skin);
    figure.Add(Either(Both(Ellipse({30, 19.5}, 10.2, 11.8), Box(0, 0, 63, 19)), Ellipse({30, 19.5}, 11.5, 2.2)),
               helmet);
    // The rifle across the body, muzzle up to the soldier's left.
    figure.Add(Either(Either(Limb({20, 76}, 2.8, {25, 63}, 2.2), Limb({25, 63}, 2.0, {40, 29}, 2.0)),
                      Either(Limb({40, 29}, 1.0, {46, 14}, 0.9), Limb({31, 49}, 1.6, {36, 51.5}, 1.6))),
               black);
    // Forearms and hands on the rifle.
    figure.Add(Limb({16.5, 52}, 4.5, {23, 64}, 3.6), sleeves);
    figure.Add(Limb({43.5, 52}, 4.5, {37, 41}, 3.6), sleeves);
    figure.Add(Ellipse({24, 65}, 3.2, 3), skin);
    figure.Add(Ellipse({36.5, 40.5}, 3.2, 3), skin);

    IndexedImage image = figure.Render(SoldierPalette());
    // Eyes under the helmet's brim, and the mouth.
    image.Set(27, 23, kDeep);
    image.Set(33, 23, kDeep);
    image.Set(29, 27, kSkinShade);
    image.Set(30, 27, kSkinShade);
    image.Set(31, 27, kSkinShade);
    // The belt's buckle.
    image.Set(29, 69, kKhaki);
    image.Set(30, 69, kKhaki);
    image.Set(29, 70, kKhakiShade);
    image.Set(30, 70, kKhakiShade);
    return image;
}

}  // namespace pictures
