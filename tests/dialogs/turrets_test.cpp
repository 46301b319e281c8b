// The turrets turned from the keyboard: each turn as the dialogs' buttons
// and OK would make it, stopping at what OK takes.
#include "dialogs/turrets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "dialogs/adjustscope.h"

void PrintTo(const TurretTurn& turn, std::ostream* out) {
    *out << "{value " << turn.value << ", turned " << turn.turned << "}";
}

namespace {

TEST(Turrets, ElevationAndWindageTurnAsTheDialogsButtonsDo) {
    struct Case {
        const char* what;
        TurretTurn (*turn)(int, int);
        int from;
        int clicks;
        TurretTurn expected;
    };
    const Case cases[] = {
        {"up from 0", turnElevation, 0, 1, {1, 1}},
        {"up from Down 3: Down takes a click back", turnElevation, -3, 1, {-2, 1}},
        {"down from Up 1 through 0", turnElevation, 1, -2, {-1, 2}},
        {"ten up", turnElevation, 7, 10, {17, 10}},
        {"ten down across 0", turnElevation, 4, -10, {-6, 10}},
        {"right from Left 2", turnWindage, -2, 1, {-1, 1}},
        {"left from Right 1 through 0", turnWindage, 1, -3, {-2, 3}},
        {"ten right", turnWindage, -5, 10, {5, 10}},
        // At a bound OK would refuse the next click: none is turned.
        {"up at Up 500", turnElevation, 500, 1, {500, 0}},
        {"down at Down 500", turnElevation, -500, -1, {-500, 0}},
        {"right at Right 1000", turnWindage, 1000, 1, {1000, 0}},
        {"left at Left 1000", turnWindage, -1000, -10, {-1000, 0}},
        // Ten near a bound turn as far as it.
        {"ten up from 495", turnElevation, 495, 10, {500, 5}},
        {"ten down from -499", turnElevation, -499, -10, {-500, 1}},
        {"ten left from -994", turnWindage, -994, -10, {-1000, 6}},
        // Away from a bound always turns.
        {"down from Up 500", turnElevation, 500, -1, {499, 1}},
        {"nothing asked", turnWindage, 12, 0, {12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.turn(c.from, c.clicks), c.expected);
    }
}

TEST(Turrets, AreTheDialogOpenedPressedAndConfirmed) {
    // Over every elevation and windage the dialog takes, one and ten
    // presses each way: the state OK would give after the same presses, or
    // the state as it was where OK would refuse them.
    const auto pressed = [](int value, int presses, bool elevation) {
        ScopeFields fields = elevation ? splitScope(value, 0) : splitScope(0, value);
        for (int press = 0; press < std::abs(presses); ++press) {
            if (elevation) {
                (presses > 0 ? stepUp : stepDown)(fields);
            } else {
                (presses > 0 ? stepRight : stepLeft)(fields);
            }
        }
        return fields;
    };
    for (const bool elevation : {true, false}) {
        const int most = elevation ? kMostUp : kMostAcross;
        for (int value = -most; value <= most; ++value) {
            for (const int presses : {1, -1, 10, -10}) {
                const ScopeFields fields = pressed(value, presses, elevation);
                const TurretTurn turn =
                    elevation ? turnElevation(value, presses) : turnWindage(value, presses);
                if (withinBounds(fields)) {
                    ASSERT_EQ(turn.value, elevation ? elevationOf(fields) : windageOf(fields))
                        << value << " " << presses;
                    ASSERT_EQ(turn.turned, std::abs(presses));
                } else {
                    ASSERT_LT(turn.turned, std::abs(presses)) << value << " " << presses;
                    ASSERT_EQ(std::abs(turn.value), most) << value << " " << presses;
                }
            }
        }
    }
}

TEST(Turrets, TheZeroStepsAHundredMetresWithinTheTenRanges) {
    struct Case {
        int from;
        int steps;
        TurretTurn expected;
    };
    const Case cases[] = {
        {100, 1, {200, 1}},  {900, 1, {1000, 1}}, {1000, 1, {1000, 0}},
        {500, -1, {400, 1}}, {100, -1, {100, 0}}, {300, 0, {300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.steps);
        EXPECT_EQ(turnZero(c.from, c.steps), c.expected);
    }
}

}  // namespace
