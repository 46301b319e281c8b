#include "tools/pictures/artwork.h"
#include "tools/pictures/figure.h"
#include "tools/pictures/palettes.h"

// The hostage scene, both seen from the front: a masked gunman in grey
// stands behind a hostage in blue, who is in front of him on the right; his
// left arm holds the hostage across the chest, his right hand holds a pistol
// to the hostage's head. Figure columns 2..62, rows 19..146.

namespace pictures {

using namespace hostage;

IndexedImage HostageScene() {
    Material grey = Plain({kGreyLight, kGrey, kGreyShade});
    grey.seam = kGreyDeep;
    Material sleeve = grey;
    const Material mask = Plain({kMaskLight, kMask, kMask});
    const Material black = Plain({kGreyDeep, kBlack, kBlack});
    const Material skin = Plain({kSkinLight, kSkin, kSkinShade});
    const Material hair = Plain({kHairLight, kHair, kHairShade});
    Material shirt = Plain({kBlueLight, kBlue, kBlueShade});
    shirt.seam = kNavy;
    Material trousers = Plain({kNavyLight, kNavy, kNavyShade});
    trousers.seam = kNavyShade;
    const Material shoes = Plain({kShoeLight, kShoe, kShoe});

    Figure figure(63, 153);
    // The gunman, behind: legs and boots, body, his mask.
    figure.Add(Either(Limb({16.5, 86}, 5.4, {15.5, 140}, 4.1), Limb({30.5, 86}, 5.4, {32, 140}, 4.1)), grey);
    figure.Add(Either(Either(Box(10.5, 138, 19.5, 143), Ellipse({14.5, 143}, 5.6, 3.4)),
                      Either(Box(26.5, 138, 35.5, 143), Ellipse({31.5, 143}, 5.6, 3.4))),
               black);
    figure.Add(Either(Polygon({{13, 40}, {31, 40}, {35, 47}, {33, 88}, {11, 88}, {9, 47}}),
                      Either(Ellipse({14, 46}, 5.2, 6), Ellipse({30, 46}, 5.2, 6))),
               grey);
    // His left shoulder, half behind the hostage's head.
    figure.Add(Ellipse({36, 45.5}, 6.5, 7.5), grey);
    figure.Add(Box(11, 82, 34, 85), black);  // belt
    figure.Add(Limb({22, 34}, 4.5, {22, 42}, 4.5), mask);
    figure.Add(Either(Ellipse({22, 26.4}, 7.4, 7.6), Ellipse({22, 31}, 7.0, 9.2)), mask);

    // The hostage, in front on the right.
    figure.Add(Either(Limb({41, 92}, 5.4, {40, 139}, 4.3), Limb({51, 92}, 5.4, {52, 139}, 4.3)),
               trousers);
    figure.Add(Either(Either(Box(36.5, 138, 44.5, 143), Ellipse({40, 143}, 4.8, 3.4)),
                      Either(Box(47.5, 138, 55.5, 143), Ellipse({52, 143}, 4.8, 3.4))),
               shoes);
    figure.Add(Either(Polygon({{39, 48}, {53, 48}, {57, 54}, {55, 93}, {36, 93}, {35, 54}}),
                      Either(Ellipse({39, 53}, 4.4, 5), Ellipse({53, 53}, 4.4, 5))),
               shirt);
    figure.Add(Limb({34.5, 54}, 3.5, {33.5, 80}, 3.0), shirt);
    figure.Add(Limb({57.5, 54}, 3.5, {58.8, 80}, 3.0), shirt);
    figure.Add(Ellipse({33.5, 84}, 3.0, 3.6), skin);
    figure.Add(Ellipse({59.5, 84}, 3.0, 3.6), skin);
    figure.Add(Box(42, 42, 50, 49), skin);  // neck
    figure.Add(Ellipse({46, 37}, 6.6, 8.2), skin);
    figure.Add(Either(Both(Ellipse({46, 35}, 7.4, 8.2), Box(0, 0, 63, 33)), Limb({39.4, 33}, 1.2, {39.4, 38}, 1.0)),
               hair);

    // His left arm across her chest, his gloved hand on her far shoulder.
    figure.Add(Limb({37, 60}, 3.8, {53, 58}, 3.4), sleeve);
    figure.Add(Ellipse({54.5, 57.5}, 3.0, 2.8), black);
    // His right arm: elbow out, the hand with the pistol at her temple.
    figure.Add(Either(Limb({10, 47}, 4.4, {5.6, 63}, 3.6), Limb({5.6, 63}, 3.6, {29, 43}, 3.0)), sleeve);
    figure.Add(Either(Either(Box(30, 36, 40, 38.6), Box(30, 38, 32.8, 44)), Ellipse({30.5, 41.5}, 3, 3)), black);

    IndexedImage image = figure.Render(HostagePalette());
    // The mask's eye slit.
    for (int x = 17; x <= 27; ++x) {
        image.Set(x, 27, kSkinShade);
        image.Set(x, 28, kSkin);
    }
    image.Set(19, 28, kEyeWhite);
    image.Set(20, 28, kBlack);
    image.Set(24, 28, kEyeWhite);
    image.Set(25, 28, kBlack);
    // Her face: brows, eyes looking at the pistol, an open mouth.
    image.Set(42, 34, kHairShade);
    image.Set(43, 34, kHairShade);
    image.Set(48, 34, kHairShade);
    image.Set(49, 34, kHairShade);
    image.Set(42, 36, kBlack);
    image.Set(43, 36, kEyeWhite);
    image.Set(48, 36, kBlack);
    image.Set(49, 36, kEyeWhite);
    image.Set(46, 38, kSkinShade);  // nose
    image.Set(46, 39, kSkinShade);
    image.Set(45, 41, kMouth);
    image.Set(46, 41, kMouth);
    image.Set(45, 42, kMouth);
    image.Set(46, 42, kMouth);
    return image;
}

}  // namespace pictures
