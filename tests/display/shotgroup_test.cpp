// The shot group, drawn on a client image first filled with a colour no
// drawing uses: the field, the bullseye zoomed with the group, and one black
// dot per kept shot.
#include "display/shotgroup.h"

#include "display/geometry/geometry.h"
#include "platform/drawing/bitmaps.h"
#include "platform/drawing/gdiobjects.h"
#include "res/resourcetable.h"
#include "tests/display/madepictures.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using quelvartest::at;
using quelvartest::kGrey;
using quelvartest::kUntouched;

constexpr platform::COLORREF kBlack = 0x000000;

class ShotGroupTest : public ::testing::Test {
protected:
    // Logs a shot landing at view point (x, y) at `range` metres.
    void logShot(int x, int y, double range) { state.RecordShot(x - 200, y - 140, range); }

    int blackPixels() const {
        int count = 0;
        for (int y = 0; y < 351; ++y) {
            for (int x = 0; x < 401; ++x) {
                count += at(client, x, y) == kBlack ? 1 : 0;
            }
        }
        return count;
    }

    void expectDot(Point p) const {
        for (const Point d :
             {Point{0, 0}, Point{-1, 0}, Point{2, 0}, Point{0, -1}, Point{0, 2}, Point{1, 1}}) {
            EXPECT_EQ(at(client, p.x + d.x, p.y + d.y), kBlack) << p.x + d.x << ", " << p.y + d.y;
        }
    }

    CSimulatorState state;
    QImage bullseye = quelvartest::madeBullseye();
    QImage client = quelvartest::untouchedClient();
};

TEST_F(ShotGroupTest, EmptyLogDrawsTheBullseyeAloneAtBaseZoom) {
    display::drawShotGroup(state, client, bullseye);
    EXPECT_EQ(blackPixels(), 0);
    // 92 x 92 at (154, 94): its corners are the bullseye's corners.
    EXPECT_EQ(at(client, 154, 94), platform::fromQRgb(bullseye.pixel(0, 0)));
    EXPECT_EQ(at(client, 245, 94), platform::fromQRgb(bullseye.pixel(62, 0)));
    EXPECT_EQ(at(client, 154, 185), platform::fromQRgb(bullseye.pixel(0, 62)));
    EXPECT_EQ(at(client, 245, 185), platform::fromQRgb(bullseye.pixel(62, 62)));
    EXPECT_EQ(at(client, 153, 94), kGrey);
    EXPECT_EQ(at(client, 246, 185), kGrey);
    EXPECT_EQ(at(client, 200, 140), kGrey);  // the bullseye's grey centre
    // The field as the impact view's, beyond it nothing.
    EXPECT_EQ(at(client, 80, 5), kGrey);
    EXPECT_EQ(at(client, 69, 140), kUntouched);
    EXPECT_EQ(at(client, 200, 300), kUntouched);
}

TEST_F(ShotGroupTest, ThreeShotsAtThreeRangesLandWhereTheirOwnScalePutsThem) {
    logShot(205, 150, 100);
    logShot(190, 140, 500);
    logShot(210, 120, 1000);
    display::drawShotGroup(state, client, bullseye);
    for (const Point p : {Point{202, 144}, Point{177, 140}, Point{244, 51}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        expectDot(p);
    }
    EXPECT_EQ(blackPixels(), 3 * 12);
    // Zoomed out with the group: the bullseye is 40 x 40 at (179, 119).
    EXPECT_EQ(at(client, 179, 119), platform::fromQRgb(bullseye.pixel(0, 0)));
    EXPECT_EQ(at(client, 218, 158), platform::fromQRgb(bullseye.pixel(62, 62)));
    EXPECT_EQ(at(client, 178, 119), kGrey);
    EXPECT_EQ(at(client, 219, 158), kGrey);
}

TEST_F(ShotGroupTest, TenKeptShotsGiveTenDotsAndAnEleventhDropsTheOldest) {
    for (int i = 0; i < 10; ++i) {
        logShot(160 + 9 * i, 110, 100);
    }
    display::drawShotGroup(state, client, bullseye);
    quelvartest::saveToLook(client, "group-made-ten");
    for (int i = 0; i < 10; ++i) {
        expectDot({160 + 9 * i, 110});
    }
    EXPECT_EQ(blackPixels(), 10 * 12);

    logShot(200, 170, 100);
    client = quelvartest::untouchedClient();
    display::drawShotGroup(state, client, bullseye);
    EXPECT_NE(at(client, 160, 110), kBlack);  // the oldest is gone
    for (int i = 1; i < 10; ++i) {
        expectDot({160 + 9 * i, 110});
    }
    expectDot({200, 170});
    EXPECT_EQ(blackPixels(), 10 * 12);
}

TEST_F(ShotGroupTest, AShotAtViewXZeroIsAKeptShotWithItsDot) {
    logShot(0, 140, 100);
    logShot(205, 150, 100);
    ASSERT_EQ(state.shotCount(), 2);
    display::drawShotGroup(state, client, bullseye);
    // 200 pixels left at 100 m is 136 picture pixels: the group zooms out to
    // 1.5413..., the shot lands at (111, 140) and the other at (202, 144).
    expectDot({111, 140});
    expectDot({202, 144});
    EXPECT_EQ(blackPixels(), 2 * 12);
}

TEST_F(ShotGroupTest, ShowingTheGroupLeavesTheLogAsItWas) {
    logShot(205, 150, 100);
    logShot(190, 140, 500);
    const auto positions = state.m_aShotPos;
    const auto ranges = state.m_aShotRange;
    display::drawShotGroup(state, client, bullseye);
    EXPECT_EQ(state.shotCount(), 2);
    EXPECT_EQ(state.m_aShotPos, positions);
    EXPECT_EQ(state.m_aShotRange, ranges);
}

TEST_F(ShotGroupTest, TheProgramsBullseyeUnderATenShotGroup) {
    const QImage& real = platform::bitmap(IDB_BULLSEYE);
    ASSERT_EQ(real.size(), QSize(63, 63));
    // Ten shots scattered about the point of aim at four ranges.
    const Point landed[10] = {{204, 146}, {195, 131}, {212, 138}, {188, 152}, {201, 121},
                              {199, 140}, {207, 129}, {183, 143}, {215, 155}, {193, 149}};
    const double ranges[10] = {300, 300, 500, 500, 700, 700, 300, 900, 500, 300};
    for (int i = 0; i < 10; ++i) {
        logShot(landed[i].x, landed[i].y, ranges[i]);
    }
    display::drawShotGroup(state, client);
    quelvartest::saveToLook(client, "group-145-ten");
    const display::ShotGroupGeometry geometry = display::shotGroupGeometry(
        std::span(state.m_aShotPos).first(10), std::span(state.m_aShotRange).first(10), {200, 140});
    ASSERT_EQ(geometry.dots.size(), 10u);
    for (const Point& dot : geometry.dots) {
        expectDot(dot);
    }
    // Away from the dots the bullseye shows, nearest-neighbour.
    const display::PictureRect& to = geometry.bullseye;
    for (int y = to.top; y < to.top + to.height; ++y) {
        for (int x = to.left; x < to.left + to.width; ++x) {
            bool nearDot = false;
            for (const Point& dot : geometry.dots) {
                nearDot = nearDot || (std::abs(x - dot.x) <= 2 && std::abs(y - dot.y) <= 2);
            }
            if (!nearDot) {
                ASSERT_EQ(at(client, x, y),
                          quelvartest::sample(real, to.left, to.top, to.width, to.height, x, y))
                    << x << ", " << y;
            }
        }
    }
}

}  // namespace
