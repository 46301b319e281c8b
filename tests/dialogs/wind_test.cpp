// The wind dialog's values, without a window.
#include "dialogs/wind.h"

#include <gtest/gtest.h>

namespace {

// Checks that a wind held as doubles becomes whole numbers with the fraction dropped, and that the
// calm wind is zero in both values.
TEST(WindFieldsOf, CarriesTheStateWindAsIntegersTruncatedTowardZero) {
    struct Case {
        double speed, direction;
        // Listed direction first, the reverse of the arguments: speed 12.0 and direction 250.0
        // give {250, 12}.
        WindFields expected;
    };
    // 12.9 gives 12, not 13; -0.9 gives 0, where rounding down would give -1.
    const Case cases[] = {
        {0.0, 0.0, {0, 0}},
        {12.0, 250.0, {250, 12}},
        {40.0, 359.0, {359, 40}},
        {12.9, 250.9, {250, 12}},
        {-0.9, -0.5, {0, 0}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << each.speed << ", direction "
                                          << each.direction);
        const WindFields fields = WindFieldsOf(each.speed, each.direction);
        EXPECT_EQ(fields.speed, each.expected.speed);
        EXPECT_EQ(fields.direction, each.expected.direction);
    }
}

TEST(ZeroWind, IsACalmWind) {
    const WindFields calm = ZeroWind();
    EXPECT_EQ(calm.speed, 0);
    EXPECT_EQ(calm.direction, 0);
}

}  // namespace
