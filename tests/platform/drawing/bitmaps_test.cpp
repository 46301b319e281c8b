// Bitmaps and icons by resource number: each picture decoded once, at its
// size, on the exact field grey, and the figures where the scene, the hit
// check and the shot group rely on them.
#include "platform/drawing/bitmaps.h"

#include <QColor>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Opaque, with 192 in each channel. The alpha byte is part of the value because QImage::pixel
// gives 255 there for an RGB32 image.
constexpr QRgb kFieldGrey = 0xFFC0C0C0;

// The match is exact: a pixel one step off the grey counts as figure. The coordinates must lie
// inside the image.
bool isGround(const QImage& image, int x, int y) { return image.pixel(x, y) == kFieldGrey; }

// Starts inside out, so the first figure pixel sets all four sides. If there is none, left and top
// stay 1000 and right and bottom stay -1. The start of 1000 relies on pictures smaller than that.
// All four sides are inclusive.
struct Extent {
    int left = 1000, top = 1000, right = -1, bottom = -1;
    int pixels = 0;
};

Extent figureOf(const QImage& image) {
    Extent extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isGround(image, x, y)) continue;
            extent.left = std::min(extent.left, x);
            extent.right = std::max(extent.right, x);
            extent.top = std::min(extent.top, y);
            extent.bottom = std::max(extent.bottom, y);
            ++extent.pixels;
        }
    }
    return extent;
}

// Ground pixels inside the figure: not reachable from the picture's edge
// through ground (4-connected). A shot there would count as a miss although
// it lies within the figure's outline.
int enclosedGround(const QImage& image) {
    const int w = image.width(), h = image.height();
    std::vector<bool> reached(static_cast<std::size_t>(w * h), false);
    std::vector<QPoint> pending;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The fill starts from every ground pixel on the border, not from one corner, since a
            // figure touching an edge can cut the outer ground into separate parts.
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && isGround(image, x, y))
                pending.emplace_back(x, y);
        }
    }
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        // The bounds are tested before the pixel is read, because neighbours are pushed below
        // without a check and may lie outside the picture.
        if (!image.rect().contains(p) || !isGround(image, p.x(), p.y())) continue;
        const auto at = static_cast<std::size_t>(p.y() * w + p.x());
        // A pixel can be pending several times, once for each neighbour that reached it. Skipping
        // those already reached is what makes the loop end.
        if (reached[at]) continue;
        reached[at] = true;
        pending.insert(pending.end(),
                       {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    int enclosed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Ground the fill never reached is shut in by figure pixels. A gap that touches the
            // outer ground only diagonally counts as shut in too, as the fill moves in four
            // directions.
            if (isGround(image, x, y) && !reached[static_cast<std::size_t>(y * w + x)]) ++enclosed;
        }
    }
    return enclosed;
}

struct TargetCase {
    int id;
    const char* name;
    int left, top, right, bottom;
    int pixels;  // the figure-pixel count the pictures are drawn to
    // The most enclosed ground pixels the picture may have: 2 for the hostage, none for the other
    // two.
    int enclosedAllowed;
};

class TargetPictureTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetPictureTest, FigureLiesExactlyWhereTheSceneExpectsIt) {
    const TargetCase& c = GetParam();
    const QImage& image = platform::bitmap(c.id);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(63, 153));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    for (const QPoint& corner : {QPoint(0, 0), QPoint(62, 0), QPoint(0, 152), QPoint(62, 152)}) {
        EXPECT_EQ(image.pixel(corner), kFieldGrey)
            << "ground at " << corner.x() << "," << corner.y();
    }
    const Extent figure = figureOf(image);
    EXPECT_EQ(figure.left, c.left);
    EXPECT_EQ(figure.right, c.right);
    EXPECT_EQ(figure.top, c.top);
    EXPECT_EQ(figure.bottom, c.bottom);
    // Allows a twentieth either way, in whole pixels: for 3412 that is 170, so 3242 to 3582 pass.
    EXPECT_LE(std::abs(figure.pixels - c.pixels), c.pixels / 20)
        << "figure pixels: " << figure.pixels;
    EXPECT_FALSE(isGround(image, 29, 72)) << "the anchor pixel must be figure";
    EXPECT_LE(enclosedGround(image), c.enclosedAllowed);
}

