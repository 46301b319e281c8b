// The reticle, drawn on a client image first filled with a colour no drawing
// uses, read back pixel by pixel.
#include "display/reticle.h"

#include "display/scene.h"

#include "platform/drawing/gdiobjects.h"
#include "tests/display/madepictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using quelvartest::at;
using quelvartest::kUntouched;

constexpr platform::COLORREF kBlack = 0x000000;
// The lowest byte is red, so this is red 0, green 100, blue 50.
constexpr platform::COLORREF kGreen = 0x326400;

class ReticleTest : public ::testing::Test {
protected:
    // Both members are constructed before the body runs, so each test starts with one reticle
    // already drawn on a fresh client.
    ReticleTest() : client(quelvartest::untouchedClient()) { DrawReticle(state, client); }
    CSimulatorState state;
    QImage client;
};

// The thin cross blackens the axes themselves, so a dot can only be told apart by pixels off the
// axis. At offset 10 the dot on the horizontal axis covers rows 138 to 142.
TEST_F(ReticleTest, DotsSitOnBothAxesEveryTenPixelsAndNotAtTheCentre) {
    for (const int offset : {-40, -30, -20, -10, 10, 20, 30, 40}) {
        SCOPED_TRACE(offset);
        // A 5-pixel dot: two pixels each way across the axis it sits on.
        const int x = 200 + offset;
        const int y = 140 + offset;
        EXPECT_EQ(at(client, x, 138), kBlack);
        EXPECT_EQ(at(client, x, 142), kBlack);
        EXPECT_EQ(at(client, x, 143), kUntouched);
        EXPECT_EQ(at(client, 198, y), kBlack);
        EXPECT_EQ(at(client, 202, y), kBlack);
        EXPECT_EQ(at(client, 203, y), kUntouched);
        // Round: the corners of its 5 x 5 square stay clear.
        EXPECT_EQ(at(client, x + 2, 138), kUntouched);
        EXPECT_EQ(at(client, 202, y + 2), kUntouched);
    }
    // Between the dots and at the centre only the thin cross.
    for (const int x : {155, 165, 195, 205, 235, 245}) {
        EXPECT_EQ(at(client, x, 140), kBlack) << x;
        EXPECT_EQ(at(client, x, 139), kUntouched) << x;
        EXPECT_EQ(at(client, x, 141), kUntouched) << x;
    }
    EXPECT_EQ(at(client, 200, 140), kBlack);
    EXPECT_EQ(at(client, 201, 141), kUntouched);
    EXPECT_EQ(at(client, 202, 142), kUntouched);
}

// A post is five pixels wide, from 2 on one side of its axis to 2 on the other, so the pixels 3
// away must stay clear.
TEST_F(ReticleTest, PostsRunFromTheRimToFiftyOut) {
    for (int out = 52; out <= 119; ++out) {  // beyond 120 the rim joins in
        SCOPED_TRACE(out);
        for (const int across : {-2, 0, 2}) {
            EXPECT_EQ(at(client, 200 - out, 140 + across), kBlack);
            EXPECT_EQ(at(client, 200 + out, 140 + across), kBlack);
            EXPECT_EQ(at(client, 200 + across, 140 - out), kBlack);
            EXPECT_EQ(at(client, 200 + across, 140 + out), kBlack);
        }
        EXPECT_EQ(at(client, 200 - out, 137), kUntouched);
        EXPECT_EQ(at(client, 203, 140 + out), kUntouched);
    }
    // The post's round end stops short of the dot at 40 out.
    EXPECT_EQ(at(client, 153, 138), kUntouched);
    EXPECT_EQ(at(client, 246, 142), kUntouched);
}

