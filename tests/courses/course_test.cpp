// The course model: the bounds every course keeps, the pictures' names, and a
// problem put on the simulator.
#include <gtest/gtest.h>

#include <string>

#include "courses/course.h"
#include "tests/courses/printers.h"

using namespace courses;

namespace {

// Puts each row to problemFault as problem number 3, which is why the expected messages begin with
// "problem 3:". The braces hold range, wind speed, wind direction, picture and time limit, in that
// order. Both ends of each range must pass: the first two rows carry 100 and 1000, 0 and 40, 0 and
// 359, 1 and 3600. A missing time limit passes as well, but a limit of 0 is refused.
TEST(Course, ProblemFaultNamesTheProblemAndTheBound) {
    struct Case {
        const char* name;
        Problem problem;
        const char* fault;  // null: within bounds
    };
    const Case cases[] = {
        {"nearest, calm", {100, 0, 0, TargetPicture::Hostage, 1}, nullptr},
        {"farthest, strongest", {1000, 40, 359, TargetPicture::SoldierKneeling, 3600}, nullptr},
        {"no time limit", {500, 10, 90, TargetPicture::SoldierStanding, std::nullopt}, nullptr},
        {"too near",
         {99, 0, 0, TargetPicture::Hostage, {}},
         "problem 3: range 99 is out of bounds (100 to 1000)"},
        {"too far",
         {1200, 0, 0, TargetPicture::Hostage, {}},
         "problem 3: range 1200 is out of bounds (100 to 1000)"},
        {"negative wind",
         {300, -1, 0, TargetPicture::Hostage, {}},
         "problem 3: wind speed -1 is out of bounds (0 to 40)"},
        {"gale",
         {300, 41, 0, TargetPicture::Hostage, {}},
         "problem 3: wind speed 41 is out of bounds (0 to 40)"},
        {"full circle",
         {300, 5, 360, TargetPicture::Hostage, {}},
         "problem 3: wind direction 360 is out of bounds (0 to 359)"},
        {"no time at all",
         {300, 5, 10, TargetPicture::Hostage, 0},
         "problem 3: time limit 0 is out of bounds (1 to 3600)"},
        {"over an hour",
         {300, 5, 10, TargetPicture::Hostage, 3601},
         "problem 3: time limit 3601 is out of bounds (1 to 3600)"},
        {"not a picture",
         {300, 5, 10, static_cast<TargetPicture>(133), {}},
         "problem 3: picture 133 is none of standing, kneeling and hostage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = problemFault(c.problem, 3);
        if (c.fault) {
            // Ends the test when there is no fault, because the next line reads the optional's
            // value.
            ASSERT_TRUE(fault);
            EXPECT_EQ(*fault, c.fault);
        } else {
            // The streamed text is evaluated only when the check fails, so *fault is read only
            // when it holds a message.
            EXPECT_FALSE(fault) << *fault;
        }
    }
}

TEST(Course, NameFaults) {
    struct Case {
        std::string name;
        const char* fault;
    };
    // Lengths 1 and 80 pass, 0 and 81 do not. DEL (0x7F) counts as a control character along with
    // tab and newline. The last name ends in 0xC3, which opens a two-byte UTF-8 sequence that has
    // no second byte.
    const Case cases[] = {
        {"Short range", nullptr},
        {"A", nullptr},
        {std::string(80, 'x'), nullptr},
        // Eighty characters of two bytes each: the limit counts characters.
        {[] {
             std::string name;
             // Two bytes a turn make 160 bytes, so a limit that counted bytes would refuse this
             // name.
             for (int i = 0; i < 80; ++i) name += "\xC3\xA9";
             return name;
         }(),
         nullptr},
        {"", "the course name is empty"},
        {std::string(81, 'x'), "the course name is 81 characters long; the limit is 80"},
        {"tab\there", "the course name holds a control character"},
        {"line\nbreak", "the course name holds a control character"},
        {"delete\x7F", "the course name holds a control character"},
        {"cut \xC3", "the course name is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = courseNameFault(c.name);
        if (c.fault) {
            ASSERT_TRUE(fault);
            EXPECT_EQ(*fault, c.fault);
        } else {
            EXPECT_FALSE(fault) << *fault;
        }
    }
}

TEST(Course, CourseFaultChecksTheNameTheCountAndEveryProblem) {
    const Problem good{400, 8, 45, TargetPicture::SoldierKneeling, {}};
    EXPECT_FALSE(courseFault({"Drill", {good}}));
    // The count's upper end: 100 problems pass here, and 101 are refused below.
    EXPECT_FALSE(courseFault({"Drill", std::vector<Problem>(100, good)}));
    // An optional equals a string only when it holds that very text, so this also fails if no
    // fault is returned.
    EXPECT_EQ(courseFault({"", {good}}), "the course name is empty");
    EXPECT_EQ(courseFault({"Drill", {}}), "the course has 0 problems; a course has 1 to 100");
    EXPECT_EQ(courseFault({"Drill", std::vector<Problem>(101, good)}),
              "the course has 101 problems; a course has 1 to 100");
    // Only the third of four problems is bad, so the message must number problems from 1 (index 2
    // is "problem 3") and the good ones before it must not end the search.
    Problem bad = good;
    bad.windSpeed = 45;
    EXPECT_EQ(courseFault({"Drill", {good, good, bad, good}}),
              "problem 3: wind speed 45 is out of bounds (0 to 40)");
}

TEST(Course, GeneratorSettingsFaults) {
    struct Case {
        GeneratorSettings settings;
        const char* fault;
    };
    // Settings are seed, count, near share and time limit. The seed has no refused row: 0 and
    // UINT32_MAX both pass. The near share may be 0, while the count starts at 1.
    const Case cases[] = {
        {{0, 1, 0, {}}, nullptr},
        {{UINT32_MAX, 100, 100, 3600}, nullptr},
        {{5, 0, 70, {}}, "generator: count 0 is out of bounds (1 to 100)"},
        {{5, 101, 70, {}}, "generator: count 101 is out of bounds (1 to 100)"},
        {{5, 10, -1, {}}, "generator: near share -1 is out of bounds (0 to 100)"},
        {{5, 10, 101, {}}, "generator: near share 101 is out of bounds (0 to 100)"},
        {{5, 10, 70, 0}, "generator: time limit 0 is out of bounds (1 to 3600)"},
    };
    for (const Case& c : cases) {
        // The rows carry no name, so the settings themselves are printed to tell which row failed.
        SCOPED_TRACE(testing::PrintToString(c.settings));
        const auto fault = generatorSettingsFault(c.settings);
        if (c.fault) {
            ASSERT_TRUE(fault);
            EXPECT_EQ(*fault, c.fault);
        } else {
            EXPECT_FALSE(fault) << *fault;
        }
    }
}

TEST(Course, PictureNamesReadBack) {
    for (const TargetPicture picture :
         {TargetPicture::SoldierStanding, TargetPicture::SoldierKneeling, TargetPicture::Hostage}) {
        // Writing and reading must agree for each picture; a name changed on one side alone fails
        // here.
        EXPECT_EQ(pictureFromName(pictureName(picture)), picture);
    }
    EXPECT_EQ(pictureName(TargetPicture::Hostage), "hostage");
    // Names are matched exactly: a capital letter, an unknown word and an empty name all give no
    // picture.
    EXPECT_FALSE(pictureFromName("Standing"));
    EXPECT_FALSE(pictureFromName("prone"));
    EXPECT_FALSE(pictureFromName(""));
}

TEST(Course, ApplyProblemSetsTheSituationAndKeepsTheRest) {
    // The sight settings and the target's place get distinct values, so that a field reset or
    // overwritten by applyProblem shows up below.
    CSimulatorState state;
    state.m_nElevation = 12;
    state.m_nWindage = -7;
    state.m_nZeroRange = 300;
    state.m_nTargetX = 211;
    state.m_nTargetY = 133;
    // Puts one shot on the state, so the test can tell that applying a problem does not clear the
    // shots.
    state.ComputeImpact(400.0);
    // Copied after the shot and before the problem, so it holds what must be kept.
    const CSimulatorState before = state;

    applyProblem({275, 13, 300, TargetPicture::Hostage, 20}, state);

    // The problem's whole numbers become doubles in the state; values this small convert exactly,
    // so plain equality is enough.
    EXPECT_EQ(state.m_dRange, 275.0);
    EXPECT_EQ(state.m_dWindSpeed, 13.0);
    EXPECT_EQ(state.m_dWindDir, 300.0);
    EXPECT_EQ(state.m_bmpTarget, TargetPicture::Hostage);
    EXPECT_EQ(state.m_nElevation, before.m_nElevation);
    EXPECT_EQ(state.m_nWindage, before.m_nWindage);
    EXPECT_EQ(state.m_nZeroRange, before.m_nZeroRange);
    EXPECT_EQ(state.m_nTargetX, before.m_nTargetX);
    EXPECT_EQ(state.m_nTargetY, before.m_nTargetY);
    EXPECT_EQ(state.shotCount(), 1);
    EXPECT_EQ(state.m_aShotPos, before.m_aShotPos);
}

}  // namespace
