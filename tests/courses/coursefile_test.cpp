// Course files: a table of good files and what they hold, a table of bad ones
// and the message that names the place, the size limit, and the writer's
// text read back to the same course.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "courses/coursefile.h"
#include "courses/coursegenerator.h"
#include "tests/courses/printers.h"

using namespace courses;

namespace {

using P = TargetPicture;

// Used as input and as the exact text the writer must give, so spacing, key order and the final
// newline all matter. The two problems without a time limit have no timeLimit key at all. One
// bad-file row also cuts this text after 120 bytes, so a change here moves the place that row
// expects.
const char* const kListed = R"({
  "version": 1,
  "name": "Short range",
  "problems": [
    {"range": 250, "windSpeed": 5, "windDirection": 90, "picture": "hostage", "timeLimit": 30},
    {"range": 620, "windSpeed": 12, "windDirection": 270, "picture": "standing"},
    {"range": 1000, "windSpeed": 40, "windDirection": 359, "picture": "kneeling"}
  ]
}
)";

// The other form of a course: it keeps the generator's settings instead of the problems. The
// writer must give this text exactly too.
const char* const kGenerated = R"({
  "version": 1,
  "name": "Mixed practice",
  "generator": {"seed": 123456789, "count": 20, "nearPercent": 70, "timeLimit": 60}
}
)";

