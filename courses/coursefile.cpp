/*
 * Turns the JSON text of a course into a checked CourseFile and back. Reading parses the whole
 * text into a tree of json values, then walks it from the top object down to single numbers; the
 * first fault met ends the walk, so the caller gets either the whole course or one reason. Writing
 * checks the value first, then lays out the text by hand. The key names stand in the tables, the
 * reader and the writer alike, so a change to one has to reach the others.
 */
#include "courses/coursefile.h"

#include <array>
#include <cstdint>

#include "courses/coursegenerator.h"
#include "courses/json.h"

namespace courses {

namespace {

using namespace courselimits;
using json::Value;

// One whole-number field of a problem or of the generator.
struct Field {
    std::string_view key;   // as written in the file
    std::string_view what;  // as a message names it
    // Both bounds are themselves allowed: whole() refuses only what is below low or above high.
    std::int64_t low;
    std::int64_t high;
};

constexpr Field kRange{"range", "range", kMinRange, kMaxRange};
constexpr Field kWindSpeed{"windSpeed", "wind speed", kMinWindSpeed, kMaxWindSpeed};
constexpr Field kWindDirection{"windDirection", "wind direction", kMinWindDirection,
                               kMaxWindDirection};
constexpr Field kTimeLimit{"timeLimit", "time limit", kMinTimeLimit, kMaxTimeLimit};
// The bounds are exactly those of a 32-bit unsigned number, which is what lets readGenerator
// narrow the seed without loss: 4294967295 is read, 4294967296 is refused as out of bounds.
constexpr Field kSeed{"seed", "seed", 0, UINT32_MAX};
constexpr Field kCount{"count", "count", kMinProblems, kMaxProblems};
constexpr Field kNearPercent{"nearPercent", "near share", kMinNearPercent, kMaxNearPercent};

// These tables decide which keys are accepted, and their order is the order in which a message
// lists them. A key that the reader starts to look for must be added here too, or onlyKnownKeys
// refuses each file that uses it.
constexpr std::array<std::string_view, 4> kCourseKeys = {"version", "name", "problems",
                                                         "generator"};
constexpr std::array<std::string_view, 5> kProblemKeys = {"range", "windSpeed", "windDirection",
                                                          "picture", "timeLimit"};
constexpr std::array<std::string_view, 4> kGeneratorKeys = {"seed", "count", "nearPercent",
                                                            "timeLimit"};

// Joins the keys for a message, with commas between them and "and" before the last: kCourseKeys
// gives "version, name, problems and generator".
template <std::size_t N>
std::string keyList(const std::array<std::string_view, N>& keys) {
    std::string list;
    for (std::size_t i = 0; i < N; ++i) {
        list += i == 0 ? "" : (i + 1 == N ? " and " : ", ");
        list += keys[i];
    }
    return list;
}

// One reading of one text. Each step that finds a fault records it through fail and returns false
// or none, and its callers pass that up without recording anything more, so the error is written
// at most once and names the first fault met. After a successful read the caller's error is left
// as it was.
class Reader {
public:
    explicit Reader(CourseFileError* error) : m_error(error) {}

    std::optional<CourseFile> read(std::string_view text) {
        // The size is checked before parsing, so an oversized text costs no parsing work. There is
        // no place to point at, so the position stays at fail's default of 0, 0.
        if (text.size() > kCourseFileMaxBytes) {
            fail("the course file is " + std::to_string(text.size()) +
                 " bytes long, more than the limit of " + std::to_string(kCourseFileMaxBytes) +
                 " bytes (64 KiB)");
            return std::nullopt;
        }
        json::Error syntax;
        const std::optional<Value> document = json::parse(text, &syntax, kCourseFileMaxDepth);
        if (!document) {
            fail(syntax.text(), syntax.position);
            return std::nullopt;
        }
        return readCourse(*document);
    }

private:
    // Returns false in every case so that a bool step can end with "return fail(...)". Without an
    // error to fill, the message is dropped and the outcome is the same.
    bool fail(std::string message, json::Position position = {0, 0}) {
        if (m_error) {
            *m_error = {std::move(message), position.line, position.column};
        }
        return false;
    }
    bool failAt(const json::Position& position, const std::string& message) {
        return fail(at(position) + message, position);
    }
    static std::string at(const json::Position& position) {
        return "line " + std::to_string(position.line) + ", column " +
               std::to_string(position.column) + ": ";
    }
    static std::string kind(const Value& value) { return std::string(Value::kindName(value.kind)); }

