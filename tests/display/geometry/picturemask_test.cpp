// The pictures' masks as the build embeds them, the plain PBM they are read
// from, and the picture pixel the impact view shows under an impact.
#include "display/geometry/picturemask.h"

#include "display/geometry/geometry.h"
#include "tests/support/core/printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using display::MaskKind;
using display::PictureMask;

constexpr Point kCentre{200, 140};

TEST(PlainPbmTest, ReadsTheFormatAndRefusesWhatIsNotIt) {
    struct Case {
        const char* text;
        bool reads;
        int width;
        int height;
        int set;
    };
    const Case cases[] = {
        {"P1\n3 2\n010\n111\n", true, 3, 2, 4},
        {"P1 # a comment\n# another\n3 2 0 1 0 1 1 1", true, 3, 2, 4},
        {"P1\r\n2 1\r\n10\r\n", true, 2, 1, 1},
        {"P1\n3 2\n010\n11\n", false, 0, 0, 0},    // a digit short
        {"P1\n3 2\n010\n1110\n", false, 0, 0, 0},  // a digit more
        {"P1\n3 2\n010\n121\n", false, 0, 0, 0},   // not a bit
        {"P4\n3 2\n010\n111\n", false, 0, 0, 0},   // the binary kind
        {"P12\n3 2\n010\n111\n", false, 0, 0, 0},  // a magic that runs on
        {"P1\n0 2\n", false, 0, 0, 0},             // no width
        {"P1\n4097 1\n", false, 0, 0, 0},          // wider than any picture
        {"P1\n3\n", false, 0, 0, 0},               // no height
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<PictureMask> mask = display::readPlainPbm(c.text);
        ASSERT_EQ(mask.has_value(), c.reads);
        if (mask) {
            EXPECT_EQ(mask->width(), c.width);
            EXPECT_EQ(mask->height(), c.height);
            EXPECT_EQ(mask->count(), c.set);
        }
    }
    const PictureMask mask = *display::readPlainPbm("P1\n3 2\n010\n001\n");
    EXPECT_TRUE(mask.at(1, 0));
    EXPECT_TRUE(mask.at(2, 1));
    EXPECT_FALSE(mask.at(0, 0));
    EXPECT_FALSE(mask.at(3, 0)) << "outside is never set";
    EXPECT_FALSE(mask.at(-1, 1));
}

TEST(ProgramMasksTest, EachTargetHasItsFigureAndOnlyTheHostageSceneAHostage) {
    // The figure pixels the picture generator counts for each target.
    struct Case {
        TargetPicture picture;
        int figurePixels;
    };
    for (const Case& c :
         {Case{TargetPicture::SoldierStanding, 3367}, Case{TargetPicture::Hostage, 5146},
          Case{TargetPicture::SoldierKneeling, 2439}}) {
        SCOPED_TRACE(static_cast<int>(c.picture));
        const PictureMask* figure = display::pictureMask(c.picture, MaskKind::Figure);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->width(), display::kPictureWidth);
        EXPECT_EQ(figure->height(), display::kPictureHeight);
        EXPECT_EQ(figure->count(), c.figurePixels);
        EXPECT_TRUE(figure->at(display::kAnchorPixelX, display::kAnchorPixelY))
            << "the anchor pixel is the figure's";
        EXPECT_EQ(display::pictureMask(c.picture, MaskKind::Hostage) != nullptr,
                  c.picture == TargetPicture::Hostage);
    }
}