TEST(CourseFile, ReadsGoodFiles) {
    struct Case {
        const char* name;
        std::string text;
        // What the text must read as: a name with either a list of problems or generator settings.
        CourseFile expected;
    };
    const std::vector<Problem> listed = {{250, 5, 90, P::Hostage, 30},
                                         {620, 12, 270, P::SoldierStanding, {}},
                                         {1000, 40, 359, P::SoldierKneeling, {}}};
    const Case cases[] = {
        {"listed", kListed, {"Short range", listed}},
        {"generated", kGenerated, {"Mixed practice", GeneratorSettings{123456789, 20, 70, 60}}},
        {"generated without a time limit",
         R"({"version": 1, "name": "G", "generator": {"seed": 0, "count": 1, "nearPercent": 0}})",
         {"G", GeneratorSettings{0, 1, 0, {}}}},
        {"largest seed",
         R"({"version":1,"name":"G","generator":{"seed":4294967295,"count":100,"nearPercent":100}})",
         {"G", GeneratorSettings{4294967295u, 100, 100, {}}}},
        {"keys in any order, one line",
         R"({"problems":[{"picture":"kneeling","timeLimit":3600,"windDirection":0,)"
         R"("windSpeed":0,"range":100}],"name":"Any order","version":1})",
         {"Any order", std::vector<Problem>{{100, 0, 0, P::SoldierKneeling, 3600}}}},
        {"whole numbers however written",
         R"({"version": 1.0, "name": "N", "problems": [{"range": 2.5e2, "windSpeed": 0.0,)"
         R"( "windDirection": -0, "picture": "hostage", "timeLimit": 1E1}]})",
         {"N", std::vector<Problem>{{250, 0, 0, P::Hostage, 10}}}},
        {"escapes in the name",
         R"({"version": 1, "name": "Caf\u00e9 \"Moose\" \ud83c\udfaf", "problems": [)"
         R"({"range": 300, "windSpeed": 1, "windDirection": 2, "picture": "standing"}]})",
         {"Caf\xC3\xA9 \"Moose\" \xF0\x9F\x8E\xAF",
          std::vector<Problem>{{300, 1, 2, P::SoldierStanding, {}}}}},
        {"byte order mark and CRLF line ends",
         "\xEF\xBB\xBF{\r\n  \"version\": 1,\r\n  \"name\": \"W\",\r\n  \"generator\": "
         "{\"seed\": 5, \"count\": 3, \"nearPercent\": 50}\r\n}\r\n",
         {"W", GeneratorSettings{5, 3, 50, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseFileError error;
        const std::optional<CourseFile> file = readCourseFile(c.text, &error);
        // Shows the reader's message on failure and ends the test before the empty optional is
        // read.
        ASSERT_TRUE(file) << error.message;
        EXPECT_EQ(*file, c.expected);
    }
}

// The reader stops at one fault, so each row also shows which check comes first. A file of version
// 7 with an unknown key is refused for its version, and a course with both problems and an empty
// generator is refused for having both, not for what the generator lacks.
TEST(CourseFile, RefusesBadFilesNamingThePlace) {
    struct Case {
        const char* name;
        std::string text;
        // Faults inside a problem or the generator open with "problem N:" or "generator:" and
        // leave the place to line and column, while most others spell the place out as well.
        std::string message;
        int line;
        // Line and column count from 1. A bad value is placed at its first character, an unknown
        // or repeated key at its opening quote, and a missing key at the brace of the object that
        // lacks it.
        int column;
    };
    // A good problem of 73 characters, used to fill the list before a bad one. The columns
    // expected below depend on that length.
    const std::string problem =
        R"({"range": 300, "windSpeed": 1, "windDirection": 2, "picture": "standing"})";
    // The text before the list puts '[' at column 45, so the first problem starts at 46 and its
    // range value at 56. After one good problem and ", " the next item starts at 46 + 73 + 2 =
    // 121.
    const auto listing = [](const std::string& problems) {
        return "{\"version\": 1, \"name\": \"Drill\", \"problems\": [" + problems + "]}";
    };
    const auto many = [&](int count) {
        std::string problems;
        // The comma goes before each copy but the first, as JSON allows none after the last.
        for (int i = 0; i < count; ++i) problems += (i ? "," : "") + problem;
        return listing(problems);
    };
    // Here the generator's brace is at column 46 and its first key at 47, so a seed written first
    // has its value at 55.
    const auto generating = [](const std::string& settings) {
        return "{\"version\": 1, \"name\": \"Drill\", \"generator\": {" + settings + "}}";
    };
    // Numbers are judged as written: 3.0000000000000001 would round to 3 as a double but is
    // refused as not whole, and 1e400, too large for a double, is quoted as it stands. The row
    // that nests too deep has the outer object as level 1 and eight arrays inside it, so the
    // eighth, at column 48, is level 9. The text cut after 120 bytes ends in an open "pict, and
    // the place given is the quote where that string starts.
    const Case cases[] = {
        // The text itself.
        {"empty", "", "line 1, column 1: expected a value, found the end of the text", 1, 1},
        {"not JSON", "name = Drill\n", "line 1, column 1: expected a value, found 'n'", 1, 1},
        {"a comma too many", "{\n  \"version\": 1,\n  \"name\": \"Drill\",\n}\n",
         "line 4, column 1: a ',' must be followed by another member, not '}'", 4, 1},
        {"cut short", std::string(kListed).substr(0, 120),
         "line 5, column 57: the string that starts here has no closing '\"'", 5, 57},
        {"too deep", R"({"version": 1, "name": "D", "problems": [[[[[[[[1]]]]]]]]})",
         "line 1, column 48: arrays and objects nest deeper than 8 levels", 1, 48},
        {"duplicate key", "{\"version\": 1, \"name\": \"A\",\n \"name\": \"B\", \"problems\": []}",
         "line 2, column 2: the key \"name\" appears twice in this object", 2, 2},
        {"a long key twice",
         "{\"version\": 1, \"name\": \"A\",\n \"" + std::string(50, 'k') + "\": 1, \"" +
             std::string(50, 'k') + "\": 2}",
         "line 2, column 59: the key \"" + std::string(40, 'k') +
             "...\" appears twice in this object",
         2, 59},
        // The course as a whole.
        {"not an object", "[1, 2]",
         "line 1, column 1: a course file holds one object, not an array", 1, 1},
        {"no version", R"({"name": "Drill", "problems": []})",
         "the course file has no \"version\" (this program reads version 1)", 1, 1},
        {"a later version", "{\"version\": 7, \"name\": \"Drill\", \"laterKey\": true}",
         "unknown course format version 7 (this program reads version 1)", 1, 13},
        {"version zero", R"({"version": 0})",
         "unknown course format version 0 (this program reads version 1)", 1, 13},
        {"version not whole", R"({"version": 1.5})",
         "unknown course format version 1.5 (this program reads version 1)", 1, 13},
        {"version as a string", R"({"version": "1"})",
         "line 1, column 13: the course format version must be a number, not a string", 1, 13},
        {"unknown key", "{\"version\": 1,\n  \"title\": \"Drill\"}",
         "line 2, column 3: unknown key \"title\" (a course has version, name, problems and "
         "generator)",
         2, 3},
        // A value however long is quoted as 40 characters and "...".
        {"a version of many digits", "{\"version\": 7" + std::string(500, '0') + "}",
         "unknown course format version 7" + std::string(39, '0') +
             "... (this program reads version 1)",
         1, 13},
        {"a long unknown key", "{\"version\": 1,\n  \"" + std::string(100, 'k') + "\": 1}",
         "line 2, column 3: unknown key \"" + std::string(40, 'k') +
             "...\" (a course has version, name, problems and generator)",
         2, 3},
        {"no name", R"({"version": 1, "problems": []})", "the course has no \"name\"", 1, 1},
        {"name not a string", R"({"version": 1, "name": 5})",
         "line 1, column 24: the course name must be a string, not a number", 1, 24},
        {"empty name", R"({"version": 1, "name": ""})",
         "line 1, column 24: the course name is empty", 1, 24},
        {"name too long", "{\"version\": 1, \"name\": \"" + std::string(81, 'x') + "\"}",
         "line 1, column 24: the course name is 81 characters long; the limit is 80", 1, 24},
        {"control character in the name", R"({"version": 1, "name": "a\tb"})",
         "line 1, column 24: the course name holds a control character", 1, 24},
        {"neither problems nor generator", R"({"version": 1, "name": "Drill"})",
         "the course has neither \"problems\" nor a \"generator\"", 1, 1},
        {"both problems and generator",
         R"({"version": 1, "name": "Drill", "problems": [], "generator": {}})",
         "line 1, column 49: a course has \"problems\" or a \"generator\", not both", 1, 49},
        {"problems not an array", R"({"version": 1, "name": "Drill", "problems": {}})",
         "line 1, column 45: \"problems\" must be an array, not an object", 1, 45},
        {"no problems", listing(""),
         "line 1, column 45: the course has 0 problems; a course has 1 to 100", 1, 45},
        {"too many problems", many(101),
         "line 1, column 45: the course has 101 problems; a course has 1 to 100", 1, 45},
        // A problem's values.
        {"problem not an object", listing(problem + ", 7"),
         "problem 2: a problem must be an object, not a number", 1, 121},
        {"range too far",
         listing(problem + "," + problem + "," + problem +
                 R"(, {"range": 1200, "windSpeed": 1, "windDirection": 2, "picture": "standing"})"),
         "problem 4: range 1200 is out of bounds (100 to 1000)", 1, 279},
        {"range too near",
         listing(R"({"range": 99, "windSpeed": 1, "windDirection": 2, "picture": "standing"})"),
         "problem 1: range 99 is out of bounds (100 to 1000)", 1, 56},
        {"wind not whole",
         listing(
             problem +
             R"(, {"range": 300, "windSpeed": 3.5, "windDirection": 2, "picture": "standing"})"),
         "problem 2: wind speed 3.5 is not a whole number", 1, 149},
        {"wind nearly whole",
         listing(R"({"range": 300, "windSpeed": 3.0000000000000001, "windDirection": 2,)"
                 R"( "picture": "standing"})"),
         "problem 1: wind speed 3.0000000000000001 is not a whole number", 1, 74},
        {"wind too strong",
         listing(R"({"range": 300, "windSpeed": 41, "windDirection": 2, "picture": "standing"})"),
         "problem 1: wind speed 41 is out of bounds (0 to 40)", 1, 74},
        {"range beyond any integer",
         listing(R"({"range": 1e400, "windSpeed": 1, "windDirection": 2, "picture": "standing"})"),
         "problem 1: range 1e400 is out of bounds (100 to 1000)", 1, 56},
        {"direction a full circle",
         listing(R"({"range": 300, "windSpeed": 1, "windDirection": 360, "picture": "standing"})"),
         "problem 1: wind direction 360 is out of bounds (0 to 359)", 1, 94},
        {"direction as a string",
         listing(R"({"range": 300, "windSpeed": 1, "windDirection": "N", "picture": "standing"})"),
         "problem 1: wind direction must be a number, not a string", 1, 94},
        {"missing wind", listing(R"({"range": 300, "windDirection": 2, "picture": "standing"})"),
         "problem 1: \"windSpeed\" is missing", 1, 46},
        {"missing picture", listing(R"({"range": 300, "windSpeed": 1, "windDirection": 2})"),
         "problem 1: \"picture\" is missing", 1, 46},
        {"unknown picture",
         listing(R"({"range": 300, "windSpeed": 1, "windDirection": 2, "picture": "prone"})"),
         "problem 1: picture \"prone\" is none of standing, kneeling and hostage", 1, 108},
        {"a range of sixty thousand digits",
         listing("{\"range\": 1" + std::string(59999, '0') +
                 ", \"windSpeed\": 1, \"windDirection\": 2, \"picture\": \"standing\"}"),
         "problem 1: range 1" + std::string(39, '0') + "... is out of bounds (100 to 1000)", 1, 56},
        {"a long wind that is no whole number",
         listing("{\"range\": 300, \"windSpeed\": 3." + std::string(100, '5') +
                 ", \"windDirection\": 2, \"picture\": \"standing\"}"),
         "problem 1: wind speed 3." + std::string(38, '5') + "... is not a whole number", 1, 74},
        {"a long unknown picture",
         listing("{\"range\": 300, \"windSpeed\": 1, \"windDirection\": 2, \"picture\": \"" +
                 std::string(45, 'p') + "\"}"),
         "problem 1: picture \"" + std::string(40, 'p') +
             "...\" is none of standing, kneeling and hostage",
         1, 108},
        {"picture by number",
         listing(R"({"range": 300, "windSpeed": 1, "windDirection": 2, "picture": 144})"),
         "problem 1: picture must be a string, not a number", 1, 108},
        {"picture in capitals",
         listing(R"({"range": 300, "windSpeed": 1, "windDirection": 2, "picture": "Hostage"})"),
         "problem 1: picture \"Hostage\" is none of standing, kneeling and hostage", 1, 108},
        {"time limit zero",
         listing(R"({"range": 300, "windSpeed": 1, "windDirection": 2, "picture": "standing",)"
                 R"( "timeLimit": 0})"),
         "problem 1: time limit 0 is out of bounds (1 to 3600)", 1, 133},
        {"time limit null",
         listing(R"({"range": 300, "windSpeed": 1, "windDirection": 2, "picture": "standing",)"
                 R"( "timeLimit": null})"),
         "problem 1: time limit must be a number, not null", 1, 133},
        {"unknown key in a problem",
         listing(R"({"range": 300, "wind": 1, "windDirection": 2, "picture": "standing"})"),
         "problem 1: unknown key \"wind\" (a problem has range, windSpeed, windDirection, picture "
         "and timeLimit)",
         1, 61},
        // The generator's values.
        {"generator not an object", R"({"version": 1, "name": "Drill", "generator": 5})",
         "generator: the generator must be an object, not a number", 1, 46},
        {"negative seed", generating(R"("seed": -1, "count": 10, "nearPercent": 70)"),
         "generator: seed -1 is out of bounds (0 to 4294967295)", 1, 55},
        {"seed beyond 32 bits", generating(R"("seed": 4294967296, "count": 10, "nearPercent": 70)"),
         "generator: seed 4294967296 is out of bounds (0 to 4294967295)", 1, 55},
        {"no problems to draw", generating(R"("seed": 1, "count": 0, "nearPercent": 70)"),
         "generator: count 0 is out of bounds (1 to 100)", 1, 67},
        {"count not whole", generating(R"("seed": 1, "count": 10.5, "nearPercent": 70)"),
         "generator: count 10.5 is not a whole number", 1, 67},
        {"near share over 100", generating(R"("seed": 1, "count": 10, "nearPercent": 101)"),
         "generator: near share 101 is out of bounds (0 to 100)", 1, 86},
        {"missing near share", generating(R"("seed": 1, "count": 10)"),
         "generator: \"nearPercent\" is missing", 1, 46},
        {"unknown key in the generator",
         generating(R"("seed": 1, "count": 10, "nearPercent": 70, "far": 30)"),
         "generator: unknown key \"far\" (the generator has seed, count, nearPercent and "
         "timeLimit)",
         1, 90},
        {"time limit over an hour",
         generating(R"("seed": 1, "count": 10, "nearPercent": 70, "timeLimit": 3601)"),
         "generator: time limit 3601 is out of bounds (1 to 3600)", 1, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseFileError error;
        // None of these checks ends the test, so one run shows all the rows that fail and each
        // part that differs.
        EXPECT_FALSE(readCourseFile(c.text, &error));
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
    }
}

TEST(CourseFile, RefusesAFileOverTheSizeLimitUnread) {
    // Padding the generated example with spaces to the limit keeps it a course file.
    std::string text = kGenerated;
    // The unsigned subtraction needs the example to be shorter than the limit. The text is then
    // exactly 65536 bytes, which must still be read.
    text.append(kCourseFileMaxBytes - text.size(), ' ');
    EXPECT_TRUE(readCourseFile(text));

    // One byte more, and another harmless space at that, so the size alone is the reason for the
    // refusal.
    text += ' ';
    CourseFileError error;
    EXPECT_FALSE(readCourseFile(text, &error));
    EXPECT_EQ(error.message,
              "the course file is 65537 bytes long, more than the limit of 65536 bytes (64 KiB)");
    // Zero for both means no place: the fault is the size of the whole text, not something at one
    // spot in it.
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.column, 0);
}

// Compares whole texts, so a change in indentation, key order or line ends fails here even if the
// reader would still accept the result.
TEST(CourseFile, WritesTheDocumentedLayout) {
    const CourseFile listed{"Short range",
                            std::vector<Problem>{{250, 5, 90, P::Hostage, 30},
                                                 {620, 12, 270, P::SoldierStanding, {}},
                                                 {1000, 40, 359, P::SoldierKneeling, {}}}};
    EXPECT_EQ(writeCourseFile(listed), kListed);
    const CourseFile generated{"Mixed practice", GeneratorSettings{123456789, 20, 70, 60}};
    EXPECT_EQ(writeCourseFile(generated), kGenerated);
}

TEST(CourseFile, WrittenFilesReadBackToTheSameCourse) {
    // The first name has quotes, a backslash, a slash and characters of two and four bytes, so the
    // writer must escape what JSON requires and the reader must undo it. The second is as long as
    // a name may be, with the largest seed, count, near share and time limit.
    std::vector<CourseFile> files = {
        {"Caf\xC3\xA9 \"Moose\" \\ / \xF0\x9F\x8E\xAF", GeneratorSettings{0, 1, 0, {}}},
        {std::string(80, 'z'), GeneratorSettings{4294967295u, 100, 100, 3600}},
    };
    // Generated courses saved as lists, with and without time limits, and the
    // largest course the format allows, which must stay within the size limit.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        // Seeds divisible by 3 get no time limit. The others get 1 plus a remainder below 3600,
        // which stays within 1 to 3600: seed 1 gives 98 and seed 19 gives 1844.
        const std::optional<int> limit =
            seed % 3 ? std::optional<int>(1 + seed * 97 % 3600) : std::nullopt;
        // The product wraps at 32 bits, which is well defined for unsigned numbers and spreads the
        // small seeds out: 2 becomes 1013904226. The count stays within 1 to 100 and the near
        // share within 0 to 100, so generateProblems gets settings within bounds.
        const GeneratorSettings settings{seed * 2654435761u, 1 + static_cast<int>(seed * 7 % 100),
                                         static_cast<int>(seed * 13 % 101), limit};
        // Stores the problems drawn, not the settings, so the file is written in its listed form.
        files.push_back({"Saved " + std::to_string(seed), generateProblems(settings)});
    }
    std::string longest;
    // Four bytes a turn, the most UTF-8 uses for one character, so the name is at its limit of 80
    // characters and takes 320 bytes.
    for (int i = 0; i < 80; ++i) longest += "\xF0\x9F\x8E\xAF";
    files.push_back(
        {longest, std::vector<Problem>(100, {1000, 40, 359, P::SoldierKneeling, 3600})});

    for (const CourseFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::optional<std::string> text = writeCourseFile(file);
        ASSERT_TRUE(text);
        // A file above the limit would be refused by the reader, so a course that can be saved
        // must stay below it to be opened again.
        EXPECT_LE(text->size(), kCourseFileMaxBytes);
        CourseFileError error;
        const std::optional<CourseFile> read = readCourseFile(*text, &error);
        ASSERT_TRUE(read) << error.message << "\n" << *text;
        EXPECT_EQ(*read, file);
        // Writing the course that was read must give the same bytes, so saving a file again
        // without a change leaves it as it was.
        EXPECT_EQ(writeCourseFile(*read), text);
    }
}

TEST(CourseFile, WritesNothingForACourseOutOfBounds) {
    const Problem good{400, 8, 45, P::SoldierKneeling, {}};
    Problem far = good;
    // One over the upper bound. This problem stands second in its list below, so the message must
    // say "problem 2".
    far.range = 1001;
    const struct {
        CourseFile file;
        const char* fault;
    } cases[] = {
        {{"", std::vector<Problem>{good}}, "the course name is empty"},
        {{"Tab\t", std::vector<Problem>{good}}, "the course name holds a control character"},
        {{"Drill", std::vector<Problem>{}}, "the course has 0 problems; a course has 1 to 100"},
        {{"Drill", std::vector<Problem>{good, far}},
         "problem 2: range 1001 is out of bounds (100 to 1000)"},
        {{"Drill", GeneratorSettings{1, 0, 70, {}}},
         "generator: count 0 is out of bounds (1 to 100)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // The writer only declines, without a reason; courseFileFault gives the reason, and the
        // two must agree on what is out of bounds.
        EXPECT_EQ(courseFileFault(c.file), c.fault);
        EXPECT_FALSE(writeCourseFile(c.file));
    }
}

TEST(CourseFile, CourseOfAGeneratedFileIsItsGeneratedProblems) {
    const GeneratorSettings settings{123456789, 20, 70, 60};
    // Passing the settings alone is enough: courseOf has to draw the problems itself.
    const Course course = courseOf({"Mixed practice", settings});
    EXPECT_EQ(course.name, "Mixed practice");
    // The problems are drawn a second time here, so the test also requires equal settings to give
    // equal problems.
    EXPECT_EQ(course.problems, generateProblems(settings));
    EXPECT_EQ(course.problems.size(), 20u);

    const std::vector<Problem> listed = {{250, 5, 90, P::Hostage, 30}};
    // A listed course passes through unchanged. The parentheses around the expected course keep
    // the macro from taking the comma inside its braces as one between arguments.
    EXPECT_EQ(courseOf({"Listed", listed}), (Course{"Listed", listed}));
}

}  // namespace

namespace {

// Damages `text` in one to four places: a byte changed, dropped, doubled or
// put in, or the text cut. The bytes put in are the ones JSON is made of.
std::string damaged(std::string text, std::mt19937& random) {
    // With a NUL, a two-byte character and a byte that is never UTF-8.
    using namespace std::string_view_literals;
    // The sv suffix keeps the NUL and the bytes after it; made from a plain character pointer, the
    // view would end at the NUL. Bytes are picked singly, so the two-byte character usually goes
    // in as one broken half.
    static constexpr std::string_view kBytes =
        "{}[]\",:\\u0123456789.eE+-tfnl \n\t\0\xC3\xA9\xFF"sv;
    const auto pick = [&](std::size_t n) {
        // Needs n above 0, or the remainder divides by zero.
        return static_cast<std::size_t>(random() % static_cast<std::uint32_t>(n));
    };
    // Stops early once the text is empty, as there is then no byte left to pick.
    for (std::size_t edits = 1 + pick(4); edits > 0 && !text.empty(); --edits) {
        const std::size_t at = pick(text.size());
        switch (pick(5)) {
        case 0: text[at] = kBytes[pick(kBytes.size())]; break;
        case 1: text.erase(at, 1); break;
        // The byte is passed by value, so it is read before the insertion moves the text.
        case 2: text.insert(at, 1, text[at]); break;
        case 3: text.insert(at, 1, kBytes[pick(kBytes.size())]); break;
        // Keeps the first `at` bytes; with `at` 0 nothing is left, and the reader gets an empty
        // text.
        case 4: text.resize(at); break;
        }
    }
    return text;
}

TEST(CourseFile, DamagedFilesAreReadWhollyOrRefusedWithAPlace) {
    // The reader's promise for any text: a course that keeps every bound, or
    // a message; a place, when given, inside the text.
    const std::string originals[] = {
        kListed, kGenerated,
        R"({"version":1,"name":"Caf\u00e9","problems":[{"range":1e2,"windSpeed":0.0,)"
        R"("windDirection":0,"picture":"standing"}]})"};
    // Seeded with a fixed number so that a failing text turns up again on the next run.
    std::mt19937 random(20240611);
    int read = 0;
    int refused = 0;
    for (int i = 0; i < 20000; ++i) {
        // Takes the three originals in turn: a list, a generator, and a one-line file with an
        // escape and numbers written with an exponent and a decimal point.
        const std::string text = damaged(originals[i % 3], random);
        CourseFileError error;
        const std::optional<CourseFile> file = readCourseFile(text, &error);
        if (file) {
            ++read;
            // Some damage leaves a good file, such as a changed letter in the name or a doubled
            // space. The course may then differ from the original, so it is held to the bounds and
            // not to the original's values.
            ASSERT_FALSE(courseFileFault(*file)) << text;
            const std::optional<std::string> written = writeCourseFile(*file);
            ASSERT_TRUE(written) << text;
            // What was read must also survive being written and read again, however odd the
            // damaged text was.
            ASSERT_EQ(readCourseFile(*written), file) << text;
            continue;
        }
        ++refused;
        ASSERT_FALSE(error.message.empty()) << text;
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        ASSERT_GE(error.line, 0) << text;
        ASSERT_LE(error.line, lines) << error.message << "\n" << text;
        // Line and column are given together or not at all: either both are 0 or neither is.
        ASSERT_EQ(error.line == 0, error.column == 0) << error.message;
        // The extra 1 lets a fault stand just past the last byte, where the text ends too soon. An
        // empty text needs it: its size is 0 and its column is 1.
        ASSERT_LE(error.column, static_cast<int>(text.size()) + 1) << error.message;
    }
    // Both ways out were taken, many times.
    EXPECT_GT(read, 100);
    // More than half of the 20000 texts must be refused, which shows that the damage is heavy
    // enough to test the messages and their places.
    EXPECT_GT(refused, 10000);
}

}  // namespace
