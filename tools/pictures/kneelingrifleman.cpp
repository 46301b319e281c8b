#include "tools/pictures/artwork.h"
#include "tools/pictures/figure.h"
#include "tools/pictures/palettes.h"

// The kneeling rifleman seen from his left: down on the right knee, the left
// knee up and the left elbow on it, a black rifle at the shoulder aimed to
// the upper right, camouflage uniform and a pack. Figure columns 9..62,
// rows 31..121.

namespace pictures {

using namespace soldier;

IndexedImage kneelingRifleman() {
    Material uniform = camouflage({{kOliveLight, kOlive, kOliveShade},
                                   {kGreenLight, kGreen, kGreenShade},
                                   {kKhaki, kKhaki, kKhakiShade}},
                                  {0.44, 0.64}, 4.5, 31);
    uniform.seam = kDeep;
    // The far side of the body lies in its own shadow.
    const Material farSide = camouflage({{kOlive, kOliveShade, kDeep},
                                         {kGreen, kGreenShade, kDeep},
                                         {kKhakiShade, kKhakiShade, kDeep}},
                                        {0.44, 0.64}, 4.5, 37);
    Material sleeve = uniform;
    sleeve.seed = 41;
    const Material helmet = plain({kOlive, kOliveShade, kDeep});
    const Material skin = plain({kSkinLight, kSkin, kSkinShade});
    const Material black = plain({kDarkGrey, kBlack, kBlack});
    const Material pack = plain({kOlive, kOliveShade, kDeep});

    Figure figure(63, 153);
    // The right leg, down: thigh to the knee on the ground, shin back along
    // the ground, boot on its toes.
    figure.add(either(limb({25, 86}, 6.3, {35, 113}, 5.0), limb({35, 115}, 4.8, {17, 114}, 3.9)),
               farSide);
    figure.add(polygon({{8.5, 121.4}, {11.5, 110}, {18.5, 108}, {20.5, 117}, {16, 121.4}}), black);
    // Pack on the back.
    figure.add(polygon({{19, 56}, {27, 53}, {31, 74}, {22, 78}, {19, 72}}), pack);
    figure.add(limb({24.5, 56}, 1.0, {27, 76}, 1.0), plain({kDeep, kDeep, kDeep}, true));
    // Body, leaning into the rifle.
    figure.add(polygon({{31, 50}, {42, 53}, {35, 87}, {20, 88}}), uniform);
    // The left leg, up: thigh forward to the knee, shin down, boot flat.
    figure.add(either(limb({27, 85}, 6.8, {47, 82}, 5.5), limb({48, 84}, 5.4, {49, 112}, 4.4)),
               uniform);
    figure.add(either(polygon({{44, 109}, {54, 112}, {58, 116}, {58, 121.4}, {44, 121.4}}),
                      ellipse({55, 118}, 3.5, 3.4)),
               black);
    // Neck, face in profile and helmet.
    figure.add(limb({36, 47}, 3.5, {37, 53}, 3.5), skin);
    figure.add(either(ellipse({40, 44}, 5.2, 5.6), limb({44, 43}, 1.4, {45.5, 46}, 1.0)), skin);
    figure.add(either(both(ellipse({37.5, 40.5}, 8.2, 9.8), box(0, 0, 63, 40.5)),
                      limb({28.5, 41.5}, 1.4, {46.5, 41.5}, 1.4)),
               helmet);
    // Between the left arm and the chest: the right arm, in shadow.
    figure.add(polygon({{35, 50}, {51, 43}, {46, 72}, {44, 80}, {35, 80}}), farSide);
    // The right hand on the grip, beyond the rifle.
    figure.add(ellipse({37, 55}, 2.8, 2.8), skin);
    // The rifle: butt in the shoulder, under the cheek, muzzle up to the right.
    figure.add(
        either(either(limb({30, 58}, 2.8, {38, 52.5}, 2.2), limb({38, 52.5}, 1.9, {55, 41}, 1.9)),
               either(limb({55, 41}, 1.0, {62, 36.4}, 0.9), limb({44, 49}, 1.6, {46.5, 54}, 1.5))),
        black);
    // The left arm: elbow on the knee, hand under the fore-end.
    figure.add(either(limb({36, 56}, 4.6, {45, 74}, 3.8), limb({45, 74}, 3.6, {51, 46}, 3.0)),
               sleeve);
    figure.add(ellipse({51.5, 45}, 2.6, 2.4), skin);

    IndexedImage image = figure.render(soldierPalette());
    // The eye, looking along the rifle.
    image.set(42, 43, kDeep);
    return image;
}

}  // namespace pictures
