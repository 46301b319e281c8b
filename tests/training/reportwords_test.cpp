// The Shot Report panel's words: the settings, a shot's report with and
// without an estimate, a group and the score, each as the panel shows it.
#include "training/reportwords.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/training/printers.h"

namespace {

using training::FiredShot;
using training::LoggedShot;
using training::Session;
using training::ShotSettings;

// The sign picks the word: plus elevation is Up and minus is Down, plus windage is Right and minus
// is Left, and zero takes no side. A count of one drops the plural, so -1 reads "Down 1 click".
TEST(SettingsWords, TheZeroTheClicksAndWhatTheWindDoes) {
    struct Case {
        ShotSettings settings;
        const char* words;
    };
    // The direction decides the push and its value: 90 pushes right at full value, 300 left at
    // 3/4, 20 right at 1/4. A 15 MPH wind at 180 has no sideways share, so it reads "no drift"
    // just as a calm does, but its speed and direction are still printed.
    const Case cases[] = {
        {{300, 11, -4, 10, 90},
         "Zero: 300 m\nElevation: Up 11 clicks\nWindage: Left 4 clicks\n"
         "Wind: 10 MPH at 90\u00B0, pushes right, full value"},
        {{100, 0, 0, 0, 0},
         "Zero: 100 m\nElevation: 0 clicks\nWindage: 0 clicks\nWind: 0 MPH at 0\u00B0, no drift"},
        {{1000, -1, 1, 30, 300},
         "Zero: 1000 m\nElevation: Down 1 click\nWindage: Right 1 click\n"
         "Wind: 30 MPH at 300\u00B0, pushes left, 3/4 value"},
        {{200, 500, -1000, 20, 20},
         "Zero: 200 m\nElevation: Up 500 clicks\nWindage: Left 1000 clicks\n"
         "Wind: 20 MPH at 20\u00B0, pushes right, 1/4 value"},
        // A calm drifts nothing, whichever way it was set to blow.
        {{500, 0, 0, 0, 90},
         "Zero: 500 m\nElevation: 0 clicks\nWindage: 0 clicks\nWind: 0 MPH at 90\u00B0, no drift"},
        {{500, 0, 0, 15, 180},
         "Zero: 500 m\nElevation: 0 clicks\nWindage: 0 clicks\nWind: 15 MPH at 180\u00B0, no "
         "drift"},
    };
    for (const Case& c : cases) {
        // The cases carry no names, so the PrintTo overload for ShotSettings labels the one that
        // fails.
        SCOPED_TRACE(testing::PrintToString(c.settings));
        EXPECT_EQ(training::settingsWords(c.settings), c.words);
    }
}

// The settings are those of the first case above, so the two expected texts differ in the wind
// line alone: the false argument replaces its speed, direction, push and value, and leaves the
// zero and the clicks as they were.
TEST(SettingsWords, TheWindDrillHidesTheWindsNumbersAndWords) {
    EXPECT_EQ(training::settingsWords({300, 11, -4, 10, 90}, false),
              "Zero: 300 m\nElevation: Up 11 clicks\nWindage: Left 4 clicks\n"
              "Wind: read the range flag");
}

TEST(VerdictWords, HitOrMiss) {
    EXPECT_EQ(training::verdictWords(true), "Hit");
    EXPECT_EQ(training::verdictWords(false), "Miss");
}

// One shot is changed a flag at a time. It starts with hit false and hostageHit true, so the
// hostage flag must be looked at before a false hit is read as "Miss"; with that flag cleared, hit
// alone decides.
TEST(VerdictWords, AHitOnTheHostageIsAVerdictOfItsOwn) {
    FiredShot shot{{100, 0, 0, 0, 0}, 200, 200, 140, false, true};
    EXPECT_EQ(training::verdictWords(shot), "Hostage hit");
    shot.hostageHit = false;
    EXPECT_EQ(training::verdictWords(shot), "Miss");
    shot.hit = true;
    EXPECT_EQ(training::verdictWords(shot), "Hit");
}

// Offsets grow to the right and downwards, so a positive dy reads "low". With the aim at (200,
// 140), the second shot lands at (206, 153), which is 206 - 190 = 16 right and 153 - 130 = 23 low
// of its anchor.
TEST(ShotWords, WhereTheShotWentAndWhatWouldHaveHit) {
    // The shots of the coach's worked cases (training/coach_test.cpp):
    //  dead on at the defaults; right and low at 300 m, (6, 13) from the aim
    //  and (16, 23) from the anchor (190, 130), 8.38 / 18.15 and 22.34 /
    //  32.11 clicks; high at 1000 m with zero 1000, (0, -21), the anchor
    //  (200, 150) 31 above, -8.80 and -12.98 clicks, the dial level nowhere.
    struct Case {
        const char* name;
        FiredShot shot;
        const char* words;
    };
    // The solution cancels the offset from the aim, not the one from the target's centre: the high
    // shot gets Down 9 for its 8.8 clicks, not 13. The last case fires the second one's shot with
    // its solution dialled. Its solution still reads Up 17, Left 7, because that is the whole dial
    // setting, while the correction is what remains to be changed, here nothing.
    const Case cases[] = {
        {"dead on",
         {{100, 0, 0, 0, 0}, 100, 200, 140, true},
         "True range: 100 m\nThe dial fits: 100 to 180 m\nFrom the aim: dead on\n"
         "From the target's centre: dead on\nSolution: no clicks\nCorrection: No change"},
        {"right and low",
         {{100, 0, 0, 10, 90}, 300, 190, 130, false},
         "True range: 300 m\nThe dial fits: 100 to 180 m\n"
         "From the aim: 6 px right, 13 px low (clicks: 8.4 right, 18.2 low)\n"
         "From the target's centre: 16 px right, 23 px low (clicks: 22.3 right, 32.1 low)\n"
         "Solution: Up 17, Left 7\nCorrection: Up 17: type 17 in Up; Left 7: type 7 in Left"},
        {"high",
         {{1000, 0, 0, 0, 0}, 1000, 200, 150, false},
         "True range: 1000 m\nThe dial fits: 998 m at best, 21 px high there\n"
         "From the aim: 21 px high (clicks: 8.8 high)\n"
         "From the target's centre: 31 px high (clicks: 13.0 high)\n"
         "Solution: Down 9\nCorrection: Down 9: type -9 in Down"},
        {"dialled",
         {{100, 17, -7, 10, 90}, 300, 200, 140, true},
         "True range: 300 m\nThe dial fits: 258 m, 266 to 302 m and 306 to 308 m\n"
         "From the aim: dead on\n"
         "From the target's centre: dead on\nSolution: Up 17, Left 7\nCorrection: No change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session for each case keeps the tallies apart. No drill is switched on, so the
        // words end with the correction, without estimate or wind call lines.
        Session session;
        const training::ShotReport& report = session.addShot(c.shot);
        EXPECT_EQ(training::shotWords(report, session.score()), c.words);
    }
}

// The error is the estimate less the true range, so plus is too far and minus too near, and the
// per cent is taken of the true range: 37 / 437 = 8.467 % is still within 10 %, while 163 / 437 =
// 37.3 % is not.
TEST(ShotWords, AnEstimateIsScoredWithTheDrillsRunningMean) {
    // 437 m with zero 400: y0 7 -> dy 6, 5.75 clicks low; solution Up 5
    // (y1 = trunc(7 - 5.4625) = 1 -> 0); the dial fits from 376 m (the drop
    // -1.883 -> y0 -1 -> dy 0; at 375 m -2.013 -> -2 -> dy -1) to 403 m.
    const char* const shotPart =
        "True range: 437 m\nThe dial fits: 376 to 403 m\n"
        "From the aim: 6 px low (clicks: 5.8 low)\n"
        "From the target's centre: 6 px low (clicks: 5.8 low)\n"
        "Solution: Up 5\nCorrection: Up 5: type 5 in Up\n";
    // The estimates in turn, and the mean of the absolute per cents so far:
    // 450: +13 m, 2.975 %; 400: -37 m, -8.467 %, mean 5.721; 437 exact,
    // mean 3.814; 600: +163 m, 37.300 %, mean 12.185.
    struct Case {
        const char* estimate;
        const char* words;
    };
    // The order of the cases matters, as each mean includes the estimates before it. Signs are
    // dropped first: 2.975 and 8.467 give 5.7, where the signed values would nearly cancel to
    // -2.7.
    const Case cases[] = {
        {"450",
         "Your estimate: 450 m, 13 m too far (+3.0 %), within 10 %\n"
         "Mean ranging error so far: 3.0 %"},
        {"400",
         "Your estimate: 400 m, 37 m too near (-8.5 %), within 10 %\n"
         "Mean ranging error so far: 5.7 %"},
        {"437",
         "Your estimate: 437 m, exact (0.0 %), within 10 %\nMean ranging error so far: 3.8 %"},
        {"600",
         "Your estimate: 600 m, 163 m too far (+37.3 %), not within 10 %\n"
         "Mean ranging error so far: 12.2 %"},
    };
    // One session serves all the cases so that the mean can run on; a new one in each pass would
    // make every mean the error of a single shot.
    Session session;
    session.setDrillOn(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.estimate);
        // The estimate has to be set before addShot, because the report it returns already holds
        // the score of that estimate.
        session.setEstimateText(c.estimate);
        const training::ShotReport& report =
            session.addShot({{400, 0, 0, 0, 0}, 437, 200, 140, false});
        // The shot is the same each time, so its part of the words must not change from one
        // estimate to the next, and the estimate's lines follow straight after the correction.
        EXPECT_EQ(training::shotWords(report, session.score()), std::string(shotPart) + c.words);
    }
}

// A call names the hour the wind blows from, and an hour h stands for 30 x (12 - h) degrees: 11 is
// 30, 9 is 90, 7 is 150 and 3 is 270. The true 20 degrees is nearest to 30, hence "about 11
// o'clock".
TEST(ShotWords, AWindCallIsScoredByTheDriftItWouldHaveGiven) {
    // At 600 m, zero 600, 20 MPH at 20 degrees: x0 64, x1 16, dx 15 (the
    // model's worked shot); called 20 at 11 (30 degrees): x1 32, dx 30, 15 px
    // too much; the clicks that cancel them, -10 and -21, are 11 apart.
    // Called 20 at 9 (90 degrees): dx trunc(64 x 0.955) = 61, 46 px too much;
    // called 5 at 3 (270): x0 trunc(16.213 x 1) = 16, dx -15, the wrong way.
    struct Case {
        const char* call;
        const char* words;
    };
    // The drift is what counts, not the direction: 7 o'clock is far from 20 degrees, but the model
    // gives it the same 1/4 value and so the same 15 px, which makes the call exact. The mean runs
    // over the errors 15, 0, 15 and 30: 15 / 1, 15 / 2, 30 / 3 and 60 / 4. For the wrong way the
    // two drifts add up, 15 + 15 = 30 px, and so do the clicks, 10 + 10 = 20.
    const Case cases[] = {
        {"20 at 11",
         "Your wind call: 20 at 11\n"
         "Your call: 30 px right, the wind: 15 px right, 15 px too much, 11 clicks\n"
         "Value called: 1/2 (it was 1/4)\n"
         "The wind was: 20 MPH at 20\u00B0, about 11 o'clock\n"
         "Mean drift error so far: 15.0 px"},
        {"20 at 7",
         "Your wind call: 20 at 7\n"
         "Your call: 15 px right, the wind: 15 px right, exact, 0 clicks\n"
         "Value called: 1/4, right\n"
         "The wind was: 20 MPH at 20\u00B0, about 11 o'clock\n"
         "Mean drift error so far: 7.5 px"},
        {"0 at 12",
         "Your wind call: 0 at 12\n"
         "Your call: no drift, the wind: 15 px right, 15 px short, 10 clicks\n"
         "Value called: none (it was 1/4)\n"
         "The wind was: 20 MPH at 20\u00B0, about 11 o'clock\n"
         "Mean drift error so far: 10.0 px"},
        {"5 at 3",
         "Your wind call: 5 at 3\n"
         "Your call: 15 px left, the wind: 15 px right, 30 px the wrong way, 20 clicks\n"
         "Value called: full (it was 1/4)\n"
         "The wind was: 20 MPH at 20\u00B0, about 11 o'clock\n"
         "Mean drift error so far: 15.0 px"},
    };
    // As with the estimates, the session is shared so that the mean drift error builds up in the
    // order of the cases. The ranging drill stays off, which is why no estimate may appear in the
    // words.
    Session session;
    session.setWindDrillOn(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        session.setWindCallText(c.call);
        const training::ShotReport& report =
            session.addShot({{600, 0, 0, 20, 20}, 600, 200, 140, false});
        const std::string words = training::shotWords(report, session.score());
        const std::string tail = c.words;
        // The sizes are unsigned, so words shorter than the tail would make the subtraction below
        // wrap round and substr throw. The ASSERT ends the test with a plain failure before that.
        ASSERT_GE(words.size(), tail.size());
        EXPECT_EQ(words.substr(words.size() - tail.size()), tail);
        EXPECT_EQ(words.find("Your estimate"), std::string::npos);
    }
    // A calm wind is said to be calm.
    session.setWindCallText("3 at 9");
    // This shot has no wind at all, whatever was called. The search below includes the line breaks
    // on both sides, so "calm" must be the whole line, with no speed or hour after it.
    const training::ShotReport& calm = session.addShot({{600, 0, 0, 0, 0}, 600, 200, 140, false});
    const std::string words = training::shotWords(calm, session.score());
    EXPECT_NE(words.find("\nThe wind was: calm\n"), std::string::npos) << words;
}

// A logged shot is its place in the impact view and its range, and the offsets are taken from the
// aim at (200, 140), so (205, 150) is 5 right and 10 low. The clicks to centre a group are its
// mean clicks rounded and turned round: 41.88 low becomes Up 42 and 20.94 right becomes Left 21.
TEST(GroupWords, TheKeptShotsFigures) {
    // One shot at (205, 150), 100 m: 20.94 and 41.88 clicks, Up 42, Left 21.
    // Three at three ranges (training/group_test.cpp): mean (5/3, -10/3)
    // pixels but (5.58, 11.17) clicks, each shot at its own range; spread
    // sqrt(925) = 30.41.
    struct Case {
        const char* name;
        std::vector<LoggedShot> shots;
        const char* words;
    };
    // In the group of three the pixels say high and the clicks say low. The offsets in y are 10, 0
    // and -20 px, but a click moves a shot less at short range, so they are 41.88, 0 and -8.38
    // clicks, mean 11.17 low. The correction goes by the clicks, Up 11. The centred pair has
    // offsets (3, 4) and (-3, -4), which cancel in the mean but still lie 10 px apart.
    const Case cases[] = {
        {"none", {}, "No shots kept yet."},
        {"one",
         {{205, 150, 100}},
         "Shots kept: 1\n"
         "Mean point of impact: 5.0 px right, 10.0 px low (clicks: 20.9 right, 41.9 low)\n"
         "Extreme spread: 0.0 px\nTo centre it: Up 42, Left 21"},
        {"three",
         {{205, 150, 100}, {190, 140, 500}, {210, 120, 1000}},
         "Shots kept: 3\n"
         "Mean point of impact: 1.7 px right, 3.3 px high (clicks: 5.6 right, 11.2 low)\n"
         "Extreme spread: 30.4 px\nTo centre it: Up 11, Left 6"},
        {"centred",
         {{203, 144, 300}, {197, 136, 300}},
         "Shots kept: 2\nMean point of impact: dead on\nExtreme spread: 10.0 px\n"
         "To centre it: No change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(training::groupWords(training::groupOf(c.shots)), c.words);
    }
}

TEST(ShotWords, TheDialFitsTheRunsOfRangesWhereTheShotLandsLevel) {
    // The runs of training/solution_test.cpp, each shot at its zero: one run,
    // two, a single range among them, and none (the nearest said instead).
    struct Case {
        ShotSettings settings;
        const char* dialFits;
    };
    // Runs are joined by commas with "and" before the last, and a run of one range is written as a
    // single figure. When there is no run, the words name the nearest range and how far off the
    // shot lands there.
    const Case cases[] = {
        {{200, 0, 0, 0, 0}, "The dial fits: 159 to 229 m"},
        {{100, 2, 0, 0, 0}, "The dial fits: 100 to 195 m and 201 to 207 m"},
        {{100, 17, 0, 0, 0}, "The dial fits: 258 m, 266 to 302 m and 306 to 308 m"},
        {{1000, 0, 0, 0, 0}, "The dial fits: 998 m at best, 21 px high there"},
        {{100, -500, 0, 0, 0}, "The dial fits: 100 m at best, 118 px low there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialFits);
        Session session;
        // The cast is needed because braces do not allow a non-constant integer to become a
        // double. The hit flag is true even for the dial that lands 118 px low; it has no bearing
        // on the line tested.
        const training::ShotReport& report = session.addShot(
            {c.settings, static_cast<double>(c.settings.zeroRange), 200, 140, true});
        const std::string words = training::shotWords(report, session.score());
        // The line wanted is the second, after "True range", so it starts one past the first line
        // break and runs up to the next.
        const std::size_t line = words.find('\n') + 1;
        EXPECT_EQ(words.substr(line, words.find('\n', line) - line), c.dialFits);
    }
}

TEST(ShotWords, TheCorrectionFollowsTheSettingsSetNow) {
    // 300 m, zero 100, fired with Up 11, Left 4: Up 6 and Left 3 wanted
    // (training/correction_test.cpp has every case of the words).
    Session session;
    // The report is made once and then read under different settings, so what changes below comes
    // from the settings passed in and not from a new shot.
    const training::ShotReport& report =
        session.addShot({{100, 11, -4, 10, 90}, 300, 200, 140, false});
    // Taking the text from "Correction: " to its end works because no drill is on and nothing
    // follows the correction.
    const auto correctionOf = [&](const ShotSettings& now) {
        const std::string words = training::shotWords(report, session.score(), now);
        return words.substr(words.find("Correction: "));
    };
    // The number to type is the total the dial should show, not the step: Up 6 from 11 is 17, and
    // Left 3 from 4 is 7. It therefore stays 17 in the next check, where the dial has moved to 14
    // and 3 are left to go.
    EXPECT_EQ(correctionOf({100, 11, -4, 10, 90}),
              "Correction: Up 6: type 17 in Up; Left 3: type 7 in Left");
    EXPECT_EQ(correctionOf({100, 14, -7, 10, 90}),
              "Correction: Up 3 to go: type 17 in Up; Left 3 dialled");
    EXPECT_EQ(correctionOf({100, 17, -7, 10, 90}), "Correction: Dialled");
    // Without the settings now, the words are those of the settings fired with.
    EXPECT_EQ(training::shotWords(report, session.score()),
              training::shotWords(report, session.score(), report.shot.settings));
}

TEST(GroupWords, ShotsOfSeveralSituationsSayWhichTheFiguresAreOver) {
    // Three shots at 300 m, then after a New Situation two at 500 m: the
    // figures are the 500 m shots' (training/group_test.cpp).
    const std::vector<LoggedShot> shots = {
        {190, 150, 300}, {192, 152, 300}, {188, 148, 300}, {210, 130, 500}, {212, 132, 500},
    };
    // The two lists run in step, the situation at an index belonging to the shot at that index.
    // The first number tells situations apart, so the last two shots form the latest group. Their
    // offsets are (10, -10) and (12, -8), mean (11, -9), which is 9.2 and 7.5 clicks at 500 m and
    // so Left 9, Down 8.
    const std::vector<training::Situation> situations = {
        {0, 300, 0, 0}, {0, 300, 0, 0}, {0, 300, 0, 0}, {1, 500, 0, 0}, {1, 500, 0, 0},
    };
    EXPECT_EQ(training::groupWords(training::situationGroupOf(shots, situations)),
              "Shots kept: 5, from 2 situations\n"
              "The figures are over the latest situation's 2 shots.\n"
              "Mean point of impact: 11.0 px right, 9.0 px high (clicks: 9.2 right, 7.5 high)\n"
              "Extreme spread: 2.8 px\nTo centre it: Down 8, Left 9");
    // One shot of the latest situation is "1 shot".
    const std::vector<training::Situation> lastAlone = {
        {0, 300, 0, 0}, {0, 300, 0, 0}, {0, 300, 0, 0}, {0, 300, 0, 0}, {1, 500, 0, 0},
    };
    const std::string alone = training::groupWords(training::situationGroupOf(shots, lastAlone));
    // The comparison stops before "Mean", so this case checks the counts and the singular but none
    // of the figures.
    EXPECT_EQ(alone.substr(0, alone.find("Mean")),
              "Shots kept: 5, from 2 situations\n"
              "The figures are over the latest situation's 1 shot.\n");
}

TEST(ShotPictureWords, NameTheVerdictAndTheOffsets) {
    struct Case {
        const char* what;
        FiredShot shot;
        // Goes to the description alone and changes just what is said of the aim, the cross or
        // "outside the picture". The first two cases share a shot, so their names must be equal.
        bool aimInPicture;
        const char* name;
        const char* description;
    };
    // The shots of ShotWords above: right and low at 300 m from the anchor
    // (190, 130), and dead on at the defaults.
    const Case cases[] = {
        {"a miss, the aim in the picture",
         {{100, 0, 0, 10, 90}, 300, 190, 130, false},
         true,
         "Miss, 6 px right and 13 px low of the aim",
         "The impact view around the shot, four times enlarged: the shot, ringed, is a miss 6 px "
         "right and 13 px low of the point of aim, which is marked with a cross; 16 px right and "
         "23 px low of the target's centre."},
        {"a miss, the aim beyond it",
         {{100, 0, 0, 10, 90}, 300, 190, 130, false},
         false,
         "Miss, 6 px right and 13 px low of the aim",
         "The impact view around the shot, four times enlarged: the shot, ringed, is a miss 6 px "
         "right and 13 px low of the point of aim, which lies outside the picture; 16 px right "
         "and 23 px low of the target's centre."},
        {"on the hostage",
         {{100, 0, 0, 0, 0}, 100, 200, 140, false, true},
         true,
         "Hostage hit, dead on the aim",
         "The impact view around the shot, four times enlarged: the shot, ringed, is a hit on "
         "the hostage dead on the point of aim, which is marked with a cross; dead on the "
         "target's centre."},
        {"dead on",
         {{100, 0, 0, 0, 0}, 100, 200, 140, true},
         true,
         "Hit, dead on the aim",
         "The impact view around the shot, four times enlarged: the shot, ringed, is a hit dead "
         "on the point of aim, which is marked with a cross; dead on the target's centre."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session session;
        const training::ShotReport& report = session.addShot(c.shot);
        EXPECT_EQ(training::shotPictureName(report), c.name);
        EXPECT_EQ(training::shotPictureDescription(report, c.aimInPicture), c.description);
    }
}

// With no shots there is no hit count or per cent, which would divide by zero, and with no
// estimates there is no mean. The flag decides whether the estimates are shown.
TEST(ScoreWords, ShotsHitsAndWithTheDrillTheEstimates) {
    training::DrillTally none;
    EXPECT_EQ(training::scoreWords(none, false), "Shots: 0");
    EXPECT_EQ(training::scoreWords(none, true), "Shots: 0\nEstimates: 0");

    training::DrillTally plain;
    plain.addShot(true);
    plain.addShot(false);
    plain.addShot(true);
    EXPECT_EQ(training::scoreWords(plain, false), "Shots: 3, hits: 2 (67 %)");
    EXPECT_EQ(training::scoreWords(plain, true), "Shots: 3, hits: 2 (67 %)\nEstimates: 0");

    // 450 and 600 for 437: 2.975 % and 37.300 %, mean 20.137 %; one within.
    training::DrillTally drill;
    // The third shot below comes without an estimate. It counts among the shots and hits, but the
    // mean is still taken over two estimates: 40.275 / 2 = 20.1 %, not 40.275 / 3 = 13.4 %.
    drill.addShot(false, training::scoreEstimate(450, 437));
    drill.addShot(true, training::scoreEstimate(600, 437));
    drill.addShot(true);
    EXPECT_EQ(training::scoreWords(drill, true),
              "Shots: 3, hits: 2 (67 %)\nEstimates: 2, 1 within 10 %\nMean ranging error: 20.1 %");
    EXPECT_EQ(training::scoreWords(drill, false), "Shots: 3, hits: 2 (67 %)");
}

TEST(ScoreWords, HostageHitsAndTheWindCallsAreCounted) {
    training::DrillTally tally;
    EXPECT_EQ(training::scoreWords(tally, false, true), "Shots: 0\nWind calls: 0");
    tally.addShot(true);
    tally.addShot(false);
    // A hostage hit is counted beside the shots and not as one of them, so the total stays 2 and
    // the hit rate 1 / 2 = 50 %.
    tally.addHostageHit();
    // 600 m, 20 MPH at 20: the calls 20 at 11 (15 px off, the wrong value)
    // and 20 at 7 (exact).
    const training::ShotSettings wind{600, 0, 0, 20, 20};
    tally.addWindCall(training::scoreWindCall({20, 11}, wind, 600));
    tally.addWindCall(training::scoreWindCall({20, 7}, wind, 600));
    EXPECT_EQ(training::scoreWords(tally, false), "Shots: 2, hits: 1 (50 %), hostage hits: 1");
    EXPECT_EQ(training::scoreWords(tally, true, true),
              "Shots: 2, hits: 1 (50 %), hostage hits: 1\nEstimates: 0\n"
              "Wind calls: 2, 1 of the right value\nMean drift error: 7.5 px");
}

}  // namespace

namespace {

// The words follow the status and do not judge the counts themselves. Standing and kneeling both
// round to the same 43 % as the overall chance, so it is the hostage's 0 % that shows the figure
// is taken for the picture asked about.
TEST(ChanceWords, TheChanceAtTheShotsPictureOrWhatIsMissing) {
    training::BandChance chance;
    chance.from = 300;
    chance.to = 399;
    chance.status = training::ChanceStatus::Computed;
    chance.estimates = 14;
    chance.byPicture = {0.4349, 0.425, 0.0};
    chance.overall = 0.43;
    EXPECT_EQ(training::chanceWords(chance, TargetPicture::SoldierStanding),
              "Expected: with your ranging, a hit here is 43 % likely.");
    // Halves go up.
    EXPECT_EQ(training::chanceWords(chance, TargetPicture::SoldierKneeling),
              "Expected: with your ranging, a hit here is 43 % likely.");
    EXPECT_EQ(training::chanceWords(chance, TargetPicture::Hostage),
              "Expected: with your ranging, a hit here is 0 % likely.");
    // A count of wind calls above zero is enough to name them as part of the basis, while the
    // chance itself stays as it was.
    chance.windCalls = 12;
    EXPECT_EQ(training::chanceWords(chance, TargetPicture::SoldierStanding),
              "Expected: with your ranging and wind calls, a hit here is 43 % likely.");

    training::BandChance few;
    few.from = 900;
    few.to = 1000;
    few.status = training::ChanceStatus::NotEnoughEstimates;
    few.estimates = 4;
    EXPECT_EQ(training::chanceWords(few, TargetPicture::SoldierStanding),
              "Expected: not enough estimates yet from 900 to 1000 m (4 of 10).");
    few.status = training::ChanceStatus::NotEnoughWindCalls;
    few.estimates = 12;
    few.windCalls = 3;
    // The last argument is the number needed, shown after "of"; left out above, it was 10.
    EXPECT_EQ(training::chanceWords(few, TargetPicture::SoldierStanding, 20),
              "Expected: not enough wind calls yet (3 of 20).");
}

}  // namespace
