// quelvar-table, run as a process: the card's rows, the click search, the
// formats, every kind of refused command line, and the exact bytes of a few
// whole cards against the files under tests/tools/fixtures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "training/solution.h"

// POSIX leaves it to the program to declare this. runTable hands it to posix_spawn so that the
// tool runs with the test's own environment.
extern char** environ;

namespace {

struct ToolRun {
    // Stays -1 when the tool was not started or was ended by a signal. A normal exit status is 0
    // to 255, so no check for 0, 1 or 2 can pass by accident.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps line endings as they are, which the byte comparison needs. A file that cannot
// be opened gives an empty string and no error, so a caller that needs the file has to check for
// that.
std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the built tool with `arguments` (no shell between), its output into
// files so a long card cannot block on a pipe. `outPath` replaces stdout.
ToolRun runTable(const std::vector<std::string>& arguments, const std::string& outPath = {}) {
    const char* const tool = std::getenv("QUELVAR_TABLE");
    if (tool == nullptr) {
        ADD_FAILURE() << "QUELVAR_TABLE does not name the built quelvar-table";
        return {};
    }
    // The process id keeps test processes that run side by side out of each other's files. Within
    // one process the runs follow one another and reuse the same two names, which works because
    // each run truncates them first.
    const std::string scratch = testing::TempDir() + "quelvar-table-" + std::to_string(getpid());
    const std::string outFile = outPath.empty() ? scratch + ".out" : outPath;
    const std::string errFile = scratch + ".err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions take effect in the child before the tool starts, so the test's own stdout and
    // stderr are untouched. Two separate files let the tests demand that one stream is empty while
    // the other is not.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = {tool};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into the strings of words, so it is filled only once words is complete: a later
    // insertion could move the strings and leave the pointers dangling. words must also outlive
    // the spawn call.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // The argument array has to end in a null pointer; that is how the new program finds its end.
    argv.push_back(nullptr);

    ToolRun run;
    pid_t child = 0;
    // Unlike posix_spawnp this does not search PATH, so QUELVAR_TABLE has to hold a path to the
    // program. The error comes back as the return value, not through errno.
    const int spawned = posix_spawn(&child, tool, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << tool;
        return run;
    }
    int status = 0;
    // Waiting for the child to end comes before the files are read, so the output is complete, and
    // it also reaps the process.
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A caller's own outPath is neither read nor removed, and out stays empty. That matters for
    // /dev/full, which yields zero bytes without end when read, so readWhole would never return.
    if (outPath.empty()) {
        run.out = readWhole(outFile);
        std::remove(outFile.c_str());
    }
    run.err = readWhole(errFile);
    std::remove(errFile.c_str());
    return run;
}

// getline drops the newline, so "a\nb" and "a\nb\n" both give two lines, and an empty text gives
// none. A carriage return stays in its line. Whether the last line is terminated has to be checked
// on the whole text.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The fields stand in the order of the csv columns, which the brace initialisers in csvRows and
// the json test rely on. Swapping two of them would compile and silently mix up the values.
struct Row {
    int range, dx, dy, elevation, windage;
    friend bool operator==(const Row&, const Row&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Row; otherwise a failure would show raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << "{" << row.range << ", " << row.dx << ", " << row.dy << ", " << row.elevation << ", "
         << row.windage << "}";
}

// The rows of a csv card; fails on a malformed line.
std::vector<Row> csvRows(const ToolRun& run) {
    std::vector<std::string> lines = linesOf(run.out);
    EXPECT_FALSE(lines.empty());
    // The ASSERT macros cannot be used in a function that returns a value, so the failure is
    // recorded above and the return is written out. Without it, front() would be called on an
    // empty vector.
    if (lines.empty()) {
        return {};
    }
    EXPECT_EQ(lines.front(), "range,dx,dy,elevation_clicks,windage_clicks");
    std::vector<Row> rows;
    const std::regex line("(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)");
    for (std::size_t index = 1; index < lines.size(); ++index) {
        std::smatch match;
        // regex_match has to cover the whole line, so a stray space, a carriage return or a sixth
        // column counts as malformed. Such a line is reported and skipped, which also makes the
        // row count come out short for the caller.
        if (!std::regex_match(lines[index], match, line)) {
            ADD_FAILURE() << "not a csv row: " << lines[index];
            continue;
        }
        rows.push_back({std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]),
                        std::stoi(match[4]), std::stoi(match[5])});
    }
    return rows;
}

// Takes the arguments by value to append the format to its own copy. A failed run is recorded but
// does not stop the caller, who may get no rows back, so tests assert the size before they index.
std::vector<Row> csvCard(std::vector<std::string> arguments) {
    arguments.push_back("--format");
    arguments.push_back("csv");
    const ToolRun run = runTable(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return csvRows(run);
}

TEST(Table, EachRowHoldsTheImpactTheCoreComputesForItsSettings) {
    struct Case {
        std::vector<std::string> arguments;
        int range, dx, dy;
    };
    const Case cases[] = {
        {{"--range", "100"}, 100, 0, 0},
        {{"--elevation", "4", "--range", "100"}, 100, 0, -1},
        {{"--elevation", "-4", "--range", "100"}, 100, 0, 0},
        {{"--range", "1000"}, 1000, 0, 378},
        {{"--zero", "500", "--range", "500"}, 500, 0, 1},
        {{"--zero", "300", "--wind-speed", "10", "--wind-dir", "270", "--range", "300"},
         300,
         -6,
         0},
        {{"--zero", "800", "--wind-speed", "30", "--wind-dir", "300", "--range", "800"},
         800,
         -135,
         0},
        {{"--zero", "700", "--elevation", "100", "--windage", "-100", "--wind-speed", "15",
          "--wind-dir", "100", "--range", "700"},
         700,
         -101,
         -168},
        {{"--zero", "300", "--wind-speed", "40", "--wind-dir", "254", "--range", "250"},
         250,
         -16,
         -2},
        {{"--zero", "300", "--wind-speed", "40", "--wind-dir", "255", "--range", "250"},
         250,
         -18,
         -2},
        {{"--windage", "-840", "--range", "100"}, 100, -200, 0},
    };
    // Each case asks for a single range, so the card has to hold exactly one row. The size is
    // asserted first because rows[0] on an empty card would be undefined.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const std::vector<Row> rows = csvCard(c.arguments);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].range, c.range);
        EXPECT_EQ(rows[0].dx, c.dx);
        EXPECT_EQ(rows[0].dy, c.dy);
    }
}

TEST(Table, ClickSearchFindsTheFewestClicksThatCentreTheShot) {
    // Worked by hand from the stages of the model:
    //  200 m, zero 100: y0 = 3, y1 = trunc(3 - 0.5 E); E = 3 gives 1.5 -> 1 -> dy 0
    //    (and so does 4; 2 gives dy 1), so 3.
    //  500 m, zero 100: y0 = 61; E = 48 gives 1 -> dy 0, E = 47 gives 2.25 -> dy 1.
    //  1000 m, zero 100: y0 = 396; E = 158 gives 1 -> 0 (159 gives -1.5 -> 0 too).
    //  1000 m, zero 1000: y0 = -22; E = -9 gives 0.5 -> 0, E = -8 gives -2 -> dy -1.
    //  300 m, 10 MPH at 90: x1 = 7, x2 = trunc(7 + 0.75 W); W = -7 gives 1.75 -> 1
    //    -> dx 0, W = -6 gives 2.5 -> 2 -> dx 1.
    //  250 m, 40 MPH at 255: x1 = -19, x2 = trunc(0.625 W - 19); W = 28 gives -1.5
    //    -> -1 -> dx 0, W = 27 gives -2.125 -> -2 -> dx -1.
    // The card's own elevation and windage play no part in the search.
    struct Case {
        std::vector<std::string> arguments;
        int elevation, windage;
    };
    // Only the click columns are compared here. The last case repeats the one before it with
    // clicks set to -400 and 900 and expects the same -2 and 28.
    const Case cases[] = {
        {{"--range", "100"}, 0, 0},
        {{"--range", "200"}, 3, 0},
        {{"--range", "500"}, 48, 0},
        {{"--range", "1000"}, 158, 0},
        {{"--zero", "1000", "--range", "1000"}, -9, 0},
        {{"--zero", "300", "--wind-speed", "10", "--wind-dir", "90", "--range", "300"}, 0, -7},
        {{"--zero", "300", "--wind-speed", "40", "--wind-dir", "255", "--range", "250"}, -2, 28},
        {{"--elevation", "-400", "--windage", "900", "--wind-speed", "40", "--wind-dir", "255",
          "--zero", "300", "--range", "250"},
         -2,
         28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const std::vector<Row> rows = csvCard(c.arguments);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].elevation, c.elevation);
        EXPECT_EQ(rows[0].windage, c.windage);
    }
}

