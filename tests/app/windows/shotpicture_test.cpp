// The Shot Report's magnified picture of the shot, through the real main
// window: for a miss beside the kneeling rifleman's black rifle at 550 m,
// where the impact view's black dot is lost on black, the picture shows the
// impact view's pixels four times enlarged, the impact ringed and the point
// of aim crossed in a colour none of the pictures uses; its accessible name
// and description say the verdict and the offsets. A miss too far for the
// aim to fit points to it from the picture's edge.
#include <QAccessible>
#include <QLabel>

#include <cmath>
#include <optional>

#include "app/windows/shotpicture.h"
#include "app/windows/shotreportpanel.h"
#include "display/geometry/geometry.h"
#include "display/impactview.h"
#include "platform/drawing/bitmaps.h"
#include "tests/app/apptest.h"
#include "training/clicksearch.h"

namespace {

using quelvartest::AppTest;
using quelvartest::kBlack;
using quelvartest::kFieldGrey;
using quelvartest::kHitRed;

constexpr QRgb kMark = ShotPictureView::kMarkColour;
constexpr QRgb kFrameGreen = 0xFF006432u;

QRgb at(const QImage& image, QPoint point) { return image.pixel(point) | 0xFF000000u; }

// A shot that misses beside the rifle: the settings and the aim that put
// the impact on a grey pixel with the rifle's black within a few pixels of
// it in the impact view, and the offset the shot lands at.
struct MissBesideTheRifle {
    int elevation = 0;
    QPoint anchor;
    Point offset;
};

class ShotPictureTest : public AppTest {
protected:
    CMainFrame& start() {
        CMainFrame& frame = AppTest::start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel().estimateField() != nullptr; }));
        return frame;
    }
    ShotReportPanel& panel() { return *mainFrame().shotReport(); }
    ShotPictureView& picture() { return *panel().shotPicture(); }
    CSimulatorState& state() { return activeView().state(); }

    // The kneeling rifleman at 550 m, zero 500, no wind, drawn so that the
    // scene's scale is the range's.
    void atTheRifleman() {
        state().m_bmpTarget = TargetPicture::SoldierKneeling;
        state().m_dRange = 550.0;
        state().m_nZeroRange = 500;
        trigger(ID_TRAINING_LEFT);
        trigger(ID_TRAINING_RIGHT);
    }

    // Looks for a shot `lowBy` pixels from the aim (found among the
    // elevations near 0) that lands on the ground grey with the rifle's pure
    // black within `near` pixels of it, trying aims over the figure. The
    // rifle is the black of the picture's upper part, above the shoulders
    // (the boots below are black too); in the impact view, with the
    // anchor's pixel on the scope centre, that is above y = 110.
    std::optional<MissBesideTheRifle> missBesideTheRifle(int lowBy, int near) {
        std::optional<int> elevation;
        for (int clicks = -20; clicks <= 20 && !elevation; ++clicks) {
            training::ShotSettings settings{500, clicks, 0, 0.0, 0.0};
            if (training::ShotAtRange(settings, 550.0).impact({clicks, 0}).dy == lowBy) {
                elevation = clicks;
            }
        }
        if (!elevation) {
            return std::nullopt;
        }
        const QImage& rifleman = platform::bitmap(IDB_SOLDIER_KNEELING);
        CSimulatorState scratch = state();
        QImage drawn(CShotDialog1::scopeAreaSize(), QImage::Format_RGB32);
        const Point offset{0, lowBy};
        // Aims over the figure's box (it spans 9 to 62 across and 31 to 121
        // down in its picture, at 3.74 picture pixels a scene pixel).
        for (int y = 120; y <= 170; ++y) {
            for (int x = 180; x <= 210; ++x) {
                scratch.m_nTargetX = x;
                scratch.m_nTargetY = y;
                const display::ImpactGeometry geometry =
                    display::impactGeometry(offset, Point{x, y}, scratch.m_dScale,
                                            Point{scratch.m_nCenterX, scratch.m_nCenterY});
                drawn.fill(Qt::white);
                if (DrawImpact(scratch, drawn, offset.x, offset.y, rifleman)) {
                    continue;  // a hit
                }
                const QPoint p(geometry.point.x, geometry.point.y);
                if (p.y() >= 110) {
                    continue;
                }
                // The rifle's black just beyond the dot's own pixels.
                for (int dy = -near; dy <= near; ++dy) {
                    for (int dx = -near; dx <= near; ++dx) {
                        if (std::max(std::abs(dx), std::abs(dy)) >= 3 &&
                            at(drawn, p + QPoint(dx, dy)) == kBlack) {
                            return MissBesideTheRifle{*elevation, QPoint(x, y), offset};
                        }
                    }
                }
            }
        }
        return std::nullopt;
    }

    void fire(const MissBesideTheRifle& miss) {
        state().m_nElevation = miss.elevation;
        state().m_nTargetX = miss.anchor.x();
        state().m_nTargetY = miss.anchor.y();
        trigger(ID_FIRE_SHOT);
    }

    QString accessible(QAccessible::Text which) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&picture());
        return face != nullptr ? face->text(which) : QStringLiteral("<no interface>");
    }
};

