// The reticle, drawn on a client image first filled with a colour no drawing
// uses, read back pixel by pixel.
#include "display/reticle.h"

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
