// The display's geometry against every worked number of the scene, the
// impact view and the shot group.
#include "display/geometry/geometry.h"

#include "tests/display/printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using display::PictureRect;

// Every call below that takes a centre is given this point, and the expected numbers are worked
// out for it. The bounds loops repeat it as plain 200 and 140, so moving the centre means changing
// those literals too.
constexpr Point kCentre{200, 140};
const double kScaleAt100 = display::sceneScale(100.0);
const double kScaleAt1000 = display::sceneScale(1000.0);

// In-range values simply lose their fraction, so 224.99999999999997 gives 224 and -0.5 gives 0.
// 3e9 lies above the largest int, 2147483647, where a bare cast would be undefined behaviour. The
// clamped results, and 0 for NaN, are therefore part of what callers may count on.
TEST(TruncateTest, TowardZeroAndSaturatingBeyondInt) {
    struct Case {
        double value;
        int expected;
    } const cases[] = {
        {-1.9, -1},
        {1.9, 1},
        {-2.647, -2},
        {224.99999999999997, 224},
        {-0.5, 0},
        {3e9, std::numeric_limits<int>::max()},
        {-3e9, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(display::truncate(c.value), c.expected);
    }
}

// The comparisons are exact on purpose of the rule being checked: 100 * 0.005 = 0.5, then * 1.36 =
// 0.68. Regrouping the factors can change the last bit, which a tolerance would hide and a later
// truncation can turn into a whole pixel.
TEST(SceneGeometryTest, ScaleIsTwoFactorsInOrder) {
    EXPECT_EQ(kScaleAt100, 0.68);
    EXPECT_EQ(kScaleAt1000, 6.800000000000001);
    EXPECT_EQ(display::sceneScale(147.0), (147.0 * 0.005) * 1.36);
}

// The size is 63 and 153 divided by the scale, and the corner is the anchor less 29 and 72 divided
// by it, each truncated. At 1000 m the scale is 6.8: 63 / 6.8 = 9.26 gives width 9, 153 / 6.8 =
// 22.5 gives height 22, and 200 - 4.26 = 195.74 gives left 195.
TEST(SceneGeometryTest, PictureSizeAndCornerPerRange) {
    struct Case {
        double range;
        PictureRect picture;
    } const cases[] = {
        // 153 / 0.68 is just under 225 in doubles: 224, not 225.
        {100, {157, 34, 92, 224}}, {200, {178, 87, 46, 112}}, {300, {185, 104, 30, 75}},
        {500, {191, 118, 18, 44}}, {800, {194, 126, 11, 28}}, {1000, {195, 129, 9, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " m");
        const display::SceneGeometry geometry = display::sceneGeometry(c.range, 200.0, 140.0);
        EXPECT_EQ(geometry.scale, display::sceneScale(c.range));
        EXPECT_EQ(geometry.picture, c.picture);
    }
}

// At each of these ranges the height is a whole number on paper, for example 153 / 0.85 = 180 at
// 125 m. The last bit of the scale thus decides between 180 and 179, which makes these the ranges
// where a merged factor shows up.
TEST(SceneGeometryTest, TwoFactorsKeepThePictureAPixelShorterThanOneFactorWould) {
    struct Case {
        double range;
        int height;
    } const cases[] = {{100, 224}, {125, 179}, {180, 124}, {250, 89},
                       {375, 59},  {500, 44},  {750, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " m");
        EXPECT_EQ(display::sceneGeometry(c.range, 200.0, 140.0).picture.height, c.height);
        // The single precomputed factor would give one pixel more here.
        EXPECT_EQ(static_cast<int>(153.0 / (c.range * 0.0068)), c.height + 1);
    }
}

// Truncation differs from rounding down only when a corner is negative, that is when the picture
// starts outside the view. The anchor moves the corner but not the size, so width and height stay
// 92 and 224 throughout.
TEST(SceneGeometryTest, CornersTruncateTowardZero) {
    struct Case {
        double x, y;
        int left, top;
    } const cases[] = {
        {40.0, 140.0, -2, 34},    // 40 - 42.647 = -2.647: -2, not -3
        {200.0, 50.0, 157, -55},  // 50 - 105.88 = -55.88
        {0.0, 0.0, -42, -105},
        {201.0, 141.0, 158, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor (" << c.x << ", " << c.y << ")");
        const PictureRect picture = display::sceneGeometry(100.0, c.x, c.y).picture;
        EXPECT_EQ(picture.left, c.left);
        EXPECT_EQ(picture.top, c.top);
        EXPECT_EQ(picture.width, 92);
        EXPECT_EQ(picture.height, 224);
    }
}

// One impact and the results expected for it. The offset is counted from the view's centre and the
// anchor is a position in the scene, so the two must be combined before anything is scaled.
struct ImpactCase {
    // Also becomes the suffix of the generated test's name, so it has to be unique in the suite
    // and made of characters googletest accepts there.
    const char* name;
    Point offset;
    Point anchor;
    double scale;
    // The larger of the two distances from the anchor, without its sign. It is 64 bits wide
    // because two int coordinates can lie further apart than an int can hold.
    std::int64_t farther;
    // The farther distance times the scene's scale. Above 60 the view zooms out; up to there the
    // zoom stays 0.68.
    double reach;
    double zoom;
    Point point;
    PictureRect picture;
};

// googletest finds this by the argument's type and prints the case's name in failures in place of
// its raw contents.
void PrintTo(const ImpactCase& c, std::ostream* out) { *out << c.name; }

class ImpactGeometryTest : public testing::TestWithParam<ImpactCase> {};

TEST_P(ImpactGeometryTest, ZoomPointAndPictureOfTheImpactView) {
    const ImpactCase& c = GetParam();
    const display::ImpactGeometry geometry =
        display::impactGeometry(c.offset, c.anchor, c.scale, kCentre);
    EXPECT_EQ(geometry.farther, c.farther);
    EXPECT_EQ(geometry.reach, c.reach);
    // Only the zoom has a tolerance. The reach above is compared bit for bit, so expected values
    // such as 6.800000000000001 must keep all their digits.
    EXPECT_NEAR(geometry.zoom, c.zoom, 1e-12);
    // The ratio turns scene pixels into view pixels. At 1000 m and base zoom it is 6.8 / 0.68 =
    // 10, so a shot 3 right and 8 up is marked 30 right and 80 up, at (230, 60).
    EXPECT_EQ(geometry.ratio, c.scale / geometry.zoom);
    EXPECT_EQ(geometry.point, c.point);
    EXPECT_EQ(geometry.picture, c.picture);
}

// The impact view puts the anchor on its centre, so at base zoom this rectangle holds for any
// range and any anchor.
const PictureRect kPictureAt068{157, 34, 92, 224};

INSTANTIATE_TEST_SUITE_P(
    Impacts, ImpactGeometryTest,
    testing::Values(ImpactCase{"defaults",
                               {5, 10},
                               {200, 140},
                               kScaleAt100,
                               10,
                               6.800000000000001,
                               0.68,
                               {205, 150},
                               kPictureAt068},
                    ImpactCase{"onTheAnchor",
                               {0, 0},
                               {200, 140},
                               kScaleAt100,
                               0,
                               0.0,
                               0.68,
                               {200, 140},
                               kPictureAt068},
                    ImpactCase{"rightOfThePicture",
                               {60, 0},
                               {200, 140},
                               kScaleAt100,
                               60,
                               40.800000000000004,
                               0.68,
                               {260, 140},
                               kPictureAt068},
                    ImpactCase{"eightyEightStaysAtBaseZoom",
                               {88, 0},
                               {200, 140},
                               kScaleAt100,
                               88,
                               59.84,
                               0.68,
                               {288, 140},
                               kPictureAt068},
                    ImpactCase{"eightyNineZoomsOut",
                               {89, 0},
                               {200, 140},
                               kScaleAt100,
                               89,
                               60.52,
                               0.6858933333333333,
                               {288, 140},
                               {157, 35, 91, 223}},
                    ImpactCase{"thousandMetresInside",
                               {3, -8},
                               {200, 140},
                               kScaleAt1000,
                               8,
                               54.400000000000006,
                               0.68,
                               {230, 60},
                               kPictureAt068},
                    ImpactCase{"thousandMetresBeyond",
                               {3, -9},
                               {200, 140},
                               kScaleAt1000,
                               9,
                               61.2,
                               0.6936000000000001,
                               {229, 51},
                               {158, 36, 90, 220}},
                    ImpactCase{"sixtiethNotDivision",
                               {375, 374},
                               {200, 140},
                               kScaleAt100,
                               375,
                               255.00000000000003,
                               2.89,
                               {288, 228},
                               {189, 115, 21, 52}},
                    // The impact's offset is taken from the anchor: with the anchor at
                    // (190, 150) the same shot lies 15 right of it and level with it.
                    ImpactCase{"anchorMoved",
                               {5, 10},
                               {190, 150},
                               kScaleAt100,
                               15,
                               10.200000000000001,
                               0.68,
                               {215, 140},
                               kPictureAt068}),
    [](const testing::TestParamInfo<ImpactCase>& info) { return std::string(info.param.name); });

// On paper the dot lies exactly 374 * 0.68 / 2.89 = 88 below the centre. A value a hair under 228
// truncates to 227, so how the sixtieth is applied decides the pixel.
TEST(ImpactGeometryRulesTest, DividingBySixtyWouldMoveTheDot) {
    // The same steps with a division by 60: the dot lands a pixel higher.
    const double reach = 375 * kScaleAt100;
    const double divided = (reach / 60.0) * 0.68;
    EXPECT_EQ(static_cast<int>(374 * (kScaleAt100 / divided) + 140), 227);
    EXPECT_EQ(display::impactGeometry({375, 374}, {200, 140}, kScaleAt100, kCentre).point.y, 228);
}

TEST(ImpactGeometryRulesTest, OffsetsFromTheAnchorAreWholeNumbers) {
    const display::ImpactGeometry geometry =
        display::impactGeometry({-7, 4}, {180, 300}, kScaleAt100, kCentre);
    EXPECT_EQ(geometry.fromAnchorX, 13);    // 200 + (-7 - 180)
    EXPECT_EQ(geometry.fromAnchorY, -156);  // 140 + (4 - 300)
    // The vertical distance wins by size, 156 against 13, although it is negative.
    EXPECT_EQ(geometry.farther, 156);
}

// Zooming holds the farther axis at 60 / 0.68 = 88.24 pixels at most. Truncation is applied to the
// final position, so 288.24 becomes 288 but 111.76 becomes 111, and the left and top get one pixel
// more.
TEST(ImpactGeometryRulesTest, TheMarkAlwaysLiesWellInsideTheField) {
    // At most 88 out to the right and below and 89 to the left and above,
    // whatever the impact and the range.
    for (const double range : {100.0, 300.0, 1000.0}) {
        const double scale = display::sceneScale(range);
        for (int dx = -600; dx <= 600; dx += 7) {
            for (int dy = -600; dy <= 600; dy += 11) {
                const Point p = display::impactGeometry({dx, dy}, {200, 140}, scale, kCentre).point;
                ASSERT_LE(p.x - 200, 88) << range << " " << dx << ", " << dy;
                ASSERT_GE(p.x - 200, -89) << range << " " << dx << ", " << dy;
                ASSERT_LE(p.y - 140, 88) << range << " " << dx << ", " << dy;
                ASSERT_GE(p.y - 140, -89) << range << " " << dx << ", " << dy;
            }
        }
    }
}

TEST(ImpactGeometryRulesTest, ExtremeOffsetsDoNotOverflow) {
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    const display::ImpactGeometry geometry =
        display::impactGeometry({least, most}, {most, least}, kScaleAt100, kCentre);
    // The cast sits on the left operand so that the subtraction itself runs in 64 bits. Casting
    // the finished difference would be too late, as the int subtraction would already have
    // overflowed.
    EXPECT_EQ(geometry.fromAnchorX, 200 + (std::int64_t{least} - most));
    EXPECT_EQ(geometry.fromAnchorY, 140 + (std::int64_t{most} - least));
    // Vertically 140 is added to 4294967295, horizontally 200 is added to its negative, so the
    // vertical distance is larger by 340.
    EXPECT_EQ(geometry.farther, geometry.fromAnchorY);
    EXPECT_LE(std::abs(geometry.point.x - 200), 89);
    EXPECT_LE(std::abs(geometry.point.y - 140), 89);
}

struct Shot {
    Point point;
    double range;
};

// Splits the shots into the two parallel lists that the geometry takes. Both are filled in one
// loop, so entry i of each belongs to the same shot and the order is kept.
display::ShotGroupGeometry groupOf(const std::vector<Shot>& shots) {
    std::vector<Point> points;
    std::vector<double> ranges;
    for (const Shot& shot : shots) {
        points.push_back(shot.point);
        ranges.push_back(shot.range);
    }
    return display::shotGroupGeometry(points, ranges, kCentre);
}

struct GroupCase {
    const char* name;
    std::vector<Shot> shots;
    // The largest shot distance in the group, truncated to an int before it is held against the
    // threshold of 60.
    int extent;
    double zoom;
    PictureRect bullseye;
    std::vector<Point> dots;
};

void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }

class ShotGroupGeometryTest : public testing::TestWithParam<GroupCase> {};

// Comparing the dots as whole vectors checks their number and order as well as their places.
TEST_P(ShotGroupGeometryTest, ExtentZoomBullseyeAndDotsOfTheGroup) {
    const GroupCase& c = GetParam();
    const display::ShotGroupGeometry geometry = groupOf(c.shots);
    EXPECT_EQ(geometry.extent, c.extent);
    EXPECT_NEAR(geometry.zoom, c.zoom, 1e-12);
    EXPECT_EQ(geometry.bullseye, c.bullseye);
    EXPECT_EQ(geometry.dots, c.dots);
}

// Holds for any group whose extent is at most 60, the empty one included, since the bullseye is
// sized by the zoom and not by a shot's range.
const PictureRect kBullseyeAt068{154, 94, 92, 92};

// In the three-shot case the last shot sets the extent, 20 * 6.8 = 136, and the zoom, 136 / 60 *
// 0.68 = 1.5413. Each dot still uses its own range's scale: the shot 10 left at 500 m lies 10 *
// 3.4 / 1.5413 = 22.06 left, and 177.94 truncates to 177.
INSTANTIATE_TEST_SUITE_P(
    ShotLogs, ShotGroupGeometryTest,
    testing::Values(
        GroupCase{"emptyLog", {}, 0, 0.68, kBullseyeAt068, {}},
        GroupCase{"onThePointOfAim", {{{200, 140}, 700}}, 0, 0.68, kBullseyeAt068, {{200, 140}}},
        GroupCase{"oneShot", {{{205, 150}, 100}}, 6, 0.68, kBullseyeAt068, {{205, 150}}},
        GroupCase{"threeShotsAtThreeRanges",
                  {{{205, 150}, 100}, {{190, 140}, 500}, {{210, 120}, 1000}},
                  136,
                  1.5413333333333334,
                  {179, 119, 40, 40},
                  {{202, 144}, {177, 140}, {244, 51}}},
        // The threshold applies to the truncated extent: 60.52 is still 60.
        GroupCase{"eightyNineRight", {{{289, 140}, 100}}, 60, 0.68, kBullseyeAt068, {{289, 140}}},
        GroupCase{"ninetyRight",
                  {{{290, 140}, 100}},
                  61,
                  0.6913333333333334,
                  {155, 95, 91, 91},
                  {{288, 140}}},
        // A shot that landed at view x = 0 is a kept shot like any other.
        GroupCase{"atViewXZero",
                  {{{0, 140}, 100}},
                  136,
                  1.5413333333333334,
                  {179, 119, 40, 40},
                  {{111, 140}}}),
    [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// The larger axis offset, taken without its sign, is multiplied by the scale of that shot's range:
// 10 * 3.4 = 34 at 500 m, 20 * 6.8 = 136 at 1000 m.
TEST(ShotGroupGeometryRulesTest, ShotDistanceTakesTheLargerAxisAtTheShotsOwnRange) {
    EXPECT_EQ(display::shotDistance({205, 150}, 100, kCentre), 6.800000000000001);
    EXPECT_EQ(display::shotDistance({190, 140}, 500, kCentre), 34.0);
    EXPECT_EQ(display::shotDistance({210, 120}, 1000, kCentre), 136.0);
    EXPECT_EQ(display::shotDistance({195, 135}, 100, kCentre),
              5 * 0.68);  // a tie takes the vertical
}

TEST(ShotGroupGeometryRulesTest, TenShotsGiveTenDotsInSlotOrder) {
    std::vector<Shot> shots;
    for (int i = 0; i < 10; ++i) {
        shots.push_back({{200 + 3 * i, 140 - 2 * i}, 100});
    }
    const display::ShotGroupGeometry geometry = groupOf(shots);
    // The farthest is 27 pixels across at 100 m: 18.36 picture pixels, so no zoom.
    EXPECT_EQ(geometry.extent, 18);
    EXPECT_EQ(geometry.zoom, 0.68);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into further macro arguments.
    EXPECT_EQ(geometry.bullseye, (display::PictureRect{154, 94, 92, 92}));
    ASSERT_EQ(geometry.dots.size(), 10u);
    // At 100 m the scale equals the base zoom, so the ratio is 1 and each dot falls on its own
    // shot's point. All ten points differ, so a swapped slot would fail.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(geometry.dots[static_cast<std::size_t>(i)], (Point{200 + 3 * i, 140 - 2 * i}))
            << i;
    }
}

// The bound is wider than the impact view's because the extent is truncated before it sets the
// zoom. A distance of 60.9 counts as 60 and stays at base zoom, 60.9 / 0.68 = 89.6 pixels out; on
// the left 110.4 then truncates to 110, which is 90 from the centre.
TEST(ShotGroupGeometryRulesTest, EveryDotLiesWithinNinetyOfTheCentre) {
    for (const double range : {100.0, 400.0, 1000.0}) {
        for (int x = -300; x <= 700; x += 13) {
            for (int y = -300; y <= 600; y += 17) {
                const display::ShotGroupGeometry geometry =
                    groupOf({{{x, y}, range}, {{205, 150}, 100}});
                for (const Point& dot : geometry.dots) {
                    ASSERT_LE(std::abs(dot.x - 200), 90) << range << " " << x << ", " << y;
                    ASSERT_LE(std::abs(dot.y - 140), 90) << range << " " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
