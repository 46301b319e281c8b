// The wind in words: each sector's side and share at its bounds, agreement
// with the drift the model computes, and the whole table as data.
#include "training/windwords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/ballistics.h"
#include "tests/training/printers.h"

namespace {

using training::DriftShare;
using training::WindPush;
using training::WindSide;

// Bounds paired with a value just below them show that a sector includes its lower end and
// excludes its upper: 14.999 is calm, while 15 already pushes. This makes the table uneven around
// 90, where 75 is full value but 105 is not.
TEST(WindWords, EachSectorAtItsBounds) {
    struct Case {
        double direction;
        const char* words;
    };
    const Case cases[] = {
        {0, "no drift"},
        {14.999, "no drift"},
        {15, "pushes right, 1/4 value"},
        {29.999, "pushes right, 1/4 value"},
        {30, "pushes right, 1/2 value"},
        {45, "pushes right, 3/4 value"},
        {65, "pushes right, 9/10 value"},
        {75, "pushes right, full value"},
        {90, "pushes right, full value"},
        {104.999, "pushes right, full value"},
        {105, "pushes right, 9/10 value"},
        {115, "pushes right, 3/4 value"},
        {135, "pushes right, 1/2 value"},
        {150, "pushes right, 1/4 value"},
        {164.999, "pushes right, 1/4 value"},
        {165, "no drift"},
        {180, "no drift"},
        {194.999, "no drift"},
        {195, "pushes left, 1/4 value"},
        {210, "pushes left, 1/2 value"},
        {225, "pushes left, 3/4 value"},
        {245, "pushes left, 9/10 value"},
        {254, "pushes left, 9/10 value"},
        {255, "pushes left, full value"},
        {270, "pushes left, full value"},
        {285, "pushes left, 9/10 value"},
        {295, "pushes left, 3/4 value"},
        {315, "pushes left, 1/2 value"},
        {330, "pushes left, 1/4 value"},
        {344.999, "pushes left, 1/4 value"},
        {345, "no drift"},
        {359, "no drift"},
        // Outside 0 .. 360 the model takes no drift.
        {-1, "no drift"},
        {360, "no drift"},
        {450, "no drift"},
        {std::numeric_limits<double>::quiet_NaN(), "no drift"},
    };
    for (const Case& c : cases) {
        // The same words stand in many rows, so the traced direction is what tells which row
        // failed.
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(training::windWords(c.direction), c.words);
    }
}

TEST(WindPush, IsTheShareOfTheDriftTheModelApplies) {
    // x0 = 1000 pixels of full drift is weighted exactly by every share
    // (250, 500, 750, 900, 1000), so the model's x1 names the side and share.
    for (double direction = -5.0; direction < 365.0; direction += 0.5) {
        // The sweep starts below 0 and runs past 360 to compare the calm outside the range as
        // well. Steps of 0.5 are exact in binary, so the loop lands on whole-degree bounds such as
        // 15 and 345.
        SCOPED_TRACE(direction);
        const WindPush push = training::windPush(direction);
        const std::int32_t drift = ballistics::directionDrift(1000, direction);
        const std::int32_t side = push.side == WindSide::Right  ? 1
                                  : push.side == WindSide::Left ? -1
                                                                : 0;
        // Multiplying before dividing keeps the value whole: a left push of 9/10 gives -9000 / 10
        // = -900. A calm push is divided too, so its denominator must not be 0.
        EXPECT_EQ(drift, side * 1000 * push.share.numerator / push.share.denominator);
    }
}

TEST(WindSectors, CoverZeroTo360InOrderAndAgreeWithThePush) {
    const auto sectors = training::windSectors();
    // A wrong count has to stop the test here, because front, back and the fixed indices up to 20
    // below would otherwise read outside the table.
    ASSERT_EQ(sectors.size(), 21u);  // eighteen that push, three calm
    EXPECT_EQ(sectors.front().from, 0.0);
    EXPECT_EQ(sectors.back().to, 360.0);
    int calm = 0;
    for (std::size_t index = 0; index < sectors.size(); ++index) {
        SCOPED_TRACE(sectors[index].from);
        if (index > 0) {
            // Exact equality rules out both gaps and overlaps between neighbours.
            EXPECT_EQ(sectors[index].from, sectors[index - 1].to);
        }
        EXPECT_LT(sectors[index].from, sectors[index].to);
        EXPECT_EQ(training::windPush(sectors[index].from), sectors[index].push);
        // The largest double below `to` is the last direction still inside the sector; `to` itself
        // belongs to the next one.
        EXPECT_EQ(training::windPush(std::nextafter(sectors[index].to, 0.0)), sectors[index].push);
        calm += sectors[index].push.side == WindSide::None ? 1 : 0;
    }
    EXPECT_EQ(calm, 3);
    // The calm sectors are about 0 and 180.
    EXPECT_EQ(sectors[0].to, 15.0);
    // Index 10 is the middle of the table: calm, nine sectors to the right, calm, nine to the
    // left, calm.
    EXPECT_EQ(sectors[10].from, 165.0);
    EXPECT_EQ(sectors[10].to, 195.0);
    EXPECT_EQ(sectors[20].from, 345.0);
}

TEST(WindWords, OfAPush) {
    // A push left at its defaults has to read as calm.
    EXPECT_EQ(training::windWords(WindPush{}), "no drift");
    EXPECT_EQ(training::windWords(WindPush{WindSide::Left, DriftShare{9, 10}}),
              "pushes left, 9/10 value");
    EXPECT_EQ(training::windWords(WindPush{WindSide::Right, DriftShare{1, 1}}),
              "pushes right, full value");
    // A side with no share drifts not at all.
    EXPECT_EQ(training::windWords(WindPush{WindSide::Right, DriftShare{0, 1}}), "no drift");
}

}  // namespace
