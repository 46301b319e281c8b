// The scene, drawn on a client image first filled with a colour no drawing
// uses. Every pixel is checked against what the scene must show there: the
// reticle where the reticle alone draws, nothing outside the disc, the
// picture copied nearest-neighbour into its rectangle, and the field grey.
#include "display/scene.h"

#include "display/geometry/geometry.h"
#include "display/impactview.h"
#include "display/reticle.h"
#include "display/shotgroup.h"
#include "platform/drawing/bitmaps.h"
#include "platform/drawing/gdiobjects.h"
#include "platform/drawing/surface.h"
#include "res/resourcetable.h"
#include "tests/display/madepictures.h"
#include "tests/display/printers.h"

#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace {

using quelvartest::at;
using quelvartest::kFigure;
using quelvartest::kGrey;
using quelvartest::kUntouched;

struct SceneCase {
    double range;
    int x, y;  // the anchor passed in
};

void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.range << " m, anchor (" << c.x << ", " << c.y << ")";
}

// Checks every pixel of `scene` against the reticle drawn alone, the disc
// and the picture's rectangle.
void expectScene(const QImage& scene, const QImage& picture, const display::PictureRect& to) {
    CSimulatorState state;
    QImage reticle = quelvartest::untouchedClient();
    DrawReticle(state, reticle);
    const platform::EllipticRegion disc(75, 15, 325, 265);
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            const platform::COLORREF got = at(scene, x, y);
            if (at(reticle, x, y) != kUntouched) {
                ASSERT_EQ(got, at(reticle, x, y)) << "reticle at " << x << ", " << y;
            } else if (!disc.contains(x, y)) {
                ASSERT_EQ(got, kUntouched) << "outside the disc at " << x << ", " << y;
            } else if (x >= to.left && x < to.left + to.width && y >= to.top &&
                       y < to.top + to.height) {
                ASSERT_EQ(got,
                          quelvartest::sample(picture, to.left, to.top, to.width, to.height, x, y))
                    << "picture at " << x << ", " << y;
            } else {
                ASSERT_EQ(got, kGrey) << "field at " << x << ", " << y;
            }
        }
    }
}

class SceneTest : public testing::TestWithParam<SceneCase> {};

TEST_P(SceneTest, EveryPixelIsReticleFieldOrPicture) {
    const SceneCase& c = GetParam();
    const QImage picture = quelvartest::madeTarget();
    CSimulatorState state;
    state.m_dRange = c.range;
    state.m_dScale = -1.0;
    QImage client = quelvartest::untouchedClient();
    DrawScene(state, client, c.x, c.y, picture);
    EXPECT_EQ(state.m_dScale, display::sceneScale(c.range));
    quelvartest::saveToLook(client, QString("scene-made-%1m-%2-%3").arg(c.range).arg(c.x).arg(c.y));
    expectScene(client, picture, display::sceneGeometry(c.range, c.x, c.y).picture);
}

INSTANTIATE_TEST_SUITE_P(
    RangesAndAims, SceneTest,
    testing::Values(SceneCase{100, 200, 140}, SceneCase{300, 200, 140}, SceneCase{600, 200, 140},
                    SceneCase{1000, 200, 140},
                    SceneCase{100, 40, 140},    // corner at -2.647: drawn from -2
                    SceneCase{100, 230, 60},    // picture cut by the top of the disc
                    SceneCase{1000, 500, 140},  // wholly outside: grey disc and reticle
                    SceneCase{200, 137, 211}));

