// The wind drill's call: the field's reading and refusals, the clock in the
// model's degrees, and the score against the model's own drift, with the
// expected numbers worked by hand from the model's stages.
#include "training/windcall.h"

#include <gtest/gtest.h>

#include "tests/training/printers.h"

namespace {

using training::CallRefusal;
using training::DriftShare;
using training::WindCall;

TEST(WindCallEntry, ReadsSpeedAtClockAndRefusesTheRest) {
    struct Case {
        const char* text;
        CallRefusal refusal;
        WindCall call;
    };
    const Case cases[] = {
        {"10 at 9", CallRefusal::None, {10, 9}},
        {"  10AT9\t", CallRefusal::None, {10, 9}},
        {"0 at 12", CallRefusal::None, {0, 12}},
        {"40 At 1", CallRefusal::None, {40, 1}},
        {"+5 at 03", CallRefusal::None, {5, 3}},
        {"", CallRefusal::Missing, {}},
        {"   ", CallRefusal::Missing, {}},
        {"10", CallRefusal::Malformed, {}},
        {"at 9", CallRefusal::Malformed, {}},
        {"10 at", CallRefusal::Malformed, {}},
        {"ten at nine", CallRefusal::Malformed, {}},
        {"10 at 9 o'clock", CallRefusal::Malformed, {}},
        {"10.5 at 9", CallRefusal::Malformed, {}},
        {"10 at 9 at 3", CallRefusal::Malformed, {}},
        {"10 @ 9", CallRefusal::Malformed, {}},
        {"41 at 9", CallRefusal::SpeedOutOfBounds, {}},
        {"-1 at 9", CallRefusal::SpeedOutOfBounds, {}},
        {"99999999999999999999 at 9", CallRefusal::SpeedOutOfBounds, {}},
        {"10 at 13", CallRefusal::ClockOutOfBounds, {}},
        {"10 at 0", CallRefusal::ClockOutOfBounds, {}},
        // Both out of bounds: the speed, the first field, is named.
        {"41 at 13", CallRefusal::SpeedOutOfBounds, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
        const training::WindCallEntry entry = training::readWindCall(c.text);
        EXPECT_EQ(entry.refusal, c.refusal);
        if (c.refusal == CallRefusal::None) {
            EXPECT_EQ(entry.call, c.call);
            EXPECT_EQ(entry.message(), "");
        }
    }
    EXPECT_EQ(training::readWindCall("10").message(),
              "Please enter the wind as speed at o'clock, as in 10 at 9.");
    EXPECT_EQ(training::readWindCall("41 at 9").message(),
              "Please enter a speed between 0 and 40.");
    EXPECT_EQ(training::readWindCall("4 at 13").message(),
              "Please enter an o'clock between 1 and 12.");
    EXPECT_EQ(training::readWindCall("").message(), "");
    EXPECT_EQ(training::windCallText({10, 9}), "10 at 9");
}

TEST(WindCallClock, EachHourIsTheModelsDirection) {
    // 9 o'clock comes from the left and pushes right (90 degrees), 3 from
    // the right (270), 12 from the target (0), 6 from behind (180).
    const double degrees[] = {330, 300, 270, 240, 210, 180, 150, 120, 90, 60, 30, 0};
    for (int hour = 1; hour <= 12; ++hour) {
        SCOPED_TRACE(hour);
        EXPECT_EQ(training::clockDirection(hour), degrees[hour - 1]);
        EXPECT_EQ(training::clockOf(degrees[hour - 1]), hour);
    }
    struct Case {
        double direction;
        int hour;
    };
    for (const Case& c :
         {Case{14.0, 12}, Case{15.0, 11}, Case{84.0, 9}, Case{105.0, 8}, Case{344.0, 1},
          Case{346.0, 12}, Case{359.0, 12}, Case{360.0, 12}, Case{-30.0, 1}}) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(training::clockOf(c.direction), c.hour);
    }
    EXPECT_EQ(training::windPush(training::clockDirection(9)).side, training::WindSide::Right);
    EXPECT_EQ(training::windPush(training::clockDirection(3)).side, training::WindSide::Left);
}

TEST(WindCallScore, TheCalledDriftAgainstTheModelsAtTheTrueRange) {
    // The model's worked shots (no clicks): at 300 m, 10 MPH at 90 gives
    // x1 7 and dx 6; at 800 m, 30 MPH at 300 gives x1 -142 and dx -135
    // (at 270, x1 -190 and dx -181); at 600 m, 20 MPH at 20 gives x0 64,
    // x1 16 and dx 15 (at 30, x1 32 and dx 30); at 250 m, 40 MPH at 254
    // gives x1 -17 and dx -16 (at 270, -19 and -18). The clicks that cancel
    // a drift x1 at range d are the fewest w with |trunc(x1 + 0.0025 d w)|
    // at most 1: at 300 m -7 for 7; at 800 m 71 for -142 and 95 for -190;
    // at 600 m -10 for 16 and -21 for 32; at 250 m 25 for -17 and 28 for -19.
    const DriftShare none{0, 1}, quarter{1, 4}, half{1, 2}, threeQuarters{3, 4}, nineTenths{9, 10},
        full{1, 1};
    struct Case {
        double range;
        double speed;
        double direction;
        WindCall call;
        int calledDrift;
        int windDrift;
        int clicks;
        DriftShare calledValue;
        DriftShare windValue;
    };
    const Case cases[] = {
        {300, 10, 90, {10, 9}, 6, 6, 0, full, full},
        {300, 10, 90, {0, 12}, 0, 6, 7, none, full},
        {300, 10, 90, {10, 3}, -6, 6, 14, full, full},
        {800, 30, 300, {30, 2}, -135, -135, 0, threeQuarters, threeQuarters},
        {800, 30, 300, {30, 3}, -181, -135, 24, full, threeQuarters},
        {600, 20, 20, {20, 11}, 30, 15, 11, half, quarter},
        {250, 40, 254, {40, 3}, -18, -16, 3, full, nineTenths},
        // 11 and 7 o'clock look alike but are not the same value: 30 degrees
        // opens the half sector, 150 the quarter one.
        {600, 20, 20, {20, 7}, 15, 15, 0, quarter, quarter},
        // At 100 m no wind of the drill's drifts a shot a whole pixel.
        {100, 0, 0, {10, 9}, 0, 0, 0, full, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " m, " << c.speed << " MPH at " << c.direction
                                        << ", called " << training::windCallText(c.call));
        const training::ShotSettings settings{100, 0, 0, c.speed, c.direction};
        const training::WindCallScore score = training::scoreWindCall(c.call, settings, c.range);
        EXPECT_EQ(score.call, c.call);
        EXPECT_EQ(score.calledDrift, c.calledDrift);
        EXPECT_EQ(score.windDrift, c.windDrift);
        EXPECT_EQ(score.error(), c.calledDrift - c.windDrift);
        EXPECT_EQ(score.clicks, c.clicks);
        EXPECT_EQ(score.calledValue, c.calledValue);
        EXPECT_EQ(score.windValue, c.windValue);
        EXPECT_EQ(score.valueRight(), c.calledValue == c.windValue);
    }
}

TEST(WindCallScore, TheSettingsClicksPlayNoPart) {
    // A call is scored for the wind alone: the windage dialled does not move
    // either drift, nor the clicks between them.
    const training::ShotSettings plain{300, 0, 0, 30.0, 300.0};
    const training::ShotSettings dialled{300, 40, -60, 30.0, 300.0};
    EXPECT_EQ(training::scoreWindCall({25, 2}, plain, 800.0),
              training::scoreWindCall({25, 2}, dialled, 800.0));
}

TEST(WindValue, CalmHasNoneAndTheTableGivesTheRest) {
    EXPECT_EQ(training::windValue(0.0, 90.0), (DriftShare{0, 1}));
    EXPECT_EQ(training::windValue(5.0, 90.0), (DriftShare{1, 1}));
    EXPECT_EQ(training::windValue(5.0, 10.0), (DriftShare{0, 1}));
    EXPECT_EQ(training::windValue(5.0, 330.0), (DriftShare{1, 4}));
    EXPECT_EQ(training::valueWords({0, 1}), "none");
    EXPECT_EQ(training::valueWords({9, 10}), "9/10");
    EXPECT_EQ(training::valueWords({1, 1}), "full");
}

}  // namespace