// The share of the points at `radius` around `centre` whose pixel is the
// mark's colour.
double ringShare(const QImage& image, QPoint centre, double radius) {
    int marked = 0;
    constexpr int kAngles = 72;
    for (int step = 0; step < kAngles; ++step) {
        const double angle = step * 2.0 * M_PI / kAngles;
        const QPoint point =
            centre + QPoint(static_cast<int>(std::lround(radius * std::cos(angle))),
                            static_cast<int>(std::lround(radius * std::sin(angle))));
        marked += image.rect().contains(point) && at(image, point) == kMark ? 1 : 0;
    }
    return static_cast<double>(marked) / kAngles;
}

TEST_F(ShotPictureTest, TheMarksColourIsInNoPictureNorTheScopesMarks) {
    for (const int id : {IDB_SOLDIER_STANDING, IDB_HOSTAGE, IDB_BULLSEYE, IDB_SOLDIER_KNEELING}) {
        SCOPED_TRACE(id);
        const QImage image = platform::bitmap(id).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_NE(at(image, QPoint(x, y)), kMark) << x << ", " << y;
            }
        }
    }
    for (const QRgb scope : {kFieldGrey, kHitRed, kBlack, kFrameGreen}) {
        EXPECT_NE(scope, kMark);
    }
}

TEST_F(ShotPictureTest, AMissBesideTheRiflesBlackIsRingedAndTheAimCrossed) {
    start();
    EXPECT_FALSE(picture().isVisibleTo(&panel())) << "a picture before any shot";
    atTheRifleman();
    const std::optional<MissBesideTheRifle> miss = missBesideTheRifle(2, 3);
    ASSERT_TRUE(miss.has_value()) << "no aim found that misses beside the rifle";
    fire(*miss);
    ASSERT_TRUE(activeView().session().lastShot().has_value());
    ASSERT_FALSE(activeView().session().lastShot()->shot.hit);
    ASSERT_TRUE(picture().isVisibleTo(&panel()));
    const QImage& shown = picture().picture();
    ASSERT_EQ(shown.size(), QSize(ShotPictureView::kSide, ShotPictureView::kSide));

    // The impact view's pixels, four times enlarged: every block without a
    // mark on it is its view pixel's colour.
    const std::optional<CShotDialog1::ShotPicture>& kept = activeView().shotPicture();
    ASSERT_TRUE(kept.has_value());
    const QRect area = ShotPictureView::shownArea(kept->impact, kept->aim);
    const QImage& scope = activeView().clientImage();
    int blocks = 0;
    for (int y = 0; y < ShotPictureView::kViewPixels; ++y) {
        for (int x = 0; x < ShotPictureView::kViewPixels; ++x) {
            const QRect block(x * 4, y * 4, 4, 4);
            bool marked = false;
            for (int row = block.top(); row <= block.bottom(); ++row) {
                for (int column = block.left(); column <= block.right(); ++column) {
                    marked = marked || at(shown, QPoint(column, row)) == kMark;
                }
            }
            if (marked) {
                continue;
            }
            ++blocks;
            const QRgb expected = at(scope, area.topLeft() + QPoint(x, y));
            for (int row = block.top(); row <= block.bottom(); ++row) {
                for (int column = block.left(); column <= block.right(); ++column) {
                    ASSERT_EQ(at(shown, QPoint(column, row)), expected)
                        << "block " << x << ", " << y;
                }
            }
        }
    }
    EXPECT_GT(blocks, 800);

    // The black dot sits on the rifle's black: in the picture the two run
    // together, and the ring around the dot tells them apart.
    const QPoint impact = picture().impactAt();
    EXPECT_EQ(at(shown, impact), kBlack);
    EXPECT_GE(ringShare(shown, impact, 12.0), 0.9);
    EXPECT_EQ(ringShare(shown, impact, 6.0), 0.0) << "the ring covers the dot";
    // The aim, two pixels above the impact in the scene, 11 above it here
    // (5.5 impact view pixels a scene pixel), has its cross.
    ASSERT_TRUE(picture().aimInPicture());
    const QPoint aim = picture().aimAt();
    EXPECT_EQ(aim.x(), impact.x());
    EXPECT_NEAR(impact.y() - aim.y(), 2 * 5.5 * 4, 4.0);
    for (const QPoint arm : {QPoint(4, 0), QPoint(-4, 0), QPoint(0, 4), QPoint(0, -4)}) {
        EXPECT_EQ(at(shown, aim + arm), kMark) << arm.x() << ", " << arm.y();
    }
    // The scope's own impact view is as the shot drew it: its dot black, no
    // mark on it.
    EXPECT_EQ(at(scope, kept->impact), kBlack);
    for (int y = 0; y < 290; ++y) {
        for (int x = 70; x < 330; ++x) {
            ASSERT_NE(at(scope, QPoint(x, y)), kMark);
        }
    }

    // Its words, through Qt's accessibility interface.
    EXPECT_EQ(accessible(QAccessible::Name), QStringLiteral("Miss, 2 px low of the aim"));
    const QString description = accessible(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(QStringLiteral(
        "The impact view around the shot, four times enlarged: the shot, ringed, is a miss 2 px "
        "low of the point of aim, which is marked with a cross; ")))
        << description.toStdString();

    // A new situation takes the report, and the picture with it.
    trigger(ID_FIRE_NEWSITUATION);
    EXPECT_FALSE(picture().isVisibleTo(&panel()));
}

TEST_F(ShotPictureTest, AnAimBeyondThePictureIsPointedToFromItsEdge) {
    start();
    atTheRifleman();
    // Six pixels low at 550 m is 33 impact view pixels from the aim: past
    // the picture's 15 each way from the impact.
    const std::optional<MissBesideTheRifle> miss = missBesideTheRifle(6, 3);
    ASSERT_TRUE(miss.has_value());
    fire(*miss);
    ASSERT_TRUE(picture().isVisibleTo(&panel()));
    EXPECT_FALSE(picture().aimInPicture());
    const QImage& shown = picture().picture();
    // The arrow along the top edge's middle, towards the aim above.
    int marked = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 50; x < 70; ++x) {
            marked += at(shown, QPoint(x, y)) == kMark ? 1 : 0;
        }
    }
    EXPECT_GE(marked, 12);
    EXPECT_GE(ringShare(shown, picture().impactAt(), 12.0), 0.9);
    EXPECT_EQ(accessible(QAccessible::Name), QStringLiteral("Miss, 6 px low of the aim"));
    EXPECT_TRUE(accessible(QAccessible::Description)
                    .contains(QStringLiteral("which lies outside the picture")));
}

}  // namespace
