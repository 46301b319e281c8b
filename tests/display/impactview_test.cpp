// The impact view, drawn on a client image first filled with a colour no
// drawing uses: the field, the zoomed picture, and the mark whose colour is
// decided by the pixel read back under it.
#include "display/impactview.h"

#include "display/geometry/geometry.h"
#include "display/geometry/picturemask.h"
#include "display/scene.h"
#include "platform/drawing/bitmaps.h"
#include "platform/drawing/gdiobjects.h"
#include "res/resourcetable.h"
#include "tests/display/madepictures.h"
#include "tests/display/printers.h"

#include <gtest/gtest.h>

namespace {

using quelvartest::at;
using quelvartest::kGrey;
using quelvartest::kUntouched;

constexpr platform::COLORREF kRed = 0x0000FF;
constexpr platform::COLORREF kBlack = 0x000000;

class ImpactViewTest : public ::testing::Test {
protected:
    // The mark: a 4-pixel dot covering P - 1 .. P + 2 on both axes.
    void expectMark(Point p, platform::COLORREF colour) const {
        for (int dy = -1; dy <= 2; ++dy) {
            for (int dx = -1; dx <= 2; ++dx) {
                const bool corner = (dx == -1 || dx == 2) && (dy == -1 || dy == 2);
                if (!corner) {
                    EXPECT_EQ(at(client, p.x + dx, p.y + dy), colour)
                        << p.x + dx << ", " << p.y + dy;
                }
            }
        }
        EXPECT_NE(at(client, p.x - 2, p.y), colour);
        EXPECT_NE(at(client, p.x + 3, p.y), colour);
    }

    // Every pixel of the rectangle `to`, but those under the mark at `p`,
    // shows `shown` copied nearest-neighbour onto it.
    void expectPicture(const QImage& shown, const display::PictureRect& to, Point p) const {
        for (int y = to.top; y < to.top + to.height; ++y) {
            for (int x = to.left; x < to.left + to.width; ++x) {
                if (std::abs(x - p.x) <= 3 && std::abs(y - p.y) <= 3) {
                    continue;
                }
                ASSERT_EQ(at(client, x, y),
                          quelvartest::sample(shown, to.left, to.top, to.width, to.height, x, y))
                    << x << ", " << y;
            }
        }
        EXPECT_EQ(at(client, to.left - 1, to.top + to.height / 2), kGrey);
        EXPECT_EQ(at(client, to.left + to.width, to.top + to.height / 2), kGrey);
    }