TEST(SceneFigureTest, FigureLiesInsideItsRectangleAt100And1000Metres) {
    struct Case {
        double range;
        display::PictureRect rect;
    } const cases[] = {{100, {157, 34, 92, 224}}, {1000, {195, 129, 9, 22}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " m");
        CSimulatorState state;
        state.m_dRange = c.range;
        QImage client = quelvartest::untouchedClient();
        DrawScene(state, client, 200.0, 140.0, quelvartest::madeTarget());
        // The figure's dark half: every pixel of it inside the rectangle, and
        // some of it there.
        int left = 401, right = -1, top = 351, bottom = -1;
        for (int y = 0; y < 351; ++y) {
            for (int x = 0; x < 401; ++x) {
                if (at(client, x, y) == kFigure) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_LE(left, right);
        EXPECT_GE(left, c.rect.left);
        EXPECT_LT(right, c.rect.left + c.rect.width);
        EXPECT_GE(top, c.rect.top);
        EXPECT_LT(bottom, c.rect.top + c.rect.height);
        // The figure is under the anchor, to within the truncation.
        EXPECT_NE(at(client, 199, 139), kGrey);
        EXPECT_NE(at(client, 199, 139), kUntouched);
    }
}

struct RealCase {
    TargetPicture picture;
    double range;
};

void PrintTo(const RealCase& c, std::ostream* out) {
    *out << "bitmap " << static_cast<int>(c.picture) << " at " << c.range << " m";
}

class RealPictureSceneTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealPictureSceneTest, TheStatesPictureIsDrawnWithItsFigureInsideItsRectangle) {
    const RealCase& c = GetParam();
    CSimulatorState state;
    state.m_dRange = c.range;
    state.m_bmpTarget = c.picture;
    QImage client = quelvartest::untouchedClient();
    DrawScene(state, client, 200.0, 140.0);
    quelvartest::saveToLook(client,
                            QString("scene-%1-%2m").arg(static_cast<int>(c.picture)).arg(c.range));
    const QImage& picture = platform::bitmap(static_cast<int>(c.picture));
    ASSERT_EQ(picture.size(), QSize(63, 153));
    const display::PictureRect to = display::sceneGeometry(c.range, 200.0, 140.0).picture;
    expectScene(client, picture, to);

    // What is neither field nor reticle is figure, and lies in the rectangle.
    QImage reticle = quelvartest::untouchedClient();
    DrawReticle(state, reticle);
    int figure = 0;
    for (int y = 0; y < 351; ++y) {
        for (int x = 0; x < 401; ++x) {
            const platform::COLORREF colour = at(client, x, y);
            if (colour != kGrey && colour != kUntouched && at(reticle, x, y) == kUntouched) {
                ++figure;
                ASSERT_TRUE(x >= to.left && x < to.left + to.width && y >= to.top &&
                            y < to.top + to.height)
                    << x << ", " << y;
            }
        }
    }
    EXPECT_GT(figure, 20);  // 9 x 22 at 1000 m, much of it under the reticle
}

INSTANTIATE_TEST_SUITE_P(EachPicture, RealPictureSceneTest,
                         testing::Values(RealCase{TargetPicture::SoldierStanding, 100},
                                         RealCase{TargetPicture::SoldierStanding, 300},
                                         RealCase{TargetPicture::SoldierStanding, 600},
                                         RealCase{TargetPicture::SoldierStanding, 1000},
                                         RealCase{TargetPicture::Hostage, 100},
                                         RealCase{TargetPicture::Hostage, 1000},
                                         RealCase{TargetPicture::SoldierKneeling, 100},
                                         RealCase{TargetPicture::SoldierKneeling, 1000}));

TEST(SceneRedrawTest, AfterTheImpactViewTheDiscIsRestoredAndTheFieldOutsideItStays) {
    const QImage picture = quelvartest::madeTarget();
    CSimulatorState state;
    QImage fresh = quelvartest::untouchedClient();
    DrawScene(state, fresh, 200.0, 140.0, picture);

    QImage client = quelvartest::untouchedClient();
    DrawScene(state, client, 200.0, 140.0, picture);
    DrawImpact(state, client, 60, 0, picture);
    DrawScene(state, client, 200.0, 140.0, picture);
    const platform::EllipticRegion disc(75, 15, 325, 265);
    int fieldLeft = 0;
    for (int y = 0; y < 351; ++y) {
        for (int x = 0; x < 401; ++x) {
            if (disc.contains(x, y) || at(fresh, x, y) != kUntouched) {
                ASSERT_EQ(at(client, x, y), at(fresh, x, y)) << x << ", " << y;
            } else if (at(client, x, y) == kGrey) {
                ++fieldLeft;
            }
        }
    }
    EXPECT_EQ(at(client, 80, 5), kGrey);  // the impact field's corner, outside the disc
    EXPECT_EQ(at(client, 320, 280), kGrey);
    EXPECT_GT(fieldLeft, 5000);
}

TEST(SceneRedrawTest, TheSceneDrawnTwiceIsTheSceneDrawnOnce) {
    const QImage picture = quelvartest::madeTarget();
    CSimulatorState state;
    state.m_dRange = 300.0;
    QImage once = quelvartest::untouchedClient();
    DrawScene(state, once, 210.0, 150.0, picture);
    QImage twice = once;
    DrawReticle(state, twice);  // as the paint handler does before the scene
    DrawScene(state, twice, 210.0, 150.0, picture);
    EXPECT_EQ(twice, once);
}

// The threads of this process, as the system lists them.
long threadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<long>(std::distance(begin(tasks), end(tasks)));
}

// Qt's raster engine hands a large clipped fill to its global thread pool and
// waits for it; the scope's drawings write their pixels themselves, so none
// of them may start those threads. Last in this file: no drawing before it
// goes through a painter.
TEST(SceneThreadsTest, TheScopesDrawingsStartNoThreads) {
    const QImage picture = quelvartest::madeTarget();
    CSimulatorState state;
    for (int shot = 0; shot < 5; ++shot) {
        state.RecordShot(4 * shot - 8, 6 - 3 * shot, 200.0 + 150.0 * shot);
    }
    QImage client = quelvartest::untouchedClient();
    const long before = threadCount();
    for (int round = 0; round < 20; ++round) {
        state.m_dRange = 100.0 + 45.0 * round;
        DrawScene(state, client, 190.0 + round, 140.0, picture);
        DrawImpact(state, client, round - 10, 3, picture);
        display::drawShotGroup(state, client, quelvartest::madeBullseye());
    }
    EXPECT_EQ(threadCount(), before);

    // The count does see those threads: the scene's picture copied through
    // the scope clip by a painter starts them wherever Qt has more than one
    // processor to use.
    const platform::EllipticRegion scope(75, 15, 325, 265);
    platform::Surface painted(client, platform::Surface::Path::Painter);
    painted.SelectClipRgn(&scope);
    platform::MemorySurface memory(picture);
    const display::PictureRect to = display::sceneGeometry(100.0, 200.0, 140.0).picture;
    painted.StretchBlt(to.left, to.top, to.width, to.height, memory, 0, 0, display::kPictureWidth,
                       display::kPictureHeight);
    memory.release();
    if (QThread::idealThreadCount() > 1) {
        EXPECT_GT(threadCount(), before);
    }
}

}  // namespace