TEST(ProgramMasksTest, TheHostageLiesInsideTheFigureAndLeavesTheTakerOut) {
    const PictureMask& figure = *display::pictureMask(TargetPicture::Hostage, MaskKind::Figure);
    const PictureMask& hostage = *display::pictureMask(TargetPicture::Hostage, MaskKind::Hostage);
    ASSERT_EQ(hostage.width(), figure.width());
    ASSERT_EQ(hostage.height(), figure.height());
    for (int y = 0; y < hostage.height(); ++y) {
        for (int x = 0; x < hostage.width(); ++x) {
            if (hostage.at(x, y)) {
                ASSERT_TRUE(figure.at(x, y)) << x << ", " << y << " is ground";
            }
        }
    }
    // She is a good part of the scene, and not all of it.
    EXPECT_GT(hostage.count(), figure.count() / 3);
    EXPECT_LT(hostage.count(), figure.count() * 2 / 3);
    struct Pixel {
        int x, y;
        bool hostage;
        const char* what;
    };
    for (const Pixel& p :
         {Pixel{46, 37, true, "her face"}, Pixel{46, 75, true, "her shirt"},
          Pixel{52, 120, true, "her leg"}, Pixel{22, 26, false, "his mask"},
          Pixel{22, 60, false, "his body"}, Pixel{35, 37, false, "his pistol"},
          Pixel{45, 59, false, "his arm across her chest"},
          Pixel{54, 57, false, "his hand on her shoulder"}, Pixel{16, 120, false, "his leg"}}) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(figure.at(p.x, p.y));
        EXPECT_EQ(hostage.at(p.x, p.y), p.hostage);
    }
}

TEST(ImpactPixelTest, FollowsTheImpactViewsGeometryAndItsNearestPixel) {
    const double at100 = display::sceneScale(100.0);
    const double at1000 = display::sceneScale(1000.0);
    struct Case {
        Point offset;
        Point anchor;
        double scale;
        std::optional<Point> pixel;
    };
    const Case cases[] = {
        // On the anchor: the anchor pixel, at any range and aim.
        {{0, 0}, kCentre, at100, Point{29, 72}},
        {{-50, -50}, {150, 90}, at1000, Point{29, 72}},
        {{-50, 50}, {150, 190}, at1000, Point{29, 72}},
        // At 100 m a view pixel right shows column 29 + 0.68 ...: (5, 10)
        // lands on P = (205, 150), column floor(97 x 63 / 184) = 33.
        {{5, 10}, kCentre, at100, Point{33, 79}},
        // Beside the 92 x 224 picture at (157, 34): none.
        {{60, 0}, kCentre, at100, std::nullopt},
        {{-44, 0}, kCentre, at100, std::nullopt},
        {{-43, 0}, kCentre, at100, Point{0, 72}},
        // Zoomed out at 100 m: 375, 374 gives P = (288, 228) on the 21 x 52
        // picture at (189, 115), outside it.
        {{375, 374}, kCentre, at100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.offset.x << ", " << c.offset.y << " at scale " << c.scale);
        EXPECT_EQ(display::picturePixelAtImpact(c.offset, c.anchor, c.scale, kCentre), c.pixel);
    }
}

TEST(ImpactVerdictTest, TheHostageScenesThreeVerdicts) {
    // At 100 m with the anchor on the centre, the picture is 92 x 224 at
    // (157, 34): a picture pixel (px, py) shows at about (157 + px / 0.68,
    // 34 + py / 0.68); the offsets below aim at her face, his mask and the
    // ground between their heads.
    const double at100 = display::sceneScale(100.0);
    const auto verdict = [&](Point offset) {
        return display::impactVerdict(TargetPicture::Hostage, offset, kCentre, at100, kCentre);
    };
    const auto onPixel = [](int px, int py) {
        return Point{157 + static_cast<int>((px + 0.5) / 0.68) - 200,
                     34 + static_cast<int>((py + 0.5) / 0.68) - 140};
    };
    EXPECT_EQ(verdict(onPixel(46, 37)), display::ImpactVerdict::HostageHit);
    EXPECT_EQ(verdict(onPixel(22, 50)), display::ImpactVerdict::Hit);
    EXPECT_EQ(verdict(onPixel(33, 22)), display::ImpactVerdict::Miss);
    // No other picture has a hostage.
    EXPECT_EQ(
        display::impactVerdict(TargetPicture::SoldierStanding, {0, 0}, kCentre, at100, kCentre),
        display::ImpactVerdict::Hit);
    EXPECT_EQ(
        display::impactVerdict(TargetPicture::SoldierKneeling, {80, 0}, kCentre, at100, kCentre),
        display::ImpactVerdict::Miss);
}

}  // namespace