    CSimulatorState state;
    QImage picture = quelvartest::madeTarget();
    QImage client = quelvartest::untouchedClient();
};

TEST_F(ImpactViewTest, OnTheAnchorIsAHitMarkedRed) {
    EXPECT_TRUE(DrawImpact(state, client, 0, 0, picture));
    quelvartest::saveToLook(client, "impact-made-hit");
    expectMark({200, 140}, kRed);
}

TEST_F(ImpactViewTest, BesideThePictureIsAMissMarkedBlack) {
    EXPECT_FALSE(DrawImpact(state, client, 60, 0, picture));
    quelvartest::saveToLook(client, "impact-made-miss");
    expectMark({260, 140}, kBlack);
}

TEST_F(ImpactViewTest, ThePicturesOwnGreyCountsAsFigure) {
    // The right half of the made figure is RGB(128, 128, 128).
    EXPECT_TRUE(DrawImpact(state, client, 8, 0, picture));
    expectMark({208, 140}, kRed);
}

TEST_F(ImpactViewTest, FieldAndPictureAreDrawnWithoutReticle) {
    CSimulatorState aimed;
    aimed.m_nTargetX = 150;  // the zoomed view centres the picture anyway
    aimed.m_nTargetY = 90;
    DrawImpact(aimed, client, 0, 0, picture);
    const display::ImpactGeometry geometry =
        display::impactGeometry({0, 0}, {150, 90}, aimed.m_dScale, {200, 140});
    const display::PictureRect& to = geometry.picture;
    EXPECT_EQ(to, (display::PictureRect{157, 34, 92, 224}));
    for (int y = 0; y < 351; ++y) {
        for (int x = 0; x < 401; ++x) {
            const bool nearMark =
                std::abs(x - geometry.point.x) <= 3 && std::abs(y - geometry.point.y) <= 3;
            const bool inRect = x >= 75 && x < 325 && y >= 0 && y < 285;
            if (nearMark) {
                continue;
            }
            if (x >= to.left && x < to.left + to.width && y >= to.top && y < to.top + to.height) {
                ASSERT_EQ(at(client, x, y),
                          quelvartest::sample(picture, to.left, to.top, to.width, to.height, x, y))
                    << x << ", " << y;
            } else if (inRect) {
                ASSERT_EQ(at(client, x, y), kGrey) << x << ", " << y;
            }
        }
    }
    // The border widens the field about five pixels each way; beyond it the
    // client is untouched.
    EXPECT_EQ(at(client, 72, 140), kGrey);
    EXPECT_EQ(at(client, 328, 140), kGrey);
    EXPECT_EQ(at(client, 200, 288), kGrey);
    EXPECT_EQ(at(client, 69, 140), kUntouched);
    EXPECT_EQ(at(client, 331, 140), kUntouched);
    EXPECT_EQ(at(client, 200, 291), kUntouched);
    EXPECT_EQ(at(client, 390, 350), kUntouched);
}

TEST_F(ImpactViewTest, UsesTheScaleOfTheLastScene) {
    state.m_dRange = 1000.0;
    DrawScene(state, client, 200.0, 140.0, picture);
    // 3 right, 8 up at 1000 m is ten impact-view pixels per scene pixel.
    EXPECT_FALSE(DrawImpact(state, client, 3, -8, picture));
    expectMark({230, 60}, kBlack);
    EXPECT_EQ(at(client, 200, 140), platform::fromQRgb(picture.pixel(29, 72)));
}

TEST_F(ImpactViewTest, TheDecisionFollowsTheStretchedPictureAtTheOutline) {
    // The made figure's first column is picture column 20. At the base zoom
    // find the first view column that shows it, then shoot there and one to
    // its left.
    const display::PictureRect to{157, 34, 92, 224};
    int firstFigure = -1;
    for (int x = to.left; x < to.left + to.width; ++x) {
        if (quelvartest::sample(picture, to.left, to.top, to.width, to.height, x, 140) != kGrey) {
            firstFigure = x;
            break;
        }
    }
    ASSERT_GT(firstFigure, to.left);
    EXPECT_TRUE(DrawImpact(state, client, firstFigure - 200, 0, picture));
    expectMark({firstFigure, 140}, kRed);
    client = quelvartest::untouchedClient();
    EXPECT_FALSE(DrawImpact(state, client, firstFigure - 201, 0, picture));
    expectMark({firstFigure - 1, 140}, kBlack);
}

TEST_F(ImpactViewTest, ASecondShotDrawsOverTheFirst) {
    DrawImpact(state, client, 5, 10, picture);
    DrawImpact(state, client, 60, 0, picture);
    expectMark({260, 140}, kBlack);
    // Where the first mark was, only the picture is left.
    EXPECT_EQ(at(client, 205, 150), quelvartest::sample(picture, 157, 34, 92, 224, 205, 150));
    EXPECT_NE(at(client, 205, 150), kRed);
}

TEST_F(ImpactViewTest, ZoomedOutTheMarkStaysWhereItLiesOnThePicture) {
    // 375 right and 374 down at 100 m: zoom 2.89, picture 21 x 52 at
    // (189, 115), mark at (288, 228) on the field.
    EXPECT_FALSE(DrawImpact(state, client, 375, 374, picture));
    expectMark({288, 228}, kBlack);
    expectPicture(picture, {189, 115, 21, 52}, {288, 228});
    EXPECT_NE(at(client, 200, 140), kGrey);  // the anchor pixel on the centre
}

class RealPictureImpactTest : public ImpactViewTest {};

TEST_F(RealPictureImpactTest, OnTheAnchorEveryPictureIsHit) {
    for (const TargetPicture target :
         {TargetPicture::SoldierStanding, TargetPicture::Hostage, TargetPicture::SoldierKneeling}) {
        SCOPED_TRACE(static_cast<int>(target));
        state.m_bmpTarget = target;
        client = quelvartest::untouchedClient();
        DrawImpact(state, client, 0, 0);
        expectMark({200, 140}, kRed);
        if (target == TargetPicture::SoldierStanding) {
            quelvartest::saveToLook(client, "impact-132-hit");
        }
    }
}

TEST_F(RealPictureImpactTest, BesideTheSoldierIsAMiss) {
    DrawImpact(state, client, 60, 0);
    quelvartest::saveToLook(client, "impact-132-miss");
    expectMark({260, 140}, kBlack);
    expectPicture(platform::bitmap(IDB_SOLDIER_STANDING), {157, 34, 92, 224}, {260, 140});
}

TEST_F(RealPictureImpactTest, OnTheHostageIsAHitLikeOnTheCaptor) {
    // The hostage is the one in blue. Find a view pixel at the base zoom
    // that shows the blue, within reach of the base zoom, and shoot there.
    state.m_bmpTarget = TargetPicture::Hostage;
    const QImage& hostage = platform::bitmap(IDB_HOSTAGE);
    const display::PictureRect to{157, 34, 92, 224};
    Point target{-1, -1};
    for (int y = 52; y <= 228 && target.x < 0; ++y) {
        for (int x = 200; x <= 248; ++x) {
            const QColor colour = platform::toQColor(
                quelvartest::sample(hostage, to.left, to.top, to.width, to.height, x, y));
            if (colour.blue() > 150 && colour.red() < 100) {
                target = {x, y};
                break;
            }
        }
    }
    ASSERT_GE(target.x, 0) << "no blue in the hostage picture";
    DrawImpact(state, client, target.x - 200, target.y - 140);
    quelvartest::saveToLook(client, "impact-144-hostage");
    expectMark(target, kRed);
}

// The masks' decision, made without drawing (display/geometry/picturemask.h),
// is the drawn one: over a table of ranges, anchors and impacts on, around
// and beside each real picture, including zoomed-out ones, a shot is a hit
// exactly when the figure mask is set under it, and the hostage scene's
// table holds hostage hits, hits on the taker and misses.
TEST_F(RealPictureImpactTest, TheMasksDecideAsTheDrawnPixelsDo) {
    const double ranges[] = {100.0, 147.0, 180.0, 247.0, 300.0, 437.0, 650.0, 1000.0};
    const Point anchors[] = {{200, 140}, {163, 181}};
    for (const TargetPicture target :
         {TargetPicture::SoldierStanding, TargetPicture::Hostage, TargetPicture::SoldierKneeling}) {
        int hits = 0, misses = 0, hostageHits = 0;
        for (const double range : ranges) {
            for (const Point anchor : anchors) {
                SCOPED_TRACE(testing::Message()
                             << "picture " << static_cast<int>(target) << " at " << range
                             << " m, anchor " << anchor.x << ", " << anchor.y);
                state.m_bmpTarget = target;
                state.m_dRange = range;
                state.m_dScale = display::sceneScale(range);
                state.m_nTargetX = anchor.x;
                state.m_nTargetY = anchor.y;
                // Picture pixels from the anchor, as scene pixels at this
                // range; some far enough out to zoom the view out.
                for (int u = -40; u <= 130; u += 3) {
                    for (int v = -85; v <= 90; v += 5) {
                        if (u > 40 && v % 20 != 0) continue;
                        const int fromAnchorX = static_cast<int>(u / state.m_dScale);
                        const int fromAnchorY = static_cast<int>(v / state.m_dScale);
                        const Point offset{anchor.x + fromAnchorX - 200,
                                           anchor.y + fromAnchorY - 140};
                        client = quelvartest::untouchedClient();
                        const bool drawn = DrawImpact(state, client, offset.x, offset.y);
                        const display::ImpactVerdict verdict = display::impactVerdict(
                            target, offset, anchor, state.m_dScale, {200, 140});
                        ASSERT_EQ(drawn, verdict != display::ImpactVerdict::Miss)
                            << "offset " << offset.x << ", " << offset.y;
                        hits += verdict == display::ImpactVerdict::Hit;
                        misses += verdict == display::ImpactVerdict::Miss;
                        hostageHits += verdict == display::ImpactVerdict::HostageHit;
                    }
                }
            }
        }
        SCOPED_TRACE(static_cast<int>(target));
        EXPECT_GT(hits, 100);
        EXPECT_GT(misses, 100);
        EXPECT_EQ(hostageHits > 100, target == TargetPicture::Hostage);
        EXPECT_EQ(hostageHits == 0, target != TargetPicture::Hostage);
    }
}

}  // namespace
