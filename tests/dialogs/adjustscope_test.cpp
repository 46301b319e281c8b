// The click arithmetic of "Adjust Scope", without a window.
#include "dialogs/adjustscope.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ScopeFields and not in the unnamed one below. Without it a failed comparison would print the
// struct's raw bytes.
void PrintTo(const ScopeFields& fields, std::ostream* out) {
    *out << "{up " << fields.up << ", down " << fields.down << ", left " << fields.left
         << ", right " << fields.right << "}";
}

namespace {

// The pairs use different signs. Down keeps a negative elevation as it is, so -7 becomes down -7,
// while Left holds the size of a negative windage, so -7 becomes left 7. Zero leaves both fields
// of a pair at 0.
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
        SCOPED_TRACE(::testing::Message()
                     << "elevation " << each.elevation << ", windage " << each.windage);
        EXPECT_EQ(splitScope(each.elevation, each.windage), each.expected);
    }
}

// Splitting and rebuilding must cancel out over the whole range, or opening the dialog and
// pressing OK would change the scope. The axes are swept one at a time with the other at 0, and
// ASSERT stops at the first value that fails.
TEST(SplitScope, OkWithoutChangeGivesBackEveryValidSetting) {
    for (int elevation = -500; elevation <= 500; ++elevation) {
        ASSERT_EQ(elevationOf(splitScope(elevation, 0)), elevation);
    }
    for (int windage = -1000; windage <= 1000; ++windage) {
        ASSERT_EQ(windageOf(splitScope(0, windage)), windage);
    }
}

TEST(RebuildScope, UpAndRightWinWhenBothFieldsOfAPairHoldClicks) {
    struct Case {
        ScopeFields fields;
        int elevation, windage;
    };
    // A nonzero Up or Right decides alone, and the two fields are not added: up 5 with down -2
    // gives 5, not 3. Only when it is 0 does the other field count, so left 4 with right 0 gives
    // -4.
    const Case cases[] = {
        {{5, -2, 4, 3}, 5, 3}, {{0, -2, 4, 0}, -2, -4}, {{0, 0, 0, 0}, 0, 0},
        {{5, 0, 0, 0}, 5, 0},  {{0, 0, 0, 9}, 0, 9},    {{0, -9, 0, 0}, -9, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::PrintToString(each.fields));
        EXPECT_EQ(elevationOf(each.fields), each.elevation);
        EXPECT_EQ(windageOf(each.fields), each.windage);
    }
}

// A step first moves the opposite field towards 0 and touches its own only once that one is empty.
// Up from down -3 gives down -2, while Up from all zeros gives up 1. Steps have no limit of their
// own, so 500 goes on to 501; the range is checked when the dialog's OK is pressed.
TEST(StepScope, TakesAClickBackFromTheOtherFieldBeforeAddingToItsOwn) {
    struct Case {
        const char* button;
        void (*step)(ScopeFields&);
        ScopeFields before, after;
    };
    const Case cases[] = {
        {"Adjust Up", stepUp, {0, -3, 0, 0}, {0, -2, 0, 0}},
        {"Adjust Up", stepUp, {0, 0, 0, 0}, {1, 0, 0, 0}},
        {"Adjust Up past 500", stepUp, {500, 0, 0, 0}, {501, 0, 0, 0}},
        {"Adjust Down", stepDown, {2, 0, 0, 0}, {1, 0, 0, 0}},
        {"Adjust Down", stepDown, {0, 0, 0, 0}, {0, -1, 0, 0}},
        {"Adjust Down past -500", stepDown, {0, -500, 0, 0}, {0, -501, 0, 0}},
        {"Adjust Left", stepLeft, {0, 0, 0, 2}, {0, 0, 0, 1}},
        {"Adjust Left", stepLeft, {0, 0, 0, 0}, {0, 0, 1, 0}},
        {"Adjust Left past 1000", stepLeft, {0, 0, 1000, 0}, {0, 0, 1001, 0}},
        {"Adjust Right", stepRight, {0, 0, 2, 0}, {0, 0, 1, 0}},
        {"Adjust Right", stepRight, {0, 0, 0, 0}, {0, 0, 0, 1}},
        {"Adjust Right past 1000", stepRight, {0, 0, 0, 1000}, {0, 0, 0, 1001}},
        {"Clear", clearClicks, {5, -2, 4, 3}, {0, 0, 0, 0}},
        // Steps leave the other pair alone.
        {"Adjust Up", stepUp, {0, 0, 4, 0}, {1, 0, 4, 0}},
        {"Adjust Right", stepRight, {0, -6, 0, 0}, {0, -6, 0, 1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message()
                     << each.button << " from " << ::testing::PrintToString(each.before));
        ScopeFields fields = each.before;
        each.step(fields);
        // All four fields are compared, so a step that disturbed the other pair would fail as
        // well.
        EXPECT_EQ(fields, each.after);
    }
}

TEST(StepScope, FourUpsFromThreeDownAndALeftFromTwoRightGiveOneAndOne) {
    ScopeFields fields = splitScope(-3, 2);
    ASSERT_EQ(fields, (ScopeFields{0, -3, 0, 2}));
    // The three presses only use up the clicks in Down, from -3 to 0, and it is the fourth that
    // puts 1 in Up.
    for (int press = 0; press < 3; ++press) {
        stepUp(fields);
    }
    EXPECT_EQ(fields, (ScopeFields{0, 0, 0, 2}));
    stepUp(fields);
    EXPECT_EQ(fields, (ScopeFields{1, 0, 0, 2}));
    stepLeft(fields);
    EXPECT_EQ(fields, (ScopeFields{1, 0, 0, 1}));
    EXPECT_EQ(elevationOf(fields), 1);
    EXPECT_EQ(windageOf(fields), 1);
}

// However the clicks are split between fields, n presses must change the rebuilt value by exactly
// n, also across zero. From -6, twelve ups use six to empty Down and six to fill Up, ending at 6.
TEST(StepScope, EachPairActsAsOneSignedCounterFromAnOpening) {
    for (int start = -6; start <= 6; ++start) {
        for (int presses = 0; presses <= 12; ++presses) {
            SCOPED_TRACE(::testing::Message() << "start " << start << ", presses " << presses);
            ScopeFields up = splitScope(start, start);
            ScopeFields down = up;
            for (int press = 0; press < presses; ++press) {
                // Up and Right raise their values, Down and Left lower them, so one start value
                // serves both axes.
                stepUp(up);
                stepRight(up);
                stepDown(down);
                stepLeft(down);
            }
            EXPECT_EQ(elevationOf(up), start + presses);
            EXPECT_EQ(windageOf(up), start + presses);
            EXPECT_EQ(elevationOf(down), start - presses);
            EXPECT_EQ(windageOf(down), start - presses);
            // At most one field of a pair may be nonzero. If Down kept clicks while Up had some,
            // elevationOf would return Up alone and the rest would be lost.
            for (const ScopeFields& fields : {up, down}) {
                EXPECT_TRUE(fields.up == 0 || fields.down == 0);
                EXPECT_TRUE(fields.left == 0 || fields.right == 0);
            }
        }
    }
}

}  // namespace