TEST_P(TargetPictureTest, FigureIsShadedWithSeveralTones) {
    const QImage& image = platform::bitmap(GetParam().id);
    std::vector<QRgb> tones;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            // Gathers each colour other than the ground once, so the count below is of distinct
            // tones and a flat silhouette would fail.
            if (colour != kFieldGrey &&
                std::find(tones.begin(), tones.end(), colour) == tones.end()) {
                tones.push_back(colour);
            }
        }
    }
    EXPECT_GE(tones.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TargetPictureTest,
    ::testing::Values(TargetCase{132, "StandingSoldier", 12, 8, 48, 137, 3412, 0},
                      TargetCase{144, "Hostage", 2, 19, 62, 146, 5027, 2},
                      TargetCase{147, "KneelingRifleman", 9, 31, 62, 121, 2391, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The colours met walking from an edge to the centre, each run once.
std::vector<QRgb> runsBetween(const QImage& image, QPoint from, QPoint step, int count) {
    // Only neighbouring repeats are merged, so a colour met again later is listed again: red, red,
    // white, red gives red, white, red. The walk reads `count` pixels, the first being `from`
    // itself.
    std::vector<QRgb> runs;
    for (int i = 0; i < count; ++i, from += step) {
        const QRgb colour = image.pixel(from);
        if (runs.empty() || runs.back() != colour) runs.push_back(colour);
    }
    return runs;
}

TEST(BullseyeTest, RingsFromTheEdgeToTheDarkGreyCentre) {
    const QImage& image = platform::bitmap(145);
    ASSERT_EQ(image.size(), QSize(63, 63));
    // Taken from the picture rather than fixed here; the walks below then require this same red on
    // every side and in both red rings.
    const QRgb red = image.pixel(0, 31);
    const QColor centre = image.pixelColor(31, 31);
    // Equal red, green and blue make it a neutral grey, and below 192 it is darker than the field.
    EXPECT_EQ(centre.red(), centre.green());
    EXPECT_EQ(centre.green(), centre.blue());
    EXPECT_LT(centre.red(), 192) << "the centre dot is dark grey";
    EXPECT_GT(qRed(red), 2 * qGreen(red)) << "the outer ring is red";
    // From each of the four edges' middle pixels to the centre.
    const struct {
        QPoint from, step;
    } walks[] = {{{0, 31}, {1, 0}}, {{62, 31}, {-1, 0}}, {{31, 0}, {0, 1}}, {{31, 62}, {0, -1}}};
    for (const auto& walk : walks) {
        // Gives each walk its own number in a failure: 31, 6231, 3100 and 3162.
        SCOPED_TRACE(walk.from.x() * 100 + walk.from.y());
        // 32 pixels take in both ends, 0 to 31 or 62 down to 31, so the last one is the centre.
        const std::vector<QRgb> runs = runsBetween(image, walk.from, walk.step, 32);
        // Exactly four runs also means hard edges: one blended pixel between two rings would add a
        // fifth.
        ASSERT_EQ(runs.size(), 4u);
        EXPECT_EQ(runs[0], red);
        EXPECT_EQ(runs[1], 0xFFFFFFFF);
        EXPECT_EQ(runs[2], red);
        EXPECT_EQ(runs[3], centre.rgb());
    }
    for (const QPoint& corner : {QPoint(0, 0), QPoint(62, 0), QPoint(0, 62), QPoint(62, 62)}) {
        EXPECT_EQ(image.pixel(corner), kFieldGrey);
    }
}

TEST(ToolbarStripTest, EightButtonImagesOnTheFieldGrey) {
    const QImage& image = platform::bitmap(128);
    ASSERT_EQ(image.size(), QSize(168, 15));
    for (int button = 0; button < 8; ++button) {
        SCOPED_TRACE(button);
        int drawn = 0;
        for (int y = 0; y < 15; ++y) {
            // Each button has a cell 21 pixels wide, eight of them making the 168: button 3 covers
            // x 63 to 83. The bounds below reject a cell that is nearly empty or has no ground
            // left.
            for (int x = 0; x < 21; ++x) drawn += isGround(image, button * 21 + x, y) ? 0 : 1;
        }
        EXPECT_GT(drawn, 25);
        EXPECT_LT(drawn, 21 * 15);
    }
}

TEST(BitmapTest, DecodedOnceAndKept) {
    const QImage& first = platform::bitmap(132);
    const QImage& again = platform::bitmap(132);
    // The address is compared, not the content, so a second decoding into another QImage would
    // fail even with equal pixels.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.constBits(), again.constBits());
    EXPECT_NE(&platform::bitmap(144), &first);
}

TEST(BitmapTest, UnknownNumberGivesANullImage) {
    // 129 is an icon's number but no bitmap's, so the two kinds are looked up apart.
    for (int id : {0, 129, 133, 146, 999, -1}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(platform::bitmap(id).isNull());
    }
}

TEST(IconTest, BothIconsHaveTheirTwoSizesOnATransparentGround) {
    for (int id : {128, 129}) {
        SCOPED_TRACE(id);
        const QIcon icon = platform::icon(id);
        ASSERT_FALSE(icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(32, 32)));
        EXPECT_TRUE(sizes.contains(QSize(16, 16)));
        for (int size : {32, 16}) {
            const QImage image = icon.pixmap(size, size).toImage();
            ASSERT_EQ(image.size(), QSize(size, size));
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corner of the " << size << " image";
            EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255)
                << "middle of the " << size << " image";
        }
    }
    EXPECT_TRUE(platform::icon(130).isNull());
}

// A file of iconWithFiles is decoded when a size it serves is first asked
// for, not before: each file here is written only after the icon was made,
// so an icon that decoded them at once would show none of them. A base
// size keeps its own image; a size between two is served by the next one up,
// one beyond them all by the largest.
TEST(IconTest, AnIconsFilesAreDecodedWhenTheirSizeIsFirstAskedFor) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto pathOf = [&](int size) {
        return folder.filePath(QStringLiteral("%1.png").arg(size));
    };
    const QIcon base = platform::icon(128);
    // Each file's size is stated with its path, which lets the icon list its sizes before any file
    // exists. The 32 file deliberately clashes with the base's own 32 image.
    const QIcon icon = platform::iconWithFiles(
        base,
        {{pathOf(24), QSize(24, 24)}, {pathOf(32), QSize(32, 32)}, {pathOf(64), QSize(64, 64)}});
    // Hues 72, 96 and 192 for the three sizes, so the middle pixel alone tells which file an image
    // came from. Being a single colour, the file keeps it when scaled.
    const auto colourOf = [](int size) { return QColor::fromHsv(size * 3, 200, 200).rgb(); };
    for (int size : {24, 32, 64}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colourOf(size));
        ASSERT_TRUE(image.save(pathOf(size)));
    }
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    // 32 is listed once although both the base and a file have it.
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {64, 64}}));

    struct Case {
        int asked;
        QSize shown;
        int from;  // the file's size, or 0 for the base's own image
    };
    // 20 is scaled down from the 24 file and 48 from the 64 file, while 100 stays at 64 because
    // nothing is enlarged. 32 comes from the base, not from its file.
    const Case cases[] = {{16, {16, 16}, 0},  {20, {20, 20}, 24}, {24, {24, 24}, 24},
                          {32, {32, 32}, 0},  {48, {48, 48}, 64}, {64, {64, 64}, 64},
                          {100, {64, 64}, 64}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.asked);
        const QImage image = icon.pixmap(each.asked, each.asked).toImage();
        // Must hold before the middle pixel is read, and a stop here keeps a null image from
        // reaching that step.
        ASSERT_EQ(image.size(), each.shown);
        const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
        if (each.from != 0) {
            EXPECT_EQ(middle, colourOf(each.from));
        } else {
            // The base is asked for the same size and the same pixel compared; in both such cases,
            // 16 and 32, the size shown is the size asked for.
            EXPECT_EQ(middle, base.pixmap(each.asked, each.asked)
                                  .toImage()
                                  .pixel(each.asked / 2, each.asked / 2));
        }
    }
}

}  // namespace
