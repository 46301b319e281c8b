// Colours and elliptic regions, the objects a surface draws with; regions are
// also what the view's click check asks, without any surface.
#include "platform/drawing/gdiobjects.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::EllipticRegion;
using platform::RGB;

TEST(ColourTest, ColorrefIsBlueGreenRedFromTheTop) {
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(RGB(0, 100, 50), 0x326400u);
    EXPECT_EQ(RGB(192, 192, 192), 12632256u);
    EXPECT_EQ(platform::toQColor(0x326400), QColor(0, 100, 50));
    EXPECT_EQ(platform::fromQRgb(qRgba(0, 100, 50, 17)), 0x326400u);
}

TEST(EllipticRegionTest, ScopeDiscRimPixels) {
    // The scope's box: 250 pixels across, right and bottom exclusive.
    const EllipticRegion scope(75, 15, 325, 265);
    struct Case {
        int x, y;
        bool inside;
    } const cases[] = {
        {200, 140, true},
        {75, 140, true},
        {74, 140, false},
        {324, 140, true},
        {325, 140, false},
        {75, 139, true},
        {200, 15, true},
        {200, 14, false},
        {199, 264, true},
        {199, 265, false},
        {75, 15, false},
        {324, 264, false},
        // Along the diagonal a pixel centre may lie 125 / sqrt(2) = 88.4 out
        // from the centre (200, 140) on both axes: 87.5 is in, 88.5 out.
        {112, 52, true},
        {111, 51, false},
        {287, 227, true},
        {288, 228, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(scope.contains(c.x, c.y), c.inside);
    }
}

TEST(EllipticRegionTest, EveryRowIsSymmetricAndTheDiscIs250Across) {
    const EllipticRegion scope(75, 15, 325, 265);
    int widest = 0;
    for (int y = 0; y < 300; ++y) {
        int count = 0;
        for (int x = 0; x < 400; ++x) {
            count += scope.contains(x, y) ? 1 : 0;
            EXPECT_EQ(scope.contains(x, y), scope.contains(399 - x, y)) << x << ", " << y;
            EXPECT_EQ(scope.contains(x, y), scope.contains(x, 279 - y)) << x << ", " << y;
        }
        widest = std::max(widest, count);
    }
    EXPECT_EQ(widest, 250);
}

TEST(EllipticRegionTest, EmptyAndHugeBoxes) {
    EXPECT_FALSE(EllipticRegion(10, 10, 10, 20).contains(10, 15));
    EXPECT_FALSE(EllipticRegion(20, 10, 10, 20).contains(15, 15));
    EXPECT_TRUE(EllipticRegion(10, 10, 10, 20).toQRegion().isEmpty());
    // A box spanning the whole int range must not overflow the exact test.
    const EllipticRegion huge(-2147483647, -2147483647, 2147483647, 2147483647);
    EXPECT_TRUE(huge.contains(0, 0));
    EXPECT_FALSE(huge.contains(-2147483647, -2147483647));
}

TEST(EllipticRegionTest, QtRegionHoldsExactlyTheContainedPixels) {
    struct Case {
        int left, top, right, bottom;
    } const cases[] = {
        {75, 15, 325, 265}, {3, 4, 10, 9}, {0, 0, 1, 1}, {-20, 5, 37, 80}, {10, 10, 13, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom);
        const EllipticRegion region(c.left, c.top, c.right, c.bottom);
        const QRegion pixels = region.toQRegion();
        for (int y = c.top - 2; y < c.bottom + 2; ++y) {
            for (int x = c.left - 2; x < c.right + 2; ++x) {
                ASSERT_EQ(pixels.contains(QPoint(x, y)), region.contains(x, y)) << x << ", " << y;
            }
        }
    }
}

}  // namespace