    // Every key of `object` must be one of `keys`; `place` names the object in
    // a message ("" for the course itself).
    template <std::size_t N>
    bool onlyKnownKeys(const Value& object, const std::array<std::string_view, N>& keys,
                       const std::string& place, std::string_view owner) {
        for (const json::Member& member : object.members) {
            bool known = false;
            for (const std::string_view key : keys) {
                // The comparison is exact, case included, so "windspeed" is unknown although
                // "windSpeed" is a key.
                known = known || member.key == key;
            }
            if (!known) {
                const std::string message = "unknown key " + json::quotedExcerpt(member.key) +
                                            " (" + std::string(owner) + " has " + keyList(keys) +
                                            ")";
                if (place.empty()) {
                    return failAt(member.keyPosition, message);
                }
                return fail(place + ": " + message, member.keyPosition);
            }
        }
        return true;
    }

    // The whole number `field` of `object`, within its bounds.
    std::optional<std::int64_t> whole(const Value& object, const Field& field,
                                      const std::string& place) {
        const json::Member* member = object.find(field.key);
        if (!member) {
            // The fault is recorded first and none returned separately. "return fail(...)" would
            // compile here too, but its false would convert to a present value of 0, and the
            // caller would take the missing key for a number.
            fail(place + ": " + json::quoted(field.key) + " is missing", object.position);
            return std::nullopt;
        }
        const Value& value = member->value;
        if (value.kind != Value::Kind::Number) {
            fail(place + ": " + std::string(field.what) + " must be a number, not " + kind(value),
                 value.position);
            return std::nullopt;
        }
        const json::Integer integer = json::integerOf(value);
        if (!integer.whole) {
            fail(place + ": " + std::string(field.what) + " " + json::excerpt(value.text) +
                     " is not a whole number",
                 value.position);
            return std::nullopt;
        }
        // The fits test has to come first: the value is compared with the bounds only when the
        // number could be held in the integer at all. A number too large for that is reported as
        // out of bounds like any other.
        if (!integer.fits || integer.value < field.low || integer.value > field.high) {
            fail(place + ": " + std::string(field.what) + " " + json::excerpt(value.text) +
                     " is out of bounds (" + std::to_string(field.low) + " to " +
                     std::to_string(field.high) + ")",
                 value.position);
            return std::nullopt;
        }
        return integer.value;
    }

    // An optional time limit: absent is none; present, it must be whole and
    // within bounds (null is not a way to leave it out).
    bool timeLimit(const Value& object, const std::string& place, std::optional<int>& limit) {
        // An absent limit leaves `limit` as the caller passed it and still counts as success, so
        // false here means only that a limit was given and is wrong.
        if (!object.find(kTimeLimit.key)) {
            return true;
        }
        const std::optional<std::int64_t> seconds = whole(object, kTimeLimit, place);
        if (!seconds) {
            return false;
        }
        limit = static_cast<int>(*seconds);
        return true;
    }

    std::optional<CourseFile> readCourse(const Value& course) {
        if (course.kind != Value::Kind::Object) {
            failAt(course.position, "a course file holds one object, not " + kind(course));
            return std::nullopt;
        }
        // The version first: a later version's keys are that version's business.
        if (!readVersion(course)) {
            return std::nullopt;
        }
        if (!onlyKnownKeys(course, kCourseKeys, "", "a course")) {
            return std::nullopt;
        }
        // Filled locally and returned only after every part has passed, so a fault halfway through
        // the problems discards what was read before it.
        CourseFile file;
        if (!readName(course, file.name)) {
            return std::nullopt;
        }
        const json::Member* problems = course.find("problems");
        const json::Member* generator = course.find("generator");
        if (problems && generator) {
            // The fault is placed at the "generator" key whichever of the two comes first in the
            // text.
            failAt(generator->keyPosition,
                   "a course has \"problems\" or a \"generator\", not both");
            return std::nullopt;
        }
        if (problems) {
            std::vector<Problem> listed;
            if (!readProblems(problems->value, listed)) {
                return std::nullopt;
            }
            file.content = std::move(listed);
        } else if (generator) {
            GeneratorSettings settings;
            if (!readGenerator(generator->value, settings)) {
                return std::nullopt;
            }
            // Assigning settings switches the variant from its default, an empty list of problems,
            // to the generator form. courseOf and the writer later choose their branch by which of
            // the two it holds.
            file.content = settings;
        } else {
            fail("the course has neither \"problems\" nor a \"generator\"", course.position);
            return std::nullopt;
        }
        return file;
    }

