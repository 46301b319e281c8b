// The zero range dialog's value, without a window.
#include "dialogs/zerorange.h"

#include <gtest/gtest.h>

#include "res/resourcetable.h"

namespace {

// The buttons run from 100 to 1000 metres in steps of 100, and each pair is checked on its own.
TEST(BdcRangeOfControl, EachRadioButtonStandsForItsMetres) {
    struct Case {
        int control;
        int metres;
    };
    const Case cases[] = {
        {IDC_BDC_100, 100}, {IDC_BDC_200, 200}, {IDC_BDC_300, 300}, {IDC_BDC_400, 400},
        {IDC_BDC_500, 500}, {IDC_BDC_600, 600}, {IDC_BDC_700, 700}, {IDC_BDC_800, 800},
        {IDC_BDC_900, 900}, {IDC_BDC_1000, 1000},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.control);
        // An empty optional never equals an int, so a button without a range fails here rather
        // than throwing.
        EXPECT_EQ(BdcRangeOfControl(each.control), each.metres);
    }
}

TEST(BdcRangeOfControl, OtherControlsStandForNoRange) {
    const int others[] = {0, IDOK, IDCANCEL, IDC_EDIT_UP, IDC_RANGE, 1008};
    for (int control : others) {
        SCOPED_TRACE(control);
        EXPECT_EQ(BdcRangeOfControl(control), std::nullopt);
    }
}

// An empty second argument leaves the current range alone, so 700 stays 700, while a choice of 300
// replaces it.
TEST(ZeroRangeAfterOk, KeepsTheCurrentRangeWhenNoChoiceWasMade) {
    EXPECT_EQ(ZeroRangeAfterOk(700, std::nullopt), 700);
    EXPECT_EQ(ZeroRangeAfterOk(100, std::nullopt), 100);
    EXPECT_EQ(ZeroRangeAfterOk(700, 300), 300);
    EXPECT_EQ(ZeroRangeAfterOk(100, 1000), 1000);
}

}  // namespace
