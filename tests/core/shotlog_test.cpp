// The shot log inside CSimulatorState: filling, rolling, and the shot at x = 0.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/simulatorstate.h"
#include "tests/support/core/printers.h"

namespace {

// Shot n (from 1) lands at offset (n, -n) from the centre, fired at 100 n metres,
// so every slot shows which shot it holds.
Point pointOfShot(int shot) { return {200 + shot, 140 - shot}; }
double rangeOfShot(int shot) { return 100.0 * shot; }

class ShotLog : public testing::Test {
protected:
    void fire(int shot) { state.RecordShot(shot, -shot, rangeOfShot(shot)); }

    // Slots 0 .. count-1 hold shots first, first + 1, ...
    void expectShots(int first, int count) {
        ASSERT_EQ(state.shotCount(), count);
        for (int slot = 0; slot < count; ++slot) {
            SCOPED_TRACE(testing::Message() << "slot " << slot);
            const auto index = static_cast<std::size_t>(slot);
            EXPECT_EQ(state.m_aShotPos[index], pointOfShot(first + slot));
            EXPECT_EQ(state.m_aShotRange[index], rangeOfShot(first + slot));
        }
    }

    CSimulatorState state;
};

TEST_F(ShotLog, FillsSlotsInOrderWithNothingMoving) {
    for (int shot = 1; shot <= 10; ++shot) {
        SCOPED_TRACE(testing::Message() << "after shot " << shot);
        fire(shot);
        expectShots(1, shot);
        // The slots after the newest are untouched.
        for (auto slot = static_cast<std::size_t>(shot); slot < state.m_aShotPos.size(); ++slot) {
            EXPECT_EQ(state.m_aShotPos[slot], (Point{0, 0}));
        }
    }
}

TEST_F(ShotLog, OnceFullEachShotDropsTheOldest) {
    for (int shot = 1; shot <= 10; ++shot) {
        fire(shot);
    }
    fire(11);
    // Slot 0 now holds the second shot, its range with it.
    expectShots(2, 10);
    for (int shot = 12; shot <= 25; ++shot) {
        fire(shot);
    }
    expectShots(16, 10);
}

TEST_F(ShotLog, ShotAtViewXZeroIsKept) {
    // Range 100, zero 100, windage -840, no wind: the impact is at view x = 0.
    state.m_nWindage = -840;
    ASSERT_EQ(state.ComputeImpact(100.0), (Point{-200, 0}));
    ASSERT_EQ(state.shotCount(), 1);
    EXPECT_EQ(state.m_aShotPos[0], (Point{0, 140}));
    EXPECT_EQ(state.m_aShotRange[0], 100.0);

    // The next shot takes the next slot; the one at x = 0 stays.
    state.m_nWindage = 0;
    ASSERT_EQ(state.ComputeImpact(500.0), (Point{0, 58}));
    ASSERT_EQ(state.shotCount(), 2);
    EXPECT_EQ(state.m_aShotPos[0], (Point{0, 140}));
    EXPECT_EQ(state.m_aShotPos[1], (Point{200, 198}));
    EXPECT_EQ(state.m_aShotRange[1], 500.0);
}

TEST_F(ShotLog, ShotAtViewXZeroRollsLikeAnyOther) {
    for (int shot = 1; shot <= 9; ++shot) {
        fire(shot);
    }
    state.RecordShot(-200, 5, 750.0);  // the tenth shot, at x = 0
    ASSERT_EQ(state.shotCount(), 10);
    EXPECT_EQ(state.m_aShotPos[9], (Point{0, 145}));

    // The eleventh drops the first and moves the shot at x = 0 down to slot 8.
    state.RecordShot(1, 1, 800.0);
    ASSERT_EQ(state.shotCount(), 10);
    EXPECT_EQ(state.m_aShotPos[0], pointOfShot(2));
    EXPECT_EQ(state.m_aShotPos[8], (Point{0, 145}));
    EXPECT_EQ(state.m_aShotRange[8], 750.0);
    EXPECT_EQ(state.m_aShotPos[9], (Point{201, 141}));
    EXPECT_EQ(state.m_aShotRange[9], 800.0);
}

TEST_F(ShotLog, PointsAreStoredUnclipped) {
    struct Case {
        std::int32_t dx, dy;
        Point point;
    };
    const Case cases[] = {
        {-450, -300, {-250, -160}},  // above and left of the view
        {0, 378, {200, 518}},        // 1000 m with a zero of 100: far below the scope
        {125, 0, {325, 140}},        // on the rim
    };
    for (const Case& c : cases) {
        state.RecordShot(c.dx, c.dy, 1000.0);
    }
    for (std::size_t slot = 0; slot < std::size(cases); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(state.m_aShotPos[slot], cases[slot].point);
    }
}

TEST_F(ShotLog, OffsetIsTakenFromTheScopeCentre) {
    // The centre never moves, but the log reads it rather than assuming it.
    state.m_nCenterX = 10;
    state.m_nCenterY = 20;
    state.RecordShot(3, 4, 100.0);
    EXPECT_EQ(state.m_aShotPos[0], (Point{13, 24}));
}

}  // namespace