// The card and the coach share one click search: the card's every row is
// the coach's solution for a shot at that range with the card's settings.
TEST(Table, EveryRowIsTheCoachsSolution) {
    // The order is zero, elevation, windage, wind speed, wind direction. Speed and direction have
    // to be whole numbers here: they are cast to int for the command line, so a fraction would
    // reach solutionOf but not the tool.
    const training::ShotSettings settings[] = {
        {100, 0, 0, 0, 0},        {1000, 0, 0, 0, 0},        {300, -12, 35, 25, 250},
        {500, 120, -300, 40, 90}, {800, -500, 1000, 13, 20}, {200, 7, -7, 40, 344},
    };
    for (const training::ShotSettings& shot : settings) {
        SCOPED_TRACE(testing::Message() << "zero " << shot.zeroRange << ", clicks "
                                        << shot.elevation << "/" << shot.windage << ", wind "
                                        << shot.windSpeed << " at " << shot.windDirection);
        const std::vector<Row> rows = csvCard(
            {"--zero", std::to_string(shot.zeroRange), "--elevation",
             std::to_string(shot.elevation), "--windage", std::to_string(shot.windage),
             "--wind-speed", std::to_string(static_cast<int>(shot.windSpeed)), "--wind-dir",
             std::to_string(static_cast<int>(shot.windDirection)), "--range", "100:1000:1"});
        // Every metre from 100 to 1000 with both ends included: 1000 - 100 + 1 = 901.
        ASSERT_EQ(rows.size(), 901u);
        for (const Row& row : rows) {
            // The range is taken from the row itself, so this compares the other four columns for
            // whatever range the row claims. ASSERT stops at the first difference, which avoids up
            // to 901 failures for one cause.
            const training::Solution solution = training::solutionOf(shot, row.range);
            const Row expected{row.range, solution.impact.dx, solution.impact.dy,
                               solution.clicks.elevation, solution.clicks.windage};
            ASSERT_EQ(row, expected);
        }
    }
}