    // Both messages about a missing or different version end with the version this program reads,
    // so someone with a file of another version learns what is expected.
    bool readVersion(const Value& course) {
        const std::string expected =
            " (this program reads version " + std::to_string(kCourseFileVersion) + ")";
        const json::Member* member = course.find("version");
        if (!member) {
            return fail("the course file has no \"version\"" + expected, course.position);
        }
        const Value& version = member->value;
        if (version.kind != Value::Kind::Number) {
            return failAt(version.position,
                          "the course format version must be a number, not " + kind(version));
        }
        const json::Integer integer = json::integerOf(version);
        if (!integer.fits || integer.value != kCourseFileVersion) {
            return fail("unknown course format version " + json::excerpt(version.text) + expected,
                        version.position);
        }
        return true;
    }

    bool readName(const Value& course, std::string& name) {
        const json::Member* member = course.find("name");
        if (!member) {
            return fail("the course has no \"name\"", course.position);
        }
        const Value& value = member->value;
        if (value.kind != Value::Kind::String) {
            return failAt(value.position, "the course name must be a string, not " + kind(value));
        }
        if (const std::optional<std::string> fault = courseNameFault(value.text)) {
            return failAt(value.position, *fault);
        }
        name = value.text;
        return true;
    }

    bool readProblems(const Value& problems, std::vector<Problem>& listed) {
        if (problems.kind != Value::Kind::Array) {
            return failAt(problems.position,
                          "\"problems\" must be an array, not " + kind(problems));
        }
        const std::size_t count = problems.items.size();
        // The count is checked before any problem is read, so a list of the wrong length is
        // reported as such even when one of its problems is faulty as well.
        if (count < static_cast<std::size_t>(kMinProblems) ||
            count > static_cast<std::size_t>(kMaxProblems)) {
            return failAt(problems.position,
                          "the course has " + std::to_string(count) + " problems; a course has " +
                              std::to_string(kMinProblems) + " to " + std::to_string(kMaxProblems));
        }
        for (std::size_t i = 0; i < count; ++i) {
            // A fresh problem each time round: timeLimit leaves an absent limit untouched, so a
            // reused object would hand one problem's limit on to the next. Messages count from 1,
            // so items[2] is "problem 3".
            Problem problem;
            if (!readProblem(problems.items[i], "problem " + std::to_string(i + 1), problem)) {
                return false;
            }
            listed.push_back(problem);
        }
        return true;
    }

    bool readProblem(const Value& item, const std::string& place, Problem& problem) {
        if (item.kind != Value::Kind::Object) {
            return fail(place + ": a problem must be an object, not " + kind(item), item.position);
        }
        // Unknown keys are looked for before missing ones. A problem with "windspeed" for
        // "windSpeed" is then refused at the misspelt key itself, not with a message that wind
        // speed is missing.
        if (!onlyKnownKeys(item, kProblemKeys, place, "a problem")) {
            return false;
        }
        const auto range = whole(item, kRange, place);
        if (!range) return false;
        const auto windSpeed = whole(item, kWindSpeed, place);
        if (!windSpeed) return false;
        const auto windDirection = whole(item, kWindDirection, place);
        if (!windDirection) return false;
        // The numbers have passed their bounds in whole(), so they are narrowed here without a
        // further check.
        problem.range = static_cast<int>(*range);
        problem.windSpeed = static_cast<int>(*windSpeed);
        problem.windDirection = static_cast<int>(*windDirection);

        const json::Member* picture = item.find("picture");
        if (!picture) {
            return fail(place + ": \"picture\" is missing", item.position);
        }
        if (picture->value.kind != Value::Kind::String) {
            return fail(place + ": picture must be a string, not " + kind(picture->value),
                        picture->value.position);
        }
        const std::optional<TargetPicture> chosen = pictureFromName(picture->value.text);
        if (!chosen) {
            return fail(place + ": picture " + json::quotedExcerpt(picture->value.text) +
                            " is none of standing, kneeling and hostage",
                        picture->value.position);
        }
        problem.picture = *chosen;
        return timeLimit(item, place, problem.timeLimitSeconds);
    }

