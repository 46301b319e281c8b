// A simulator's training session: when the drill lets a shot go, what a
// shot's report holds and scores, and what a new situation and a group
// change.
#include "training/session.h"

#include <gtest/gtest.h>

#include "tests/training/printers.h"

namespace {

using training::EntryRefusal;
using training::FiredShot;
using training::Session;

// 437 m, zero 400, nothing else: the drop 63.994 less 0.128761 x 437 =
// 56.269 is 7.726 -> y0 7 -> dy trunc(6.685) = 6, low.
FiredShot shotAt437(bool hit = false) { return {{400, 0, 0, 0.0, 0.0}, 437.0, 200, 140, hit}; }

// The valid 450 is typed on purpose: with the drill off the shot must still go unscored, so the
// missing estimate can't be put down to an empty or refused field.
TEST(Session, WithTheDrillOffEveryShotGoesAndNoneIsAnEstimate) {
    Session session;
    EXPECT_FALSE(session.drillOn());
    EXPECT_TRUE(session.mayFire());
    session.setEstimateText("450");
    const training::ShotReport& report = session.addShot(shotAt437(true));
    EXPECT_FALSE(report.estimate.has_value());
    EXPECT_EQ(session.score().shots(), 1);
    EXPECT_EQ(session.score().hits(), 1);
    EXPECT_EQ(session.score().drillShots(), 0);
    // With no drill shot there is nothing to average, so the mean is empty rather than 0, which
    // would read as perfect estimates.
    EXPECT_FALSE(session.score().meanAbsolutePercentError().has_value());
}

TEST(Session, WithTheDrillOnAShotWaitsForAnEstimateTheFieldAccepts) {
    struct Case {
        const char* text;
        EntryRefusal refusal;
    };
    // The accepted range is 100 to 1000 inclusive, pinned from both sides by 99 and 100, 1000 and
    // 1001. Text that isn't a whole number is refused as such, while -450 and the 23-digit number
    // do read as integers and are refused for their size. Blanks around the number and a plus sign
    // are allowed.
    const Case cases[] = {
        {"", EntryRefusal::NotInteger},
        {"   ", EntryRefusal::NotInteger},
        {"four hundred", EntryRefusal::NotInteger},
        {"450m", EntryRefusal::NotInteger},
        {"4.5e2", EntryRefusal::NotInteger},
        {"99", EntryRefusal::OutOfBounds},
        {"1001", EntryRefusal::OutOfBounds},
        {"-450", EntryRefusal::OutOfBounds},
        {"99999999999999999999999", EntryRefusal::OutOfBounds},  // no wrap to a range
        {"100", EntryRefusal::None},
        {"1000", EntryRefusal::None},
        {" +450\t", EntryRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
        // A fresh session for each case keeps one case's text from deciding the next one's result.
        Session session;
        session.setDrillOn(true);
        session.setEstimateText(c.text);
        // The field gives back just what was typed, blanks and refused text included; reading it
        // as a number doesn't tidy it.
        EXPECT_EQ(session.estimateText(), c.text);
        EXPECT_EQ(session.estimate().refusal, c.refusal);
        // With only the ranging drill on, a shot may go exactly when the estimate isn't refused.
        EXPECT_EQ(session.mayFire(), c.refusal == EntryRefusal::None);
    }
}

TEST(Session, AShotIsAdvisedScoredAgainstItsEstimateAndUsesTheEstimateUp) {
    Session session;
    session.setDrillOn(true);
    session.setEstimateText("450");
    const FiredShot shot = shotAt437();
    // The report is taken by reference and read only before the next addShot below; keep that
    // order if checks are added.
    const training::ShotReport& report = session.addShot(shot);

    EXPECT_EQ(report.shot, shot);
    EXPECT_EQ(report.advice.solution.impact, (training::Offset{0, 6}));
    // The worked impact above pins the number; these two checks tie the session's advice to what
    // adviseShot gives for the same shot.
    EXPECT_EQ(report.advice.solution.impact, training::adviseShot(shot).solution.impact);
    EXPECT_EQ(report.advice.dialFit, training::adviseShot(shot).dialFit);
    ASSERT_TRUE(report.estimate.has_value());
    // 13 m too far: 1300 / 437 = 2.974828375286 %, within 10 %.
    EXPECT_EQ(report.estimate->estimate, 450);
    // The error is signed, estimate less true range: 450 - 437 = 13, so an estimate that is too
    // near comes out negative.
    EXPECT_EQ(report.estimate->error, 13);
    EXPECT_NEAR(report.estimate->percentError, 2.974828375286, 1e-9);
    EXPECT_TRUE(report.estimate->withinTenPercent);
    EXPECT_EQ(session.lastShot()->estimate, report.estimate);

    EXPECT_EQ(session.score().shots(), 1);
    EXPECT_EQ(session.score().hits(), 0);
    EXPECT_EQ(session.score().drillShots(), 1);
    EXPECT_EQ(session.score().withinTenPercent(), 1);
    // The estimate was for that shot only: the next one waits again.
    EXPECT_EQ(session.estimateText(), "");
    // The drill is still on and an empty field counts as NotInteger, so clearing the text is what
    // blocks the next shot.
    EXPECT_FALSE(session.mayFire());

    // A second estimate, 400 for 437: 37 m too near, -8.466819221968 %;
    // the running mean of the absolute errors is 5.720823798627 %.
    session.setEstimateText("400");
    session.addShot(shotAt437(true));
    EXPECT_EQ(session.score().drillShots(), 2);
    EXPECT_EQ(session.score().hits(), 1);
    // The mean is of sizes: (2.974828 + 8.466819) / 2 = 5.720824. Averaging the signed errors
    // would let them cancel to about -2.746.
    EXPECT_NEAR(*session.score().meanAbsolutePercentError(), 5.720823798627, 1e-9);
}

TEST(Session, TurningTheDrillOffAndOnKeepsTheScoreAndTheTypedText) {
    Session session;
    session.setDrillOn(true);
    session.setEstimateText("450");
    session.addShot(shotAt437());
    // Typed after the shot, since addShot empties the field. 5 is below 100, so the same text
    // shows both that it is kept and that it matters only while the drill is on.
    session.setEstimateText("5");
    session.setDrillOn(false);
    EXPECT_TRUE(session.mayFire());
    session.setDrillOn(true);
    EXPECT_EQ(session.estimateText(), "5");
    EXPECT_FALSE(session.mayFire());
    EXPECT_EQ(session.score().drillShots(), 1);
}

TEST(Session, ANewSituationClearsTheReportAndTheEstimateOnly) {
    Session session;
    session.setDrillOn(true);
    session.setEstimateText("450");
    session.addShot(shotAt437(true));
    // The group has to be set after addShot, which drops the one held. The new estimate likewise
    // follows the shot, so that newSituation has something to clear.
    session.setGroup(training::groupOf(std::vector<training::LoggedShot>{{200, 147, 437.0}}));
    session.setEstimateText("500");

    session.newSituation();
    EXPECT_FALSE(session.lastShot().has_value());
    EXPECT_EQ(session.estimateText(), "");
    // The group and the score outlive the situation; only the last shot's report and the typed
    // text belong to it.
    ASSERT_TRUE(session.group().has_value());
    EXPECT_EQ(session.group()->shots.size(), 1u);
    EXPECT_EQ(session.score().shots(), 1);
    EXPECT_EQ(session.score().hits(), 1);
    EXPECT_TRUE(session.drillOn());
}

TEST(Session, WithTheWindDrillOnAShotWaitsForACallAndBothDrillsWaitForTheirs) {
    struct Case {
        bool ranging;
        const char* estimate;
        const char* call;
        bool estimateWanted;
        bool callWanted;
    };
    // Each drill asks only for its own entry, and a refused one counts as not given. The last row
    // has both out of bounds, 99 under 100 m and 41 over 40 MPH, so both are wanted; 0 at 12 is a
    // valid call of no wind.
    const Case cases[] = {
        {false, "", "", false, true},           {false, "", "10 at 9", false, false},
        {false, "", "10 at 13", false, true},   {false, "", "ten", false, true},
        {true, "", "10 at 9", true, false},     {true, "450", "", false, true},
        {true, "450", "0 at 12", false, false}, {true, "99", "41 at 9", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.ranging << " \"" << c.estimate << "\" \"" << c.call << "\"");
        Session session;
        session.setWindDrillOn(true);
        session.setDrillOn(c.ranging);
        session.setEstimateText(c.estimate);
        session.setWindCallText(c.call);
        EXPECT_EQ(session.windCallText(), c.call);
        EXPECT_EQ(session.estimateWanted(), c.estimateWanted);
        EXPECT_EQ(session.windCallWanted(), c.callWanted);
        // One missing entry is enough to hold the shot.
        EXPECT_EQ(session.mayFire(), !c.estimateWanted && !c.callWanted);
    }
    // With the wind drill off a call is neither wanted nor scored.
    Session off;
    // A well-formed call, so only the drill being off can keep it out of the report.
    off.setWindCallText("10 at 9");
    EXPECT_TRUE(off.mayFire());
    EXPECT_FALSE(off.addShot(shotAt437()).windCall.has_value());
}

TEST(Session, ACallCountsForOneShotAndANewSituationClearsIt) {
    Session session;
    session.setWindDrillOn(true);
    session.setWindCallText("10 at 9");
    // 437 m in 10 MPH from 90: the drift polynomial 20.4 x 2 -> x0 40, dx 38.
    FiredShot shot = shotAt437();
    shot.settings.windSpeed = 10.0;
    shot.settings.windDirection = 90.0;
    const training::ShotReport& report = session.addShot(shot);
    ASSERT_TRUE(report.windCall.has_value());
    // 9 o'clock is 90 degrees, so the call names the shot's own wind: called and true drift agree,
    // the error is 0 and the wind's value is right.
    EXPECT_EQ(*report.windCall, training::scoreWindCall({10, 9}, shot.settings, 437.0));
    EXPECT_EQ(report.windCall->error(), 0);
    EXPECT_EQ(session.windCallText(), "");
    EXPECT_FALSE(session.mayFire());
    EXPECT_EQ(session.score().windCalls(), 1);
    EXPECT_EQ(session.score().valuesRight(), 1);
    EXPECT_EQ(*session.score().meanDriftError(), 0.0);

    // The shot used up the first call, so another is typed to give newSituation one to clear.
    session.setWindCallText("20 at 9");
    session.newSituation();
    EXPECT_EQ(session.windCallText(), "");
    EXPECT_TRUE(session.windDrillOn());
    EXPECT_EQ(session.score().windCalls(), 1);
}

TEST(Session, AHostageHitIsAShotWithoutAHit) {
    Session session;
    FiredShot shot = shotAt437();
    // The hit flag stays false from shotAt437; the hostage hit is counted apart and still adds to
    // the shots the hit rate is divided by, giving 0 / 1.
    shot.hostageHit = true;
    const training::ShotReport& report = session.addShot(shot);
    EXPECT_TRUE(report.shot.hostageHit);
    EXPECT_EQ(session.score().shots(), 1);
    EXPECT_EQ(session.score().hits(), 0);
    EXPECT_EQ(session.score().hostageHits(), 1);
    EXPECT_EQ(*session.score().hitRate(), 0.0);
}

TEST(Session, AShotDropsTheGroupsFigures) {
    // The log they were taken from has one more shot now.
    Session session;
    // A group of no shots still counts as set, so its absence after addShot is that call's doing.
    session.setGroup(training::groupOf({}));
    ASSERT_TRUE(session.group().has_value());
    session.addShot(shotAt437());
    EXPECT_FALSE(session.group().has_value());
    EXPECT_TRUE(session.lastShot().has_value());
}

}  // namespace

namespace {

TEST(Session, KeepsTheSituationOfEachOfTheLastTenShots) {
    Session session;
    EXPECT_TRUE(session.situations().empty());
    training::FiredShot shot{{100, 0, 0, 5, 90}, 300, 200, 140, false};
    session.addShot(shot);
    session.addShot(shot);
    // A new situation: the shots after it are of another one, even at the
    // same range and wind.
    session.newSituation();
    session.addShot(shot);
    // The Wind dialog's wind makes another situation too.
    shot.settings.windSpeed = 8;
    session.addShot(shot);
    const auto first = session.situations();
    ASSERT_EQ(first.size(), 4u);
    // Equal situations mean the same one: shots 1 and 2 share it, while shot 3 differs from shot 2
    // by newSituation alone, and shot 4 from shot 3 by its wind, with no such call.
    EXPECT_EQ(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_EQ(first[2].range, 300.0);
    EXPECT_NE(first[2], first[3]);
    EXPECT_EQ(first[3].windSpeed, 8.0);
    EXPECT_EQ(first[3].windDirection, 90.0);

    // As the log, the ten newest, oldest first.
    for (int more = 0; more < 8; ++more) {
        // A different range for each shot marks its place: the last of the eight is at 400 + 7 =
        // 407 m.
        shot.range = 400 + more;
        session.addShot(shot);
    }
    const auto kept = session.situations();
    // 4 + 8 = 12 shots were fired, so the two oldest are gone and the third is now in front. Its
    // wind of 5 tells it from the fourth, which had 8.
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front().windSpeed, 5.0);  // the third shot's
    EXPECT_EQ(kept.back().range, 407.0);
}

}  // namespace