// Each file was written by the tool before its click search was rewritten, so
// every byte of the card, in each format, has to stay as it was.
TEST(Table, CardsAreByteForByteTheCommittedOnes) {
    const char* const fixtures = std::getenv("QUELVAR_TABLE_FIXTURES");
    ASSERT_NE(fixtures, nullptr) << "QUELVAR_TABLE_FIXTURES does not name tests/tools/fixtures";
    const std::vector<std::string> everyMetre = {"--zero",     "300", "--elevation",  "-12",
                                                 "--windage",  "35",  "--wind-speed", "25",
                                                 "--wind-dir", "250", "--range",      "100:1000:1"};
    struct Case {
        std::vector<std::string> arguments;
        std::string fixture;
    };
    // Uses the joined form --format=csv, while other cases pass the format as a separate word, so
    // the fixtures go through both spellings.
    const auto with = [](std::vector<std::string> arguments, const std::string& format) {
        arguments.push_back("--format=" + format);
        return arguments;
    };
    const Case cases[] = {
        {{}, "default.txt"},
        {{"--format", "csv"}, "default.csv"},
        {{"--format", "json"}, "default.json"},
        {with(everyMetre, "text"), "every-metre.txt"},
        {with(everyMetre, "csv"), "every-metre.csv"},
        {with(everyMetre, "json"), "every-metre.json"},
        {{"--zero", "1000", "--elevation", "7", "--windage", "-40", "--wind-speed", "40",
          "--wind-dir", "20", "--range", "1000,100,550,175"},
         "far-zero-list.txt"},
        {{"--zero", "600", "--elevation", "500", "--windage", "-1000", "--wind-speed", "13",
          "--wind-dir", "165", "--range", "100:1000:37", "--format", "csv"},
         "extreme-clicks.csv"},
        {{"--zero", "200", "--wind-speed", "40", "--wind-dir", "105", "--range", "150:950:200",
          "--format", "json"},
         "full-sector-wind.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string expected = readWhole(std::string(fixtures) + "/" + c.fixture);
        // readWhole gives an empty string for a missing file, so this is what tells a wrong
        // fixture directory from a card that differs.
        ASSERT_FALSE(expected.empty()) << "cannot read the fixture";
        const ToolRun run = runTable(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Line by line first, so a difference names its row.
        const std::vector<std::string> got = linesOf(run.out);
        const std::vector<std::string> want = linesOf(expected);
        // Stops at the shorter of the two so that neither is indexed past its end; missing or
        // extra lines are then caught by the size check that follows.
        for (std::size_t index = 0; index < std::min(got.size(), want.size()); ++index) {
            ASSERT_EQ(got[index], want[index]) << "line " << index + 1;
        }
        EXPECT_EQ(got.size(), want.size());
        // linesOf hides a missing final newline, so only the whole strings can show it.
        // EXPECT_TRUE is used instead of EXPECT_EQ so that a failure does not print both cards.
        EXPECT_TRUE(run.out == expected) << "the cards differ in their line endings";
    }
}

TEST(Table, RangesAreTenStepsByDefaultOrASpanAListOrTheLastValueGiven) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<int> ranges;
    };
    // A span stops at the last step that does not pass TO: 250:500:100 gives 250, 350 and 450,
    // since 550 is beyond 500, and 500 itself is not added. A list keeps its order and its
    // repeats. A leading zero does not mean octal: 0350 is 350, not 232.
    const Case cases[] = {
        {{}, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        {{"--range", "100:1000:300"}, {100, 400, 700, 1000}},
        {{"--range", "250:500:100"}, {250, 350, 450}},
        {{"--range", "1000:1000:1"}, {1000}},
        {{"--range", "700,100,700"}, {700, 100, 700}},
        {{"--range=0350"}, {350}},
        {{"--range", "900", "--range", "200"}, {200}},  // the last one given counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<int> ranges;
        for (const Row& row : csvCard(c.arguments)) {
            ranges.push_back(row.range);
        }
        EXPECT_EQ(ranges, c.ranges);
    }
}

TEST(Table, AThousandRangesAreAccepted) {
    std::string list = "100";
    for (int index = 1; index < 1000; ++index) {
        // With the 100 already in the list, indexes 1 to 999 make 1000 entries. The remainder
        // keeps each of them within 100 to 1000: index 900 gives 1000 and index 901 starts again
        // at 100.
        list += "," + std::to_string(100 + index % 901);
    }
    EXPECT_EQ(csvCard({"--range", list}).size(), 1000u);
    EXPECT_EQ(csvCard({"--range", "100:1000:1"}).size(), 901u);
}

TEST(Table, TextCardRepeatsTheSettingsAndAlignsItsColumns) {
    const ToolRun run =
        runTable({"--zero", "300", "--elevation", "-12", "--windage", "35", "--wind-speed", "25",
                  "--wind-dir", "250", "--range", "100,550,1000"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              "Range card: zero 300 m, elevation -12 clicks, windage 35 clicks, wind 25 MPH at "
              "250 degrees");

    // The same rows as the csv card, each number ending where its column's
    // name ends.
    const std::vector<Row> expected =
        csvCard({"--zero", "300", "--elevation", "-12", "--windage", "35", "--wind-speed", "25",
                 "--wind-dir", "250", "--range", "100,550,1000"});
    const std::regex names("^ +range +dx +dy +elevation +windage$");
    std::size_t heading = 0;
    // The heading is searched for, so lines may be added between the settings and the table. If no
    // line matches, heading ends up equal to the number of lines and the assertion below fails
    // before anything is indexed.
    while (heading < lines.size() && !std::regex_match(lines[heading], names)) {
        ++heading;
    }
    // The rule is at heading + 1 and the rows begin at heading + 2, so the last row is at heading
    // + 1 + the number of rows. For three rows that is heading + 4, which has to be a valid index.
    ASSERT_LT(heading + 1 + expected.size(), lines.size()) << run.out;
    const std::string& nameLine = lines[heading];
    // Each entry is the position just past the last letter of a column's name: where the name
    // starts plus its length. A renamed column needs a new length here as well as a change to the
    // pattern above.
    const std::vector<std::size_t> ends = {nameLine.find("range") + 5, nameLine.find("dx") + 2,
                                           nameLine.find("dy") + 2, nameLine.find("elevation") + 9,
                                           nameLine.find("windage") + 7};
    EXPECT_EQ(lines[heading + 1].find_first_not_of(" -"), std::string::npos);  // the rule
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const std::string& line = lines[heading + 2 + index];
        SCOPED_TRACE(line);
        const Row& row = expected[index];
        const int values[] = {row.range, row.dx, row.dy, row.elevation, row.windage};
        for (std::size_t column = 0; column < ends.size(); ++column) {
            const std::string number = std::to_string(values[column]);
            // Both are unsigned, so a number wider than the space up to its column's end would
            // make the subtraction below wrap round.
            ASSERT_GE(ends[column], number.size());
            const std::size_t start = ends[column] - number.size();
            EXPECT_EQ(line.substr(start, number.size()), number);
            // The character before has to be a space, or the check could accept the tail of a
            // longer number: 1550 also ends in 550. A number that starts the line has no character
            // before it.
            if (start > 0) {
                EXPECT_EQ(line[start - 1], ' ');
            }
        }
        // The last column ends with the line, so trailing spaces or additional text fail here.
        EXPECT_EQ(line.size(), ends.back());
    }
}

TEST(Table, JsonCardHoldsTheSameRows) {
    const std::vector<std::string> settings = {"--zero",     "200", "--wind-speed", "20",
                                               "--wind-dir", "30",  "--range",      "150:950:200"};
    // The csv card serves as the reference, so this test checks only that the two formats agree;
    // the values themselves are tested elsewhere.
    const std::vector<Row> expected = csvCard(settings);
    std::vector<std::string> arguments = settings;
    arguments.push_back("--format=json");
    const ToolRun run = runTable(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Groups 1 to 5 are the numbers in the order of Row's fields, and group 6 is the comma, empty
    // when there is none. Key order and spacing are fixed too, so this is stricter than JSON
    // itself.
    const std::regex object(
        "\\{\"range\": (-?\\d+), \"dx\": (-?\\d+), \"dy\": (-?\\d+), "
        "\"elevation_clicks\": (-?\\d+), \"windage_clicks\": (-?\\d+)\\}(,?)");
    std::vector<Row> rows;
    std::string separators;
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "[");
    EXPECT_EQ(lines.back(), "]");
    // Leaves out the first and last lines, which hold the brackets. Writing the bound as index + 1
    // avoids subtracting from an unsigned size.
    for (std::size_t index = 1; index + 1 < lines.size(); ++index) {
        std::smatch match;
        const std::string body = lines[index].substr(lines[index].find_first_not_of(' '));
        ASSERT_TRUE(std::regex_match(body, match, object)) << lines[index];
        rows.push_back({std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]),
                        std::stoi(match[4]), std::stoi(match[5])});
        // Records one character per object, a comma or a full stop for none. The five ranges from
        // 150 to 950 should give ",,,,.", so a misplaced comma shows by its position.
        separators += match[6].str().empty() ? "." : ",";
    }
    EXPECT_EQ(rows, expected);
    // A comma after every object but the last.
    EXPECT_EQ(separators, std::string(expected.size() - 1, ',') + ".");
}

