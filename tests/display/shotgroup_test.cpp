// The shot group, drawn on a client image first filled with a colour no
// drawing uses: the field, the bullseye zoomed with the group, and one black
// dot per kept shot.
#include "display/shotgroup.h"

#include "display/geometry.h"
#include "platform/drawing/bitmaps.h"
#include "platform/drawing/gdiobjects.h"
#include "res/resourcetable.h"
#include "tests/display/madepictures.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using testpictures::At;
using testpictures::kGrey;
using testpictures::kUntouched;

constexpr platform::COLORREF kBlack = 0x000000;

class ShotGroupTest : public ::testing::Test {
protected:
    // Logs a shot landing at view point (x, y) at `range` metres.
    void Log(int x, int y, double range) { state.RecordShot(x - 200, y - 140, range); }

    int BlackPixels() const {
        int count = 0;
        for (int y = 0; y < 351; ++y) {
            for (int x = 0; x < 401; ++x) {
                count += At(client, x, y) == kBlack ? 1 : 0;
            }
        }
        return count;
    }

    void ExpectDot(CPoint p) const {
        for (const CPoint d : {CPoint{0, 0}, CPoint{-1, 0}, CPoint{2, 0}, CPoint{0, -1}, CPoint{0, 2}, CPoint{1, 1}}) {
            EXPECT_EQ(At(client, p.x + d.x, p.y + d.y), kBlack) << p.x + d.x << ", " << p.y + d.y;
        }
    }

    CSimulatorState state;
    QImage bullseye = testpictures::MadeBullseye();
    QImage client = testpictures::Client();
};

TEST_F(ShotGroupTest, EmptyLogDrawsTheBullseyeAloneAtBaseZoom) {
    DrawShotGroup(state, client, bullseye);
    EXPECT_EQ(BlackPixels(), 0);
    // 92 x 92 at (154, 94): its corners are the bullseye's corners.
    EXPECT_EQ(At(client, 154, 94), platform::FromQRgb(bullseye.pixel(0, 0)));
    EXPECT_EQ(At(client, 245, 94), platform::FromQRgb(bullseye.pixel(62, 0)));
    EXPECT_EQ(At(client, 154, 185), platform::FromQRgb(bullseye.pixel(0, 62)));
    EXPECT_EQ(At(client, 245, 185), platform::FromQRgb(bullseye.pixel(62, 62)));
    EXPECT_EQ(At(client, 153, 94), kGrey);
    EXPECT_EQ(At(client, 246, 185), kGrey);
    EXPECT_EQ(At(client, 200, 140), kGrey);  // the bullseye's grey centre
    // The field as the impact view's, beyond it nothing.
    EXPECT_EQ(At(client, 80, 5), kGrey);
    EXPECT_EQ(At(client, 69, 140), kUntouched);
    EXPECT_EQ(At(client, 200, 300), kUntouched);
}

TEST_F(ShotGroupTest, ThreeShotsAtThreeRangesLandWhereTheirOwnScalePutsThem) {
    Log(205, 150, 100);
    Log(190, 140, 500);
    Log(210, 120, 1000);
    DrawShotGroup(state, client, bullseye);
    for (const CPoint p : {CPoint{202, 144}, CPoint{177, 140}, CPoint{244, 51}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        ExpectDot(p);
    }
    EXPECT_EQ(BlackPixels(), 3 * 12);
    // Zoomed out with the group: the bullseye is 40 x 40 at (179, 119).
    EXPECT_EQ(At(client, 179, 119), platform::FromQRgb(bullseye.pixel(0, 0)));
    EXPECT_EQ(At(client, 218, 158), platform::FromQRgb(bullseye.pixel(62, 62)));
    EXPECT_EQ(At(client, 178, 119), kGrey);
    EXPECT_EQ(At(client, 219, 158), kGrey);
}

TEST_F(ShotGroupTest, TenKeptShotsGiveTenDotsAndAnEleventhDropsTheOldest) {
    for (int i = 0; i < 10; ++i) {
        Log(160 + 9 * i, 110, 100);
    }
    DrawShotGroup(state, client, bullseye);
    testpictures::SaveToLook(client, "group-made-ten");
    for (int i = 0; i < 10; ++i) {
        ExpectDot({160 + 9 * i, 110});
    }
    EXPECT_EQ(BlackPixels(), 10 * 12);

    Log(200, 170, 100);
    client = testpictures::Client();
    DrawShotGroup(state, client, bullseye);
    EXPECT_NE(At(client, 160, 110), kBlack);  // the oldest is gone
    for (int i = 1; i < 10; ++i) {
        ExpectDot({160 + 9 * i, 110});
    }
    ExpectDot({200, 170});
    EXPECT_EQ(BlackPixels(), 10 * 12);
}

TEST_F(ShotGroupTest, AShotAtViewXZeroIsAKeptShotWithItsDot) {
    Log(0, 140, 100);
    Log(205, 150, 100);
    ASSERT_EQ(state.ShotCount(), 2);
    DrawShotGroup(state, client, bullseye);
    // 200 pixels left at 100 m is 136 picture pixels: the group zooms out to
    // 1.5413..., the shot lands at (111, 140) and the other at (202, 144).
    ExpectDot({111, 140});
    ExpectDot({202, 144});
    EXPECT_EQ(BlackPixels(), 2 * 12);
}

TEST_F(ShotGroupTest, ShowingTheGroupLeavesTheLogAsItWas) {
    Log(205, 150, 100);
    Log(190, 140, 500);
    const auto positions = state.m_aShotPos;
    const auto ranges = state.m_aShotRange;
    DrawShotGroup(state, client, bullseye);
    EXPECT_EQ(state.ShotCount(), 2);
    EXPECT_EQ(state.m_aShotPos, positions);
    EXPECT_EQ(state.m_aShotRange, ranges);
}

TEST_F(ShotGroupTest, TheProgramsBullseyeUnderATenShotGroup) {
    const QImage& real = platform::Bitmap(IDB_BULLSEYE);
    ASSERT_EQ(real.size(), QSize(63, 63));
    // Ten shots scattered about the point of aim at four ranges.
    const CPoint landed[10] = {{204, 146}, {195, 131}, {212, 138}, {188, 152}, {201, 121},
                               {199, 140}, {207, 129}, {183, 143}, {215, 155}, {193, 149}};
    const double ranges[10] = {300, 300, 500, 500, 700, 700, 300, 900, 500, 300};
    for (int i = 0; i < 10; ++i) {
        Log(landed[i].x, landed[i].y, ranges[i]);
    }
    DrawShotGroup(state, client);
    testpictures::SaveToLook(client, "group-145-ten");
    const display::ShotGroupGeometry geometry = display::shotGroupGeometry(
        std::span(state.m_aShotPos).first(10), std::span(state.m_aShotRange).first(10), {200, 140});
    ASSERT_EQ(geometry.dots.size(), 10u);
    for (const CPoint& dot : geometry.dots) {
        ExpectDot(dot);
    }
    // Away from the dots the bullseye shows, nearest-neighbour.
    const display::PictureRect& to = geometry.bullseye;
    for (int y = to.top; y < to.top + to.height; ++y) {
        for (int x = to.left; x < to.left + to.width; ++x) {
            bool nearDot = false;
            for (const CPoint& dot : geometry.dots) {
                nearDot = nearDot || (std::abs(x - dot.x) <= 2 && std::abs(y - dot.y) <= 2);
            }
            if (!nearDot) {
                ASSERT_EQ(At(client, x, y), testpictures::Sample(real, to.left, to.top, to.width, to.height, x, y))
                    << x << ", " << y;
            }
        }
    }
}

}  // namespace