    bool readGenerator(const Value& generator, GeneratorSettings& settings) {
        const std::string place = "generator";
        if (generator.kind != Value::Kind::Object) {
            return fail(place + ": the generator must be an object, not " + kind(generator),
                        generator.position);
        }
        if (!onlyKnownKeys(generator, kGeneratorKeys, place, "the generator")) {
            return false;
        }
        const auto seed = whole(generator, kSeed, place);
        if (!seed) return false;
        const auto count = whole(generator, kCount, place);
        if (!count) return false;
        const auto nearPercent = whole(generator, kNearPercent, place);
        if (!nearPercent) return false;
        // Narrowing keeps the value, since kSeed's bounds are those of the 32-bit target.
        settings.seed = static_cast<std::uint32_t>(*seed);
        settings.count = static_cast<int>(*count);
        settings.nearPercent = static_cast<int>(*nearPercent);
        return timeLimit(generator, place, settings.timeLimitSeconds);
    }

    CourseFileError* m_error;
};

// One key and its number as JSON, without a comma: field("range", 350) gives "range": 350. The
// long long parameter holds a 32-bit unsigned seed unchanged, where an int could not.
std::string field(std::string_view key, long long value) {
    return json::quoted(key) + ": " + std::to_string(value);
}

}  // namespace

// Makes no check of its own. Listed problems are copied as they are, while generator settings that
// break their bounds give a course with no problems. Generated problems are drawn anew at each
// call, and the same settings give the same ones.
Course courseOf(const CourseFile& file) {
    Course course{file.name, {}};
    if (const auto* listed = std::get_if<std::vector<Problem>>(&file.content)) {
        course.problems = *listed;
    } else {
        course.problems = generateProblems(std::get<GeneratorSettings>(file.content));
    }
    return course;
}

std::optional<CourseFile> readCourseFile(std::string_view text, CourseFileError* error) {
    return Reader(error).read(text);
}

// Serves values built in memory, which have not been through the reader. The name is checked
// first, so a bad name hides any fault in the content.
std::optional<std::string> courseFileFault(const CourseFile& file) {
    if (auto fault = courseNameFault(file.name)) {
        return fault;
    }
    if (const auto* listed = std::get_if<std::vector<Problem>>(&file.content)) {
        return courseFault(Course{file.name, *listed});
    }
    return generatorSettingsFault(std::get<GeneratorSettings>(file.content));
}

std::optional<std::string> writeCourseFile(const CourseFile& file) {
    // Everything below relies on this check and writes the values without looking at them again.
    if (courseFileFault(file)) {
        return std::nullopt;
    }
    std::string text = "{\n";
    text += "  " + field("version", kCourseFileVersion) + ",\n";
    text += "  \"name\": " + json::quoted(file.name) + ",\n";
    if (const auto* listed = std::get_if<std::vector<Problem>>(&file.content)) {
        text += "  \"problems\": [\n";
        for (std::size_t i = 0; i < listed->size(); ++i) {
            const Problem& problem = (*listed)[i];
            text += "    {" + field("range", problem.range) + ", " +
                    field("windSpeed", problem.windSpeed) + ", " +
                    field("windDirection", problem.windDirection) +
                    ", \"picture\": " + json::quoted(pictureName(problem.picture));
            // The key is left out when there is no limit; writing null instead would make a text
            // that the reader refuses.
            if (problem.timeLimitSeconds) {
                text += ", " + field("timeLimit", *problem.timeLimitSeconds);
            }
            // JSON allows no comma after the last item, so only the problems before it close with
            // one.
            text += i + 1 < listed->size() ? "},\n" : "}\n";
        }
        text += "  ]\n";
    } else {
        const GeneratorSettings& settings = std::get<GeneratorSettings>(file.content);
        text += "  \"generator\": {" + field("seed", settings.seed) + ", " +
                field("count", settings.count) + ", " + field("nearPercent", settings.nearPercent);
        if (settings.timeLimitSeconds) {
            text += ", " + field("timeLimit", *settings.timeLimitSeconds);
        }
        text += "}\n";
    }
    text += "}\n";
    return text;
}

}  // namespace courses
