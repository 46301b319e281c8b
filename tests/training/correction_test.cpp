// A shot's correction followed as the clicks and the zero are turned after
// it, and its words as the Adjust Scope dialog takes them.
#include "training/correction.h"

#include <gtest/gtest.h>

#include "tests/training/printers.h"
#include "training/solution.h"

namespace {

using training::Dialling;
using training::FiredShot;
using training::ShotSettings;

// 300 m, zero 100, 10 MPH at 90, fired with Up 11, Left 4: the solution is
// Up 17, Left 7 (training/solution_test.cpp), so the shot wants Up 6 and
// Left 3; the dialog takes them as 17 in Up and 7 in Left.
const FiredShot kRightAndLow{{100, 11, -4, 10, 90}, 300, 200, 140, false};
// 1000 m, zero 1000, fired with Up 2 and Right 3 in no wind: the solution is
// Down 9 and no windage, and the dialog opens with Up 2 and Right 3, which
// it would keep over a Down or a Left typed beside them.
const FiredShot kHighAndRight{{1000, 2, 3, 0, 0}, 1000, 200, 140, false};
// Dead on at the defaults: nothing wanted.
const FiredShot kDeadOn{{100, 0, 0, 0, 0}, 100, 200, 140, true};

ShotSettings turnedTo(const FiredShot& shot, int zero, int elevation, int windage) {
    ShotSettings now = shot.settings;
    now.zeroRange = zero;
    now.elevation = elevation;
    now.windage = windage;
    return now;
}

TEST(CorrectionWords, FollowTheClicksAsTheyAreTurned) {
    struct Case {
        const char* name;
        FiredShot shot;
        int zero, elevation, windage;  // set now
        const char* words;
    };
    const Case cases[] = {
        {"not yet dialled", kRightAndLow, 100, 11, -4,
         "Up 6: type 17 in Up; Left 3: type 7 in Left"},
        {"partly dialled", kRightAndLow, 100, 14, -5,
         "Up 3 to go: type 17 in Up; Left 2 to go: type 7 in Left"},
        {"dialled", kRightAndLow, 100, 17, -7, "Dialled"},
        {"one axis dialled", kRightAndLow, 100, 17, -4, "Up 6 dialled; Left 3: type 7 in Left"},
        {"past it", kRightAndLow, 100, 19, -8,
         "Up 2 too far: type 17 in Up; Left 1 too far: type 7 in Left"},
        // Turned the wrong way: more to go than at first.
        {"the other way", kRightAndLow, 100, 9, -4,
         "Up 8 to go: type 17 in Up; Left 3: type 7 in Left"},
        // The zero turned since the shot: at 300 m a zero of 300 lands level
        // with no clicks (the drop is 0.55 px), so the 11 clicks up go.
        {"another zero", kRightAndLow, 300, 11, -4,
         "For the zero of 300 m: Down 11: type 0 in Up; Left 3: type 7 in Left"},
        // Up wins over Down and Right over Left: the field of the other way
        // is named to be cleared.
        {"clearing Up and Right", kHighAndRight, 1000, 2, 3,
         "Down 11: type 0 in Up and -9 in Down; Left 3: type 0 in Right"},
        {"nothing wanted", kDeadOn, 100, 0, 0, "No change"},
        {"nothing wanted, turned", kDeadOn, 100, 2, -1,
         "Up 2 too far: type 0 in Up; Left 1 too far: type 0 in Left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const training::Solution solution = training::solutionOf(c.shot.settings, c.shot.range);
        const ShotSettings now = turnedTo(c.shot, c.zero, c.elevation, c.windage);
        EXPECT_EQ(training::correctionWords(training::followCorrection(c.shot, solution, now), now),
                  c.words);
    }
}

TEST(FollowCorrection, SaysHowFarEachAxisHasCome) {
    struct Case {
        const char* name;
        int elevation, windage;  // set now, zero 100
        training::AxisCorrection elevationAxis;
        training::AxisCorrection windageAxis;
    };
    const Case cases[] = {
        {"as fired", 11, -4, {17, 6, 6, Dialling::NotYet}, {-7, -3, -3, Dialling::NotYet}},
        {"partly", 12, -6, {17, 6, 5, Dialling::Partly}, {-7, -3, -1, Dialling::Partly}},
        {"dialled", 17, -7, {17, 6, 0, Dialling::Dialled}, {-7, -3, 0, Dialling::Dialled}},
        {"past", 20, -9, {17, 6, -3, Dialling::TooFar}, {-7, -3, 2, Dialling::TooFar}},
    };
    const training::Solution solution = training::solutionOf(kRightAndLow.settings, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const training::FollowedCorrection followed = training::followCorrection(
            kRightAndLow, solution, turnedTo(kRightAndLow, 100, c.elevation, c.windage));
        EXPECT_EQ(followed.elevation, c.elevationAxis);
        EXPECT_EQ(followed.windage, c.windageAxis);
        EXPECT_FALSE(followed.zeroChanged);
    }
    // Nothing wanted and nothing turned: no axis to speak of.
    const training::FollowedCorrection none = training::followCorrection(
        kDeadOn, training::solutionOf(kDeadOn.settings, 100), kDeadOn.settings);
    EXPECT_EQ(none.elevation.dialling, Dialling::Nothing);
    EXPECT_EQ(none.windage.dialling, Dialling::Nothing);
}

TEST(FollowCorrection, TheWindSetNowPlaysNoPart) {
    // The correction is the fired shot's: a wind typed in since changes the
    // next shot, not what this one wanted.
    const training::Solution solution = training::solutionOf(kRightAndLow.settings, 300);
    ShotSettings now = kRightAndLow.settings;
    now.windSpeed = 40;
    now.windDirection = 270;
    EXPECT_EQ(training::followCorrection(kRightAndLow, solution, now),
              training::followCorrection(kRightAndLow, solution, kRightAndLow.settings));
}

}  // namespace
