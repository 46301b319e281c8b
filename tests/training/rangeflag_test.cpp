// The range flag's pose by the field rule: the angle from the pole four
// degrees a MPH up to straight out, the side it streams to, how much of it
// shows and whether it points at the shooter.
#include "training/rangeflag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/training/printers.h"

namespace {

using training::WindSide;

TEST(RangeFlag, AngleSideAndLengthFollowTheWind) {
    struct Case {
        double speed;
        double direction;
        double angle;
        WindSide side;
        double length;
        double toward;
    };
    const double half = std::sqrt(3.0) / 2.0;
    const Case cases[] = {
        {0, 90, 0, WindSide::None, 1.0, 0.0},  // calm: it hangs
        {0, 270, 0, WindSide::None, 1.0, 0.0},
        {5, 90, 20, WindSide::Right, 1.0, 0.0},  // from the left, it streams right
        {10, 270, 40, WindSide::Left, 1.0, 0.0},
        {22, 90, 88, WindSide::Right, 1.0, 0.0},
        {23, 90, 90, WindSide::Right, 1.0, 0.0},  // straight out from about 22
        {40, 90, 90, WindSide::Right, 1.0, 0.0},
        {10, 0, 40, WindSide::None, 0.2, 1.0},  // from the target: at the shooter, end on
        {10, 180, 40, WindSide::None, 0.2, -1.0},
        {10, 30, 40, WindSide::Right, 0.5, half},
        {10, 150, 40, WindSide::Right, 0.5, -half},
        {10, 330, 40, WindSide::Left, 0.5, half},
        {10, 5, 40, WindSide::Right, 0.2, std::cos(5 * std::numbers::pi / 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " MPH at " << c.direction);
        const training::FlagPose pose = training::flagPose(c.speed, c.direction);
        EXPECT_DOUBLE_EQ(pose.angle, c.angle);
        EXPECT_EQ(pose.side, c.side);
        EXPECT_NEAR(pose.length, c.length, 1e-12);
        EXPECT_NEAR(pose.towardShooter, c.toward, 1e-12);
    }
}

TEST(RangeFlag, ItsSideIsTheSideTheModelPushesTheShot) {
    for (int direction = 0; direction < 360; ++direction) {
        SCOPED_TRACE(direction);
        const training::WindPush push = training::windPush(direction);
        const training::FlagPose pose = training::flagPose(10.0, direction);
        if (push.side != WindSide::None) {
            EXPECT_EQ(pose.side, push.side);
        }
    }
}

}  // namespace