// A five-pixel stroke on radius 125 covers distances 122.5 to 127.5. The checks leave a gap
// between 126.5 and 128, where whether a pixel is covered depends on how the edge is rasterised.
TEST_F(ReticleTest, RimIsAFivePixelCircleOfRadius125ReachingOutsideTheDisc) {
    const platform::EllipticRegion disc(75, 15, 325, 265);
    int outside = 0;
    for (int y = 0; y < 351; ++y) {
        for (int x = 0; x < 401; ++x) {
            // Adding 0.5 measures from the middle of the pixel.
            const double distance = std::hypot(x + 0.5 - 200.0, y + 0.5 - 140.0);
            if (distance > 122.5 && distance < 126.5) {
                ASSERT_EQ(at(client, x, y), kBlack) << x << ", " << y;
            }
            // The limits on x and y keep out the green frame, which starts at column 398 and row
            // 348.
            if (distance > 128.0 && x < 395 && y < 345) {
                ASSERT_EQ(at(client, x, y), kUntouched) << x << ", " << y;
            }
            // Between the dots and the rim only the posts and the cross may show, so a strip of 3
            // pixels on either side of both axes is skipped.
            if (distance > 60.0 && distance < 120.0 && std::abs(x - 200) > 3 &&
                std::abs(y - 140) > 3) {
                ASSERT_EQ(at(client, x, y), kUntouched) << x << ", " << y;
            }
            // Counts only black, so the green frame does not add to it. The outer half of the
            // stroke covers roughly 1980 pixels, well above the limit below.
            outside += at(client, x, y) == kBlack && !disc.contains(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(outside, 1000);  // about half the stroke lies beyond the disc
}

// The client is 401 x 351, so column 400 and row 350 are its last; a frame one pixel further out
// would be cut off.
TEST_F(ReticleTest, FrameRunsAlongTheBottomAndRightOfTheScopeArea) {
    for (int x = 0; x <= 400; ++x) {
        EXPECT_EQ(at(client, x, 350), kGreen) << x;
        EXPECT_EQ(at(client, x, 348), kGreen) << x;
    }
    for (int y = 0; y <= 350; ++y) {
        EXPECT_EQ(at(client, 400, y), kGreen) << y;
        EXPECT_EQ(at(client, 398, y), kGreen) << y;
    }
    EXPECT_EQ(at(client, 200, 347), kUntouched);
    EXPECT_EQ(at(client, 397, 200), kUntouched);
}

TEST_F(ReticleTest, DrawingItTwiceGivesTheSamePicture) {
    // QImage copies share their pixels until one is changed, so the second drawing leaves this
    // copy as it was. A reticle that inverted or blended with what lies beneath would differ.
    const QImage once = client;
    DrawReticle(state, client);
    EXPECT_EQ(client, once);
}

// The state differs in range, aim and picture, yet the whole image must match, not just sampled
// pixels.
TEST_F(ReticleTest, ItIsTheSameWhateverTheRangeAimAndPicture) {
    const QImage plain = client;
    CSimulatorState other;
    other.m_dRange = 900.0;
    other.m_nTargetX = -40;
    other.m_nTargetY = 333;
    other.m_bmpTarget = TargetPicture::Hostage;
    QImage drawn = quelvartest::untouchedClient();
    DrawReticle(other, drawn);
    EXPECT_EQ(drawn, plain);
}

}  // namespace

// The reticle a view keeps as its own pixels, against the reticle drawn
// anew by DrawReticle: over a background in many colours (so that a pixel
// laid shows its colour and one left alone keeps its own), on every size
// the view's image takes and on smaller ones that cut the frame or the rim.
class KeptReticleTest : public ::testing::Test {
protected:
    static QImage background(QSize size, QImage::Format format = QImage::Format_RGB32) {
        QImage image(size, format);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
            }
        }
        return image;
    }
    static QImage anew(const CSimulatorState& state, QSize size,
                       QImage::Format format = QImage::Format_RGB32) {
        QImage image = background(size, format);
        DrawReticle(state, image);
        return image;
    }
    static QImage kept(const CSimulatorState& state, display::KeptReticle& reticle, QSize size,
                       QImage::Format format = QImage::Format_RGB32) {
        QImage image = background(size, format);
        DrawReticle(state, image, reticle);
        return image;
    }
};

// Every state a view's simulator can be in, and centres other than the
// program's (near the top left, where a stroke would reach off the image,
// it is drawn anew).
CSimulatorState stateWith(int cx, int cy, double range, int targetX, int targetY,
                          TargetPicture picture, int shots) {
    CSimulatorState state;
    state.m_nCenterX = cx;
    state.m_nCenterY = cy;
    state.m_dRange = range;
    state.m_dScale = range * 0.005 * 1.36;
    state.m_nTargetX = targetX;
    state.m_nTargetY = targetY;
    state.m_bmpTarget = picture;
    state.m_nElevation = 3 * shots - 7;
    state.m_nWindage = 11 - shots;
    state.m_nZeroRange = 100 * (shots % 10 + 1);
    state.m_dWindSpeed = 2.5 * shots;
    state.m_dWindDir = 30.0 * shots;
    for (int slot = 0; slot < shots && slot < 10; ++slot) {
        state.m_aShotPos[static_cast<std::size_t>(slot)] = Point{150 + slot * 9, 100 + slot * 7};
        state.m_aShotRange[static_cast<std::size_t>(slot)] = range;
    }
    return state;
}