TEST(Table, HelpNamesEveryOptionAndVersionIsTheProgramsVersion) {
    const ToolRun help = runTable({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option :
         {"--zero", "--elevation", "--windage", "--wind-speed", "--wind-dir", "--range",
          "FROM:TO:STEP", "R1,R2", "--format", "--help", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const ToolRun version = runTable({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, newline included, so a new version number has to be entered
    // here too.
    EXPECT_EQ(version.out, "quelvar-table 1.0.0.1\n");
    EXPECT_EQ(version.err, "");
}

TEST(Table, RefusesBadCommandLinesWithOneLineAndExitTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> said;  // what the refusal must name
    };
    const std::string rangeBounds = "100 to 1000";
    std::string tooMany = "100";
    // With the leading 100 this makes 1001 entries, one more than the longest list that
    // AThousandRangesAreAccepted lets through. Each entry is a valid range, so only the count can
    // be the reason for the refusal.
    for (int index = 1; index <= 1000; ++index) {
        tooMany += ",200";
    }
    const Case cases[] = {
        // out of bounds
        {{"--zero", "150"}, {"--zero", "100, 200, ..., 1000"}},
        {{"--zero", "0"}, {"--zero", "100, 200, ..., 1000"}},
        {{"--zero", "1100"}, {"--zero", "100, 200, ..., 1000"}},
        {{"--elevation", "501"}, {"--elevation", "-500 to 500"}},
        {{"--elevation", "-501"}, {"--elevation", "-500 to 500"}},
        {{"--windage", "1001"}, {"--windage", "-1000 to 1000"}},
        {{"--wind-speed", "41"}, {"--wind-speed", "0 to 40"}},
        {{"--wind-speed", "-1"}, {"--wind-speed", "0 to 40"}},
        {{"--wind-dir", "360"}, {"--wind-dir", "0 to 359"}},
        {{"--range", "99"}, {"--range", rangeBounds}},
        {{"--range", "1001"}, {"--range", rangeBounds}},
        // not whole decimal numbers
        {{"--elevation", "1e3"}, {"--elevation", "\"1e3\""}},
        {{"--windage", "10.5"}, {"--windage", "\"10.5\""}},
        {{"--wind-speed", ""}, {"--wind-speed", "\"\""}},
        {{"--wind-dir", " "}, {"--wind-dir", "\" \""}},
        {{"--wind-dir", "+"}, {"--wind-dir", "\"+\""}},
        {{"--wind-dir", " 5"}, {"--wind-dir", "0 to 359"}},
        {{"--elevation", "-"}, {"--elevation", "-500 to 500"}},
        {{"--elevation", "0x10"}, {"--elevation", "-500 to 500"}},
        {{"--elevation", "99999999999999999999"}, {"--elevation", "-500 to 500"}},
        {{"--windage", "-2147483649"}, {"--windage", "-1000 to 1000"}},
        {{"--zero=abc"}, {"--zero", "\"abc\""}},
        // bad range lists
        {{"--range", "100:200"}, {"--range", "three numbers"}},
        {{"--range", "100:200:50:10"}, {"--range", "three numbers"}},
        {{"--range", "500:200:100"}, {"--range", "FROM is beyond TO"}},
        {{"--range", "100:1000:0"}, {"--range", "STEP"}},
        {{"--range", "100:1000:-100"}, {"--range", "STEP"}},
        {{"--range", "100:1100:100"}, {"--range", "TO"}},
        {{"--range", "100,,200"}, {"--range", "range 2 of the list"}},
        {{"--range", "100,200,"}, {"--range", "range 3 of the list"}},
        {{"--range", ",100"}, {"--range", "range 1 of the list"}},
        {{"--range", "100,2000"}, {"--range", "range 2 of the list"}},
        {{"--range", "100:300,500"}, {"--range", rangeBounds}},
        {{"--range", tooMany}, {"--range", "more than 1000 ranges"}},
        // the format
        {{"--format", "xml"}, {"--format", "text, csv or json"}},
        {{"--format", "CSV"}, {"--format", "text, csv or json"}},
        // the shape of the command line
        {{"--zero"}, {"--zero needs a value", "100, 200, ..., 1000"}},
        {{"--range", "300", "--format"}, {"--format needs a value"}},
        {{"--colour", "red"}, {"unknown option \"--colour\"", "--wind-dir"}},
        {{"-z", "100"}, {"unexpected argument \"-z\""}},
        {{"300"}, {"unexpected argument \"300\""}},
        {{"--version=2"}, {"--version takes no value"}},
        // a refusal anywhere refuses the whole line, whatever came before
        {{"--range", "300", "--wind-dir", "400", "--format", "csv"}, {"--wind-dir", "0 to 359"}},
        // control characters are shown, not written
        {{"--windage", "1\n2"}, {"--windage", "\"1\\x0a2\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const ToolRun run = runTable(c.arguments);
        // Status 2 stands for a refused command line; a card that cannot be written exits with 1
        // instead. Callers can tell the two apart by the status alone.
        EXPECT_EQ(run.exitCode, 2);
        // Nothing may have been printed before the refusal, even when the bad option comes after
        // valid ones.
        EXPECT_EQ(run.out, "");
        // Needed before the next check: for an empty string, find gives npos and size() - 1 wraps
        // round to the same value, so the comparison would pass.
        ASSERT_FALSE(run.err.empty());
        // The first newline has to be the last character, which rules out both a second line and a
        // missing newline. This also fails if the control character in the last case is written
        // raw.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix.
        EXPECT_EQ(run.err.rfind("quelvar-table: ", 0), 0u) << run.err;
        for (const std::string& words : c.said) {
            EXPECT_NE(run.err.find(words), std::string::npos) << run.err << "lacks: " << words;
        }
    }
}

TEST(Table, AValueMayLookLikeAnOption) {
    // A negative value follows its option like any other.
    const std::vector<Row> rows =
        csvCard({"--elevation", "-4", "--windage", "-840", "--range", "100"});
    // If -4 or -840 were taken for an option, the tool would refuse the line and no row would come
    // back. The values match the separate cases above: -840 clicks of windage give dx -200, and -4
    // of elevation give dy 0.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dx, -200);
    EXPECT_EQ(rows[0].dy, 0);
}

TEST(Table, ACardThatCannotBeWrittenIsAFailure) {
    // On Linux this device can be opened like a file, but each write fails as if the disk were
    // full. The tool therefore starts normally and can notice the failure only when its output is
    // written or flushed. Systems without the device skip the test.
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const ToolRun run = runTable({}, "/dev/full");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

}  // namespace
