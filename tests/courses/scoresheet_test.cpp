// The score sheet: lines and totals worked out by hand, and its CSV read back
// by the tests' small RFC 4180 reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "courses/scoresheet.h"
#include "tests/courses/printers.h"
#include "tests/support/core/csvreader.h"

using namespace courses;
using quelvartest::readCsv;

namespace {

using namespace std::chrono_literals;
using P = TargetPicture;

// The ranges are the base for the estimates in results(): changing one shifts the expected errors,
// percentages and CSV texts in the tests below.
const Course kCourse{"Drill",
                     {{250, 5, 90, P::Hostage, 30},
                      {620, 12, 270, P::SoldierStanding, {}},
                      {900, 20, 45, P::SoldierKneeling, 10},
                      {400, 0, 0, P::SoldierKneeling, {}}}};

// Returns a fresh list on each call, so a test can shorten it or mark shots without touching
// another test's data. The entries follow the course's order; the second has no estimate and the
// third ran out of time, which gives the blank and the failed cases.
std::vector<ProblemResult> results() {
    return {
        {kCourse.problems[0], true, false, 275, Point{1, 2}, 4200ms},  // 25 m, 10 % far
        {kCourse.problems[1], false, false, {}, Point{-30, 8}, 12345ms},
        {kCourse.problems[2], false, true, 850, {}, 10000ms},         // 50 m, 5.6 % near
        {kCourse.problems[3], true, false, 399, Point{0, 0}, 999ms},  // 1 m, 0.25 % near
    };
}

TEST(ScoreSheet, LinesAndTotalsFromTheResults) {
    const ScoreSheet sheet = makeScoreSheet(kCourse, results());
    EXPECT_EQ(sheet.courseName, "Drill");
    EXPECT_TRUE(sheet.complete());
    ASSERT_EQ(sheet.lines.size(), 4u);

    EXPECT_EQ(sheet.lines[0].number, 1);
    EXPECT_EQ(sheet.lines[0].range, 250);
    EXPECT_EQ(sheet.lines[0].picture, P::Hostage);
    EXPECT_EQ(sheet.lines[0].rangingError, 25);
    // The error is estimate minus range, so too far is positive: 275 - 250 = 25, and 25 / 250 is
    // 10 %. Too near comes out negative, as for the third line, 850 - 900 = -50.
    EXPECT_DOUBLE_EQ(*sheet.lines[0].rangingErrorPercent, 10.0);
    // A problem without an estimate has empty errors, not zero, which would read as a perfect
    // estimate.
    EXPECT_EQ(sheet.lines[1].rangingError, std::nullopt);
    EXPECT_EQ(sheet.lines[1].rangingErrorPercent, std::nullopt);
    EXPECT_TRUE(sheet.lines[2].outOfTime);
    EXPECT_FALSE(sheet.lines[2].hit);
    EXPECT_EQ(sheet.lines[2].rangingError, -50);
    EXPECT_DOUBLE_EQ(*sheet.lines[2].rangingErrorPercent, -50.0 / 9.0);
    EXPECT_EQ(sheet.lines[3].number, 4);
    EXPECT_DOUBLE_EQ(*sheet.lines[3].rangingErrorPercent, -0.25);

    const ScoreTotals& totals = sheet.totals;
    EXPECT_EQ(totals.problems, 4);
    EXPECT_EQ(totals.hits, 2);
    // The problem that ran out of time still counts in the divisor: 2 hits of 4.
    EXPECT_DOUBLE_EQ(*totals.hitRatePercent, 50.0);
    EXPECT_EQ(totals.estimated, 3);
    // Signs are dropped before averaging, so far and near don't cancel: (25 + 50 + 1) / 3. The
    // divisor is the three estimates, not the four problems.
    EXPECT_DOUBLE_EQ(*totals.meanAbsoluteRangingError, 76.0 / 3.0);
    // The mean of the absolute per cent errors, not the per cent of the mean.
    EXPECT_DOUBLE_EQ(*totals.meanAbsoluteRangingErrorPercent, (10.0 + 50.0 / 9.0 + 0.25) / 3.0);
    EXPECT_EQ(totals.totalTime, 27544ms);
}

TEST(ScoreSheet, AnEarlyStopHasTheProblemsEndedAndNoRateWithoutOne) {
    std::vector<ProblemResult> two = results();
    // Keeps the first two results, a hit and a miss. The rate is then 1 of the 2 problems shot,
    // while courseProblems still tells the course's 4.
    two.resize(2);
    const ScoreSheet partial = makeScoreSheet(kCourse, two);
    EXPECT_FALSE(partial.complete());
    EXPECT_EQ(partial.courseProblems, 4);
    EXPECT_EQ(partial.totals.problems, 2);
    EXPECT_DOUBLE_EQ(*partial.totals.hitRatePercent, 50.0);
    EXPECT_EQ(partial.totals.estimated, 1);

    // With nothing shot there is nothing to divide by, so the rate and the mean are empty, while
    // the time, a plain sum, is zero.
    const ScoreSheet none = makeScoreSheet(kCourse, {});
    EXPECT_EQ(none.totals.problems, 0);
    EXPECT_EQ(none.totals.hitRatePercent, std::nullopt);
    EXPECT_EQ(none.totals.meanAbsoluteRangingErrorPercent, std::nullopt);
    EXPECT_EQ(none.totals.totalTime, 0ms);
}

TEST(ScoreSheet, CsvReadsBackRowByRow) {
    const std::string csv = writeScoreSheetCsv(makeScoreSheet(kCourse, results()));
    // Figures are rounded only as they are written: the mean error 76 / 3 becomes 25.3, and the
    // mean per cent 15.81 / 3 becomes 5.3. The fourth line's -0.25 lies exactly halfway and is
    // expected as -0.2. Times keep all their milliseconds.
    const std::vector<std::vector<std::string>> expected = {
        {"Course", "Problem", "Range (m)", "Picture", "Estimate (m)", "Result", "Ranging error (m)",
         "Ranging error (%)", "Time (s)"},
        {"Drill", "1", "250", "hostage", "275", "hit", "25", "10.0", "4.200"},
        {"Drill", "2", "620", "standing", "", "miss", "", "", "12.345"},
        {"Drill", "3", "900", "kneeling", "850", "out of time", "-50", "-5.6", "10.000"},
        {"Drill", "4", "400", "kneeling", "399", "hit", "-1", "-0.2", "0.999"},
        {"Drill", "Total", "", "", "", "2 of 4 (50.0 %)", "25.3", "5.3", "27.544"},
    };
    EXPECT_EQ(readCsv(csv), expected);
}

TEST(ScoreSheet, TheTableHoldsTheCsvsTextsCellByCell) {
    // The window, its PDF and its print show the table: the same texts as
    // the CSV, which may need quoting there, and none here.
    for (const char* name : {"Drill", "Long, \"slow\" drill"}) {
        SCOPED_TRACE(name);
        Course named = kCourse;
        named.name = name;
        // No shots, a stopped course and a complete one.
        for (const std::size_t shot : {std::size_t{0}, std::size_t{2}, std::size_t{4}}) {
            std::vector<ProblemResult> some = results();
            some.resize(shot);
            const ScoreSheet sheet = makeScoreSheet(named, some);
            EXPECT_EQ(scoreSheetTable(sheet), readCsv(writeScoreSheetCsv(sheet)));
            // The heading and the total row are there whatever the number of shots.
            EXPECT_EQ(scoreSheetTable(sheet).size(), shot + 2);
        }
    }
}

TEST(ScoreSheet, AHostageHitIsNoHitAndTheWindCallsGetTheirColumns) {
    std::vector<ProblemResult> shot = results();
    // The first, on the hostage scene, hit the hostage; two had calls.
    shot[0].hostageHit = true;
    // The row expected below shows the order of the values: a call of 5 at 9, a drift error of -2,
    // and the value right.
    shot[0].windCall = courses::WindCallResult{5, 9, -2, true};
    shot[3].windCall = courses::WindCallResult{0, 12, 0, true};
    shot[1].windCall = courses::WindCallResult{15, 4, 9, false};
    const ScoreSheet sheet = makeScoreSheet(kCourse, shot);
    // The result still has its hit flag set from results(); the hostage hit overrides it, which
    // leaves only the fourth problem as a hit, 1 of 4.
    EXPECT_FALSE(sheet.lines[0].hit);
    EXPECT_TRUE(sheet.lines[0].hostageHit);
    EXPECT_EQ(sheet.totals.hits, 1);
    EXPECT_EQ(sheet.totals.hostageHits, 1);
    EXPECT_DOUBLE_EQ(*sheet.totals.hitRatePercent, 25.0);
    EXPECT_TRUE(sheet.hasWindCalls());
    EXPECT_EQ(sheet.totals.windCalls, 3);
    EXPECT_EQ(sheet.totals.valuesRight, 2);
    // Signs are dropped here too, and only problems with a call count: (2 + 0 + 9) / 3, shown as
    // 3.7 in the total row.
    EXPECT_DOUBLE_EQ(*sheet.totals.meanAbsoluteDriftError, 11.0 / 3.0);
    const auto table = courses::scoreSheetTable(sheet);
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0],
              (std::vector<std::string>{"Course", "Problem", "Range (m)", "Picture", "Estimate (m)",
                                        "Result", "Ranging error (m)", "Ranging error (%)",
                                        "Wind call", "Drift error (px)", "Value", "Time (s)"}));
    EXPECT_EQ(table[1],
              (std::vector<std::string>{"Drill", "1", "250", "hostage", "275", "hostage hit", "25",
                                        "10.0", "5 at 9", "-2", "right", "4.200"}));
    EXPECT_EQ(table[3][5], "out of time");
    // Cuts out the three wind columns, between the first eight and the time. The third problem had
    // no call, so they are blank though the sheet has them.
    EXPECT_EQ((std::vector<std::string>(table[3].begin() + 8, table[3].end() - 1)),
              (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(table[5], (std::vector<std::string>{"Drill", "Total", "", "", "",
                                                  "1 of 4 (25.0 %), 1 hostage hit", "25.3", "5.3",
                                                  "3 calls", "3.7", "2 of 3 right", "27.544"}));
    // Without calls, the sheet keeps its columns as they were.
    shot = results();
    shot[0].hostageHit = true;
    // A hostage hit alone adds no column; only wind calls widen the table from 9 to 12.
    EXPECT_EQ(courses::scoreSheetTable(makeScoreSheet(kCourse, shot))[0].size(), 9u);
}

TEST(ScoreSheet, CsvOfASheetWithoutShots) {
    const std::string csv = writeScoreSheetCsv(makeScoreSheet(kCourse, {}));
    const auto records = readCsv(csv);
    ASSERT_EQ(records.size(), 2u);
    // The result reads 0 of 0 without a per cent, since there is no rate to show.
    EXPECT_EQ(records[1],
              (std::vector<std::string>{"Drill", "Total", "", "", "", "0 of 0", "", "", "0.000"}));
}

TEST(ScoreSheet, CsvQuotesTheFieldsThatNeedIt) {
    struct Case {
        std::string text;
        std::string field;
    };
    // A comma, a quote or a line break calls for quoting, and inner quotes are doubled.
    // Semicolons, tabs, apostrophes and UTF-8 bytes pass unchanged, and an empty text stays empty.
    const Case cases[] = {
        {"Drill", "Drill"},
        {"", ""},
        {"Long, slow", "\"Long, slow\""},
        {"The \"Moose\"", "\"The \"\"Moose\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"caf\xC3\xA9 'single' ; tab\t", "caf\xC3\xA9 'single' ; tab\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(csvField(c.text), c.field);
        Course named = kCourse;
        named.name = c.text;
        const auto records = readCsv(writeScoreSheetCsv(makeScoreSheet(named, results())));
        // Heading, four problems and total. A line break left unquoted in the name would split
        // records and change this count.
        ASSERT_EQ(records.size(), 6u);
        // The heading is skipped, as its first cell is the column's title and not the course's
        // name.
        for (const auto& record : std::vector(records.begin() + 1, records.end())) {
            ASSERT_EQ(record.size(), 9u);
            EXPECT_EQ(record[0], c.text);
        }
    }
}

// Switches the C library to German, whose decimal point is a comma. Where the
// system has no German locale built, builds one from its locale sources into
// `folder`, which the caller removes. False when neither works.
bool useGermanLocale(const std::filesystem::path& folder) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        return true;
    }
    std::filesystem::create_directories(folder);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return false;
    }
    // glibc looks for locales in LOCPATH, so it has to be set before the second setlocale can find
    // the one just built.
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(ScoreSheet, CsvNumbersKeepTheirPointInAnyLocale) {
    // The app runs under the user's locale, where printf may write 10,0.
    const std::string before = writeScoreSheetCsv(makeScoreSheet(kCourse, results()));
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quelvar-locale-" + std::to_string(getpid()));
    const bool german = useGermanLocale(folder);
    std::error_code ignored;
    // Comes before the skip so that a half-built folder goes too. The error code keeps a missing
    // folder or a failed removal from throwing.
    std::filesystem::remove_all(folder, ignored);  // a loaded locale needs its files no more
    if (!german) {
        GTEST_SKIP() << "no German locale, and none could be built";
    }
    char printed[16];
    // A control: snprintf follows the locale, so its comma proves the switch took effect. Without
    // it, equal texts would prove nothing.
    std::snprintf(printed, sizeof printed, "%.1f", 10.0);
    const std::string after = writeScoreSheetCsv(makeScoreSheet(kCourse, results()));
    // Put back before the assertions, since a failing ASSERT leaves the test at once and later
    // tests would run with the decimal comma.
    std::setlocale(LC_ALL, "C");
    ASSERT_STREQ(printed, "10,0");  // the locale is in force
    EXPECT_EQ(after, before);
}

}  // namespace
