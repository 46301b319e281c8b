// A shot's record from the coach's figures: each value from where the
// coach put it.
#include <gtest/gtest.h>

#include "history/records.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"
#include "training/coach.h"

using namespace history;

TEST(Records, AShotRecordTakesTheCoachsFigures) {
    training::FiredShot fired;
    fired.settings = {300, 12, -40, 10.0, 90.0};
    fired.range = 437.0;
    fired.targetX = 190;
    fired.targetY = 150;
    fired.hit = true;
    const training::ShotAdvice advice = training::adviseShot(fired);
    const Time time = quelvartest::timeOf(1714567402125);
    const ShotRecord shot =
        shotRecordOf(fired, advice, TargetPicture::SoldierKneeling, 450, time, 4);
    EXPECT_EQ(shot.id, 0);  // not written yet
    EXPECT_EQ(shot.time, time);
    EXPECT_EQ(shot.simulator, 4);
    EXPECT_EQ(shot.fired, fired);
    EXPECT_EQ(shot.picture, TargetPicture::SoldierKneeling);
    EXPECT_EQ(shot.impact, advice.solution.impact);
    EXPECT_EQ(shot.dialFit, advice.dialFit);
    EXPECT_EQ(shot.solution, advice.solution.clicks);
    EXPECT_EQ(shot.correction, advice.solution.correction);
    EXPECT_EQ(shot.estimate, 450);
    // The correction is the solution less the clicks fired with, as the check
    // of a row read back wants it.
    EXPECT_EQ(shot.correction.elevation, shot.solution.elevation - fired.settings.elevation);
    EXPECT_EQ(shot.correction.windage, shot.solution.windage - fired.settings.windage);
}
