#include "tools/pictures/artwork.h"
#include "tools/pictures/figure.h"
#include "tools/pictures/palettes.h"

// The hostage scene, both seen from the front: a masked gunman in grey
// stands behind a hostage in blue, who is in front of him on the right; his
// left arm holds the hostage across the chest, his right hand holds a pistol
// to the hostage's head. Figure columns 2..62, rows 19..146.

namespace pictures {

using namespace hostage;

namespace {

struct Drawn {
    IndexedImage image;
    std::vector<bool> hostage;
};

Drawn drawHostageScene() {
    Material grey = plain({kGreyLight, kGrey, kGreyShade});
    grey.seam = kGreyDeep;
    Material sleeve = grey;
    const Material mask = plain({kMaskLight, kMask, kMask});
    const Material black = plain({kGreyDeep, kBlack, kBlack});
    const Material skin = plain({kSkinLight, kSkin, kSkinShade});
    const Material hair = plain({kHairLight, kHair, kHairShade});
    Material shirt = plain({kBlueLight, kBlue, kBlueShade});
    shirt.seam = kNavy;
    Material trousers = plain({kNavyLight, kNavy, kNavyShade});
    trousers.seam = kNavyShade;
    const Material shoes = plain({kShoeLight, kShoe, kShoe});

    Figure figure(63, 153);
    // The gunman, behind: legs and boots, body, his mask.
    figure.add(
        either(limb({16.5, 86}, 5.4, {15.5, 140}, 4.1), limb({30.5, 86}, 5.4, {32, 140}, 4.1)),
        grey);
    figure.add(either(either(box(10.5, 138, 19.5, 143), ellipse({14.5, 143}, 5.6, 3.4)),
                      either(box(26.5, 138, 35.5, 143), ellipse({31.5, 143}, 5.6, 3.4))),
               black);
    figure.add(either(polygon({{13, 40}, {31, 40}, {35, 47}, {33, 88}, {11, 88}, {9, 47}}),
                      either(ellipse({14, 46}, 5.2, 6), ellipse({30, 46}, 5.2, 6))),
               grey);
    // His left shoulder, half behind the hostage's head.
    figure.add(ellipse({36, 45.5}, 6.5, 7.5), grey);
    figure.add(box(11, 82, 34, 85), black);  // belt
    figure.add(limb({22, 34}, 4.5, {22, 42}, 4.5), mask);
    figure.add(either(ellipse({22, 26.4}, 7.4, 7.6), ellipse({22, 31}, 7.0, 9.2)), mask);

    // The hostage, in front on the right.
    const int firstOfHostage = figure.add(
        either(limb({41, 92}, 5.4, {40, 139}, 4.3), limb({51, 92}, 5.4, {52, 139}, 4.3)), trousers);
    figure.add(either(either(box(36.5, 138, 44.5, 143), ellipse({40, 143}, 4.8, 3.4)),
                      either(box(47.5, 138, 55.5, 143), ellipse({52, 143}, 4.8, 3.4))),
               shoes);
    figure.add(either(polygon({{39, 48}, {53, 48}, {57, 54}, {55, 93}, {36, 93}, {35, 54}}),
                      either(ellipse({39, 53}, 4.4, 5), ellipse({53, 53}, 4.4, 5))),
               shirt);
    figure.add(limb({34.5, 54}, 3.5, {33.5, 80}, 3.0), shirt);
    figure.add(limb({57.5, 54}, 3.5, {58.8, 80}, 3.0), shirt);
    figure.add(ellipse({33.5, 84}, 3.0, 3.6), skin);
    figure.add(ellipse({59.5, 84}, 3.0, 3.6), skin);
    figure.add(box(42, 42, 50, 49), skin);  // neck
    figure.add(ellipse({46, 37}, 6.6, 8.2), skin);
    const int lastOfHostage =
        figure.add(either(both(ellipse({46, 35}, 7.4, 8.2), box(0, 0, 63, 33)),
                          limb({39.4, 33}, 1.2, {39.4, 38}, 1.0)),
                   hair);

    // His left arm across her chest, his gloved hand on her far shoulder.
    figure.add(limb({37, 60}, 3.8, {53, 58}, 3.4), sleeve);
    figure.add(ellipse({54.5, 57.5}, 3.0, 2.8), black);
    // His right arm: elbow out, the hand with the pistol at her temple.
    figure.add(either(limb({10, 47}, 4.4, {5.6, 63}, 3.6), limb({5.6, 63}, 3.6, {29, 43}, 3.0)),
               sleeve);
    figure.add(
        either(either(box(30, 36, 40, 38.6), box(30, 38, 32.8, 44)), ellipse({30.5, 41.5}, 3, 3)),
        black);

    IndexedImage image = figure.render(hostagePalette());
    // The mask's eye slit.
    for (int x = 17; x <= 27; ++x) {
        image.set(x, 27, kSkinShade);
        image.set(x, 28, kSkin);
    }
    image.set(19, 28, kEyeWhite);
    image.set(20, 28, kBlack);
    image.set(24, 28, kEyeWhite);
    image.set(25, 28, kBlack);
    // Her face: brows, eyes looking at the pistol, an open mouth.
    image.set(42, 34, kHairShade);
    image.set(43, 34, kHairShade);
    image.set(48, 34, kHairShade);
    image.set(49, 34, kHairShade);
    image.set(42, 36, kBlack);
    image.set(43, 36, kEyeWhite);
    image.set(48, 36, kBlack);
    image.set(49, 36, kEyeWhite);
    image.set(46, 38, kSkinShade);  // nose
    image.set(46, 39, kSkinShade);
    image.set(45, 41, kMouth);
    image.set(46, 41, kMouth);
    image.set(45, 42, kMouth);
    image.set(46, 42, kMouth);
    // Her pixels are those her parts show where his arms and pistol, drawn
    // after her, leave them; the marks of her face lie on her head.
    return {std::move(image), figure.shownParts(firstOfHostage, lastOfHostage)};
}

}  // namespace

IndexedImage hostageScene() { return drawHostageScene().image; }

std::vector<bool> hostageOfHostageScene() { return drawHostageScene().hostage; }

}  // namespace pictures
