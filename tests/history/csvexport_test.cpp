// The history's CSV, read back with the tests' RFC 4180 reader: the header,
// one row per shot with every value, the course a shot was fired in, and
// times that read back to the millisecond.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include "history/csvexport.h"
#include "tests/history/historytest.h"
#include "tests/support/core/csvreader.h"

using namespace history;

namespace {

using quelvartest::madeShot;
using quelvartest::readCsv;
using quelvartest::timeOf;

// The 33 column titles in the order of the file. The tests below pick fields by position, so a
// column put in or moved shifts their numbers: 14 is the result, 17 and 18 the estimate and its
// error, 23 and 24 the course and problem, 25 to 31 the wind call, 32 the shooter.
const std::vector<std::string> kHeader = {"Time",
                                          "Session",
                                          "Simulator",
                                          "Range (m)",
                                          "Wind speed (MPH)",
                                          "Wind direction (degrees)",
                                          "Picture",
                                          "Zero range (m)",
                                          "Elevation (clicks)",
                                          "Windage (clicks)",
                                          "Target x",
                                          "Target y",
                                          "Impact dx",
                                          "Impact dy",
                                          "Result",
                                          "Dial range (m)",
                                          "Dial dy",
                                          "Estimate (m)",
                                          "Ranging error (m)",
                                          "Solution elevation",
                                          "Solution windage",
                                          "Correction elevation",
                                          "Correction windage",
                                          "Course",
                                          "Problem",
                                          "Wind call",
                                          "Called drift (px)",
                                          "Wind drift (px)",
                                          "Drift error (px)",
                                          "Drift error (clicks)",
                                          "Value called",
                                          "Wind value",
                                          "Shooter"};

// Two shots cover both sides of the optional columns: the first has an estimate and a shooter on
// the list, the second has neither.
TEST(CsvExport, EveryValueOfEveryShotInItsColumn) {
    ShotRecord drill = madeShot(4, timeOf(1714567402125), 640);
    drill.id = 10;
    drill.session = 3;
    ShotRecord plain = madeShot(9, timeOf(1714567500000));
    plain.id = 11;
    plain.session = 3;
    plain.fired.settings.windSpeed = 12.5;  // a fraction keeps its point
    plain.shooter = 8;                      // one the list does not name

    // The drill shot's shooter is 1, here second in the list, so the name has to be found by id
    // and not by place. Its quotes and comma force the field to be quoted with the inner quotes
    // doubled, and the reader must give the plain name back.
    const std::vector<ShooterRecord> shooters = {{3, "Someone"}, {1, "Zoë \"Z\", Berg"}};
    const auto records = readCsv(shotsCsv(std::vector{drill, plain}, {}, shooters));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], kHeader);
    const training::FiredShot& fired = drill.fired;
    // The casts to int give the text of a whole number, so the made range and wind must have no
    // fraction here. The ranging error is signed, estimate less true range. The nine empty fields
    // before the name are the course, the problem and the seven of the wind call, as no run is
    // given and no call made.
    const std::vector<std::string> first = {
        isoTime(drill.time),
        "3",
        std::to_string(drill.simulator),
        std::to_string(static_cast<int>(fired.range)),
        std::to_string(static_cast<int>(fired.settings.windSpeed)),
        std::to_string(static_cast<int>(fired.settings.windDirection)),
        "kneeling",
        std::to_string(fired.settings.zeroRange),
        std::to_string(fired.settings.elevation),
        std::to_string(fired.settings.windage),
        std::to_string(fired.targetX),
        std::to_string(fired.targetY),
        std::to_string(drill.impact.dx),
        std::to_string(drill.impact.dy),
        fired.hit ? "hit" : "miss",
        std::to_string(drill.dialFit.range),
        std::to_string(drill.dialFit.dy),
        "640",
        std::to_string(640 - static_cast<int>(fired.range)),
        std::to_string(drill.solution.elevation),
        std::to_string(drill.solution.windage),
        std::to_string(drill.correction.elevation),
        std::to_string(drill.correction.windage),
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "Zoë \"Z\", Berg"};
    EXPECT_EQ(records[1], first);
    EXPECT_EQ(records[2][4], "12.5");
    EXPECT_EQ(records[2][17], "");  // no estimate, no error
    EXPECT_EQ(records[2][18], "");
    EXPECT_EQ(records[2][32], "");  // a shooter unknown to the list
}

TEST(CsvExport, AHostageHitAndAWindCallHaveTheirColumns) {
    // 600 m in 20 MPH from 20 degrees, called 20 at 11: 30 px against 15,
    // 11 clicks apart, 1/2 called where it was 1/4 (training's worked call).
    ShotRecord shot = madeShot(2, timeOf(1714567402125));
    // The picture, range and wind are set before the call is scored, because the score is worked
    // out from these settings.
    shot.picture = TargetPicture::Hostage;
    shot.fired.hit = false;
    shot.fired.hostageHit = true;
    shot.fired.range = 600;
    shot.fired.settings.windSpeed = 20;
    shot.fired.settings.windDirection = 20;
    shot.windCall = training::scoreWindCall({20, 11}, shot.fired.settings, 600);
    const auto records = readCsv(shotsCsv(std::vector{shot}, {}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1][14], "hostage hit");
    // The end of the range is exclusive, so this takes the seven columns 25 to 31: the call, its
    // drift 30, the wind's drift 15, the difference 30 - 15 = 15, the clicks and the two values.
    EXPECT_EQ(std::vector<std::string>(records[1].begin() + 25, records[1].begin() + 32),
              (std::vector<std::string>{"20 at 11", "30", "15", "15", "11", "1/2", "1/4"}));
}

// The shot itself does not know its course. The export has to find the run whose problem names the
// shot's id, here 5.
TEST(CsvExport, AShotOfACourseNamesItsCourseAndProblem) {
    ShotRecord shot = madeShot(2, timeOf(1714567402125));
    shot.id = 5;
    CourseRunRecord run;
    run.courseName = "Dawn, \"hard\" drill";
    run.problems = 4;
    ProblemRecord problem;
    problem.index = 2;
    problem.shot = 5;
    // With index 3 it would show as problem 4, so a lookup that took the run's last problem would
    // be seen.
    ProblemRecord other;  // another shot's
    other.index = 3;
    other.shot = 6;
    run.results = {problem, other};

    const auto records = readCsv(shotsCsv(std::vector{shot}, std::vector{run}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1][23], "Dawn, \"hard\" drill");
    EXPECT_EQ(records[1][24], "3");  // counted from 1
}

TEST(CsvExport, TimesAreIso8601WithTheOffsetAndReadBackToTheMillisecond) {
    // Zero and a time ending in 001 check that the milliseconds are padded to three digits and are
    // written even when they are 000.
    for (const qint64 ms : {qint64{0}, qint64{1714567402125}, qint64{1700000000001}}) {
        SCOPED_TRACE(ms);
        const QString text = QString::fromStdString(isoTime(timeOf(ms)));
        EXPECT_TRUE(
            QRegularExpression(
                QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d)$)"))
                .match(text)
                .hasMatch())
            << text.toStdString();
        // The text carries its own offset, so reading it back gives the same instant in whatever
        // time zone the test runs.
        EXPECT_EQ(QDateTime::fromString(text, Qt::ISODateWithMs).toMSecsSinceEpoch(), ms);
    }
}

}  // namespace
