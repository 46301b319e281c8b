/*
 * Checks problems, whole courses and generator settings against the bounds in courselimits, and
 * puts a problem on the simulator. Each check returns the text of the first fault it meets, or
 * none. A course is checked from the outside in: its name, the number of problems, then each
 * problem in order. Nothing is checked when a problem is applied, so the checks have to come
 * first.
 */
#include "courses/course.h"

#include "courses/json.h"

namespace courses {

namespace {

using namespace courselimits;

// Both ends are allowed: with 100 to 1000, 1000 passes and 1200 gives "range 1200 is out of bounds
// (100 to 1000)".
std::optional<std::string> outOfBounds(std::string_view what, long long value, long long low,
                                       long long high) {
    if (value >= low && value <= high) {
        return std::nullopt;
    }
    return std::string(what) + " " + std::to_string(value) + " is out of bounds (" +
           std::to_string(low) + " to " + std::to_string(high) + ")";
}

// None passes through unchanged, so a caller can return a wrapped check directly as its own
// result.
std::optional<std::string> placed(std::string_view place, std::optional<std::string> fault) {
    if (!fault) {
        return fault;
    }
    return std::string(place) + ": " + *fault;
}

// The enum can hold any int through a cast, so a value of that type need not be one of the three
// pictures.
bool isPicture(TargetPicture picture) {
    return picture == TargetPicture::SoldierStanding || picture == TargetPicture::SoldierKneeling ||
           picture == TargetPicture::Hostage;
}

}  // namespace

std::string_view pictureName(TargetPicture picture) {
    switch (picture) {
    case TargetPicture::SoldierStanding: return "standing";
    case TargetPicture::SoldierKneeling: return "kneeling";
    case TargetPicture::Hostage: return "hostage";
    }
    return "unknown";
}

std::optional<TargetPicture> pictureFromName(std::string_view name) {
    // Comparing with pictureName keeps both directions in step. The match is exact, so "Standing"
    // gives none. A new picture has to be added to this list, to isPicture and to the switch.
    for (const TargetPicture picture :
         {TargetPicture::SoldierStanding, TargetPicture::SoldierKneeling, TargetPicture::Hostage}) {
        if (name == pictureName(picture)) {
            return picture;
        }
    }
    return std::nullopt;
}

std::optional<std::string> problemFault(const Problem& problem, int number) {
    const std::string place = "problem " + std::to_string(number);
    if (auto fault = outOfBounds("range", problem.range, kMinRange, kMaxRange)) {
        return placed(place, fault);
    }
    if (auto fault = outOfBounds("wind speed", problem.windSpeed, kMinWindSpeed, kMaxWindSpeed)) {
        return placed(place, fault);
    }
    if (auto fault = outOfBounds("wind direction", problem.windDirection, kMinWindDirection,
                                 kMaxWindDirection)) {
        return placed(place, fault);
    }
    if (!isPicture(problem.picture)) {
        return place + ": picture " + std::to_string(static_cast<int>(problem.picture)) +
               " is none of standing, kneeling and hostage";
    }
    // A missing limit is valid, but a limit of 0 is a fault and does not mean unlimited.
    if (problem.timeLimitSeconds) {
        return placed(place, outOfBounds("time limit", *problem.timeLimitSeconds, kMinTimeLimit,
                                         kMaxTimeLimit));
    }
    return std::nullopt;
}

std::optional<std::string> courseNameFault(std::string_view name) {
    const std::optional<std::size_t> length = json::utf8Length(name);
    if (!length) {
        return "the course name is not valid UTF-8";
    }
    if (*length == 0) {
        return "the course name is empty";
    }
    if (*length > static_cast<std::size_t>(kMaxNameLength)) {
        return "the course name is " + std::to_string(*length) + " characters long; the limit is " +
               std::to_string(kMaxNameLength);
    }
    for (const char c : name) {
        // In valid UTF-8 every byte of a multibyte character is 0x80 or more, so testing single
        // bytes is enough. Without the cast, a signed char would make those bytes negative, and
        // "é" would count as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return std::string("the course name holds a control character");
        }
    }
    return std::nullopt;
}

std::optional<std::string> courseFault(const Course& course) {
    if (auto fault = courseNameFault(course.name)) {
        return fault;
    }
    const auto count = static_cast<long long>(course.problems.size());
    if (count < kMinProblems || count > kMaxProblems) {
        return "the course has " + std::to_string(count) + " problems; a course has " +
               std::to_string(kMinProblems) + " to " + std::to_string(kMaxProblems);
    }
    for (std::size_t i = 0; i < course.problems.size(); ++i) {
        if (auto fault = problemFault(course.problems[i], static_cast<int>(i) + 1)) {
            return fault;
        }
    }
    return std::nullopt;
}

// The seed is not checked, since any 32-bit value will do. courseCode relies on these bounds to
// fit its fields of three and four digits.
std::optional<std::string> generatorSettingsFault(const GeneratorSettings& settings) {
    if (auto fault = outOfBounds("count", settings.count, kMinProblems, kMaxProblems)) {
        return placed("generator", fault);
    }
    if (auto fault =
            outOfBounds("near share", settings.nearPercent, kMinNearPercent, kMaxNearPercent)) {
        return placed("generator", fault);
    }
    if (settings.timeLimitSeconds) {
        return placed("generator", outOfBounds("time limit", *settings.timeLimitSeconds,
                                               kMinTimeLimit, kMaxTimeLimit));
    }
    return std::nullopt;
}

// The time limit has no field in the state and stays with the problem.
void applyProblem(const Problem& problem, CSimulatorState& state) {
    state.m_dRange = static_cast<double>(problem.range);
    state.m_dWindSpeed = static_cast<double>(problem.windSpeed);
    state.m_dWindDir = static_cast<double>(problem.windDirection);
    state.m_bmpTarget = problem.picture;
}

}  // namespace courses
