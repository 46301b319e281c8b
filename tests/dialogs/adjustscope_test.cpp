// The click arithmetic of "Adjust Scope", without a window.
#include "dialogs/adjustscope.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const ScopeFields& fields, std::ostream* out) {
    *out << "{up " << fields.up << ", down " << fields.down << ", left " << fields.left
         << ", right " << fields.right << "}";
}

namespace {

TEST(SplitScope, PutsEachSignedValueIntoOneFieldOfItsPair) {
    struct Case {
        int elevation, windage;
        ScopeFields expected;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0, 0}},
        {7, 0, {7, 0, 0, 0}},
        {-7, 0, {0, -7, 0, 0}},
        {0, 7, {0, 0, 0, 7}},
        {0, -7, {0, 0, 7, 0}},  // Left holds the leftward clicks as a positive count
        {-3, 2, {0, -3, 0, 2}},
        {500, -1000, {500, 0, 1000, 0}},
        {-500, 1000, {0, -500, 0, 1000}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "elevation " << each.elevation << ", windage "
                                          << each.windage);
        EXPECT_EQ(SplitScope(each.elevation, each.windage), each.expected);
    }
}

TEST(SplitScope, OkWithoutChangeGivesBackEveryValidSetting) {
    for (int elevation = -500; elevation <= 500; ++elevation) {
        ASSERT_EQ(ElevationOf(SplitScope(elevation, 0)), elevation);
    }
    for (int windage = -1000; windage <= 1000; ++windage) {
        ASSERT_EQ(WindageOf(SplitScope(0, windage)), windage);
    }
}

TEST(RebuildScope, UpAndRightWinWhenBothFieldsOfAPairHoldClicks) {
    struct Case {
        ScopeFields fields;
        int elevation, windage;
    };
    const Case cases[] = {
        {{5, -2, 4, 3}, 5, 3},
        {{0, -2, 4, 0}, -2, -4},
        {{0, 0, 0, 0}, 0, 0},
        {{5, 0, 0, 0}, 5, 0},
        {{0, 0, 0, 9}, 0, 9},
        {{0, -9, 0, 0}, -9, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::PrintToString(each.fields));
        EXPECT_EQ(ElevationOf(each.fields), each.elevation);
        EXPECT_EQ(WindageOf(each.fields), each.windage);
    }
}

TEST(StepScope, TakesAClickBackFromTheOtherFieldBeforeAddingToItsOwn) {
    struct Case {
        const char* button;
        void (*step)(ScopeFields&);
        ScopeFields before, after;
    };
    const Case cases[] = {
        {"Adjust Up", StepUp, {0, -3, 0, 0}, {0, -2, 0, 0}},
        {"Adjust Up", StepUp, {0, 0, 0, 0}, {1, 0, 0, 0}},
        {"Adjust Up past 500", StepUp, {500, 0, 0, 0}, {501, 0, 0, 0}},
        {"Adjust Down", StepDown, {2, 0, 0, 0}, {1, 0, 0, 0}},
        {"Adjust Down", StepDown, {0, 0, 0, 0}, {0, -1, 0, 0}},
        {"Adjust Down past -500", StepDown, {0, -500, 0, 0}, {0, -501, 0, 0}},
        {"Adjust Left", StepLeft, {0, 0, 0, 2}, {0, 0, 0, 1}},
        {"Adjust Left", StepLeft, {0, 0, 0, 0}, {0, 0, 1, 0}},
        {"Adjust Left past 1000", StepLeft, {0, 0, 1000, 0}, {0, 0, 1001, 0}},
        {"Adjust Right", StepRight, {0, 0, 2, 0}, {0, 0, 1, 0}},
        {"Adjust Right", StepRight, {0, 0, 0, 0}, {0, 0, 0, 1}},
        {"Adjust Right past 1000", StepRight, {0, 0, 0, 1000}, {0, 0, 0, 1001}},
        {"Clear", ClearClicks, {5, -2, 4, 3}, {0, 0, 0, 0}},
        // Steps leave the other pair alone.
        {"Adjust Up", StepUp, {0, 0, 4, 0}, {1, 0, 4, 0}},
        {"Adjust Right", StepRight, {0, -6, 0, 0}, {0, -6, 0, 1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.button << " from "
                                          << ::testing::PrintToString(each.before));
        ScopeFields fields = each.before;
        each.step(fields);
        EXPECT_EQ(fields, each.after);
    }
}

TEST(StepScope, FourUpsFromThreeDownAndALeftFromTwoRightGiveOneAndOne) {
    ScopeFields fields = SplitScope(-3, 2);
    ASSERT_EQ(fields, (ScopeFields{0, -3, 0, 2}));
    for (int press = 0; press < 3; ++press) {
        StepUp(fields);
    }
    EXPECT_EQ(fields, (ScopeFields{0, 0, 0, 2}));
    StepUp(fields);
    EXPECT_EQ(fields, (ScopeFields{1, 0, 0, 2}));
    StepLeft(fields);
    EXPECT_EQ(fields, (ScopeFields{1, 0, 0, 1}));
    EXPECT_EQ(ElevationOf(fields), 1);
    EXPECT_EQ(WindageOf(fields), 1);
}

TEST(StepScope, EachPairActsAsOneSignedCounterFromAnOpening) {
    for (int start = -6; start <= 6; ++start) {
        for (int presses = 0; presses <= 12; ++presses) {
            SCOPED_TRACE(::testing::Message() << "start " << start << ", presses " << presses);
            ScopeFields up = SplitScope(start, start);
            ScopeFields down = up;
            for (int press = 0; press < presses; ++press) {
                StepUp(up);
                StepRight(up);
                StepDown(down);
                StepLeft(down);
            }
            EXPECT_EQ(ElevationOf(up), start + presses);
            EXPECT_EQ(WindageOf(up), start + presses);
            EXPECT_EQ(ElevationOf(down), start - presses);
            EXPECT_EQ(WindageOf(down), start - presses);
            for (const ScopeFields& fields : {up, down}) {
                EXPECT_TRUE(fields.up == 0 || fields.down == 0);
                EXPECT_TRUE(fields.left == 0 || fields.right == 0);
            }
        }
    }
}

}  // namespace