TEST_F(KeptReticleTest, LaidItIsTheReticleDrawnAnewInEveryStateOnEverySize) {
    const CSimulatorState states[] = {
        CSimulatorState{},
        stateWith(200, 140, 100.0, 200, 140, TargetPicture::SoldierStanding, 0),
        stateWith(200, 140, 1000.0, -40, 333, TargetPicture::Hostage, 10),
        stateWith(200, 140, 550.0, 260, 90, TargetPicture::SoldierKneeling, 4),
        stateWith(260, 200, 300.0, 200, 140, TargetPicture::SoldierStanding, 1),
        stateWith(129, 129, 700.0, 10, 10, TargetPicture::SoldierKneeling, 2),
        stateWith(100, 90, 200.0, 200, 140, TargetPicture::Hostage, 3),
        stateWith(500, 400, 900.0, 500, 400, TargetPicture::SoldierStanding, 5),
    };
    const QSize sizes[] = {QSize(401, 351),   QSize(403, 353), QSize(448, 384), QSize(640, 512),
                           QSize(1216, 1088), QSize(400, 350), QSize(300, 200), QSize(60, 60)};
    for (const CSimulatorState& state : states) {
        display::KeptReticle reticle;  // one view's
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << "centre (" << state.m_nCenterX << ", "
                                            << state.m_nCenterY << "), range " << state.m_dRange
                                            << ", on " << size.width() << " x " << size.height());
            const QImage drawn = anew(state, size);
            // Twice: the second time on the same size lays what the first
            // placed.
            ASSERT_EQ(kept(state, reticle, size), drawn);
            ASSERT_EQ(kept(state, reticle, size), drawn);
        }
    }
}

TEST_F(KeptReticleTest, AViewWhoseStateChangesBetweenPaintingsLaysTheReticleOfItsCentreNow) {
    // One kept reticle through a run of paintings: the range, the aim, the
    // picture and the log change, and the centre moves away and back.
    const CSimulatorState run[] = {
        stateWith(200, 140, 100.0, 200, 140, TargetPicture::SoldierStanding, 0),
        stateWith(200, 140, 800.0, 230, 120, TargetPicture::Hostage, 1),
        stateWith(260, 200, 800.0, 230, 120, TargetPicture::Hostage, 2),
        stateWith(100, 90, 800.0, 230, 120, TargetPicture::Hostage, 2),
        stateWith(200, 140, 400.0, 170, 160, TargetPicture::SoldierKneeling, 3),
        stateWith(200, 140, 400.0, 170, 160, TargetPicture::SoldierKneeling, 11),
    };
    display::KeptReticle reticle;
    int step = 0;
    for (const CSimulatorState& state : run) {
        for (const QSize size : {QSize(448, 384), QSize(512, 448)}) {
            SCOPED_TRACE(testing::Message() << "painting " << step << " on " << size.width());
            ASSERT_EQ(kept(state, reticle, size), anew(state, size));
        }
        ++step;
    }
}

TEST_F(KeptReticleTest, AnImageOfAnotherFormatGetsTheReticleDrawnAnew) {
    const CSimulatorState state;
    display::KeptReticle reticle;
    for (const QImage::Format format :
         {QImage::Format_RGB888, QImage::Format_RGB16, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGB32}) {
        SCOPED_TRACE(format);
        const QImage drawn = anew(state, QSize(403, 353), format);
        EXPECT_EQ(kept(state, reticle, QSize(403, 353), format), drawn);
        EXPECT_EQ(drawn.pixelColor(200, 140), QColor(Qt::black));
    }
}

// The scene with a kept reticle is the scene with the reticle drawn anew.
TEST_F(KeptReticleTest, TheSceneLaysTheSamePixels) {
    display::KeptReticle reticle;
    for (const double range : {100.0, 450.0, 1000.0}) {
        for (const QPoint aim : {QPoint(200, 140), QPoint(120, 260), QPoint(330, 10)}) {
            SCOPED_TRACE(testing::Message() << range << " m, aim " << aim.x() << ", " << aim.y());
            CSimulatorState state;
            state.m_dRange = range;
            QImage drawn = background(QSize(448, 384));
            QImage laid = drawn;
            DrawScene(state, drawn, aim.x(), aim.y(), quelvartest::madeTarget());
            DrawScene(state, laid, aim.x(), aim.y(), quelvartest::madeTarget(), &reticle);
            ASSERT_EQ(laid, drawn);
        }
    }
}
