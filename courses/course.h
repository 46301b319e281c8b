#pragma once
// A course of fire: a named list of problems, each one situation to shoot
// once. A course is listed problem by problem or drawn by the generator
// (courses/coursegenerator.h) from a seed. Plain values; the file and code
// formats that carry them live in their own units.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/simulatorstate.h"

namespace courses {

// The bounds every course obeys, whichever way it was made. The range, the
// wind and the direction are whole numbers, as the simulator state holds them.
namespace courselimits {
inline constexpr int kMinRange = 100;  // metres
inline constexpr int kMaxRange = 1000;
inline constexpr int kMinWindSpeed = 0;  // MPH
inline constexpr int kMaxWindSpeed = 40;
inline constexpr int kMinWindDirection = 0;  // degrees
inline constexpr int kMaxWindDirection = 359;
inline constexpr int kMinTimeLimit = 1;  // seconds
inline constexpr int kMaxTimeLimit = 3600;
inline constexpr int kMinProblems = 1;
inline constexpr int kMaxProblems = 100;
inline constexpr int kMinNearPercent = 0;
inline constexpr int kMaxNearPercent = 100;
inline constexpr int kMaxNameLength = 80;  // characters (Unicode code points)
}  // namespace courselimits

struct Problem {
    int range = 100;        // true range, metres, 100 .. 1000
    int windSpeed = 0;      // MPH, 0 .. 40
    int windDirection = 0;  // degrees, 0 .. 359
    TargetPicture picture = TargetPicture::SoldierStanding;
    std::optional<int> timeLimitSeconds;  // 1 .. 3600; none: as long as it takes
    friend bool operator==(const Problem&, const Problem&) = default;
};

struct Course {
    std::string name;  // UTF-8, 1 .. 80 characters, no control characters
    std::vector<Problem> problems;
    friend bool operator==(const Course&, const Course&) = default;
};

// What the generator needs to draw a course: the same settings give the same
// problems on every machine.
struct GeneratorSettings {
    std::uint32_t seed = 0;
    int count = 10;                       // problems, 1 .. 100
    int nearPercent = 70;                 // share of near problems, 0 .. 100 per cent
    std::optional<int> timeLimitSeconds;  // for every problem, 1 .. 3600
    friend bool operator==(const GeneratorSettings&, const GeneratorSettings&) = default;
};

// The word a course file and a score sheet use for each picture:
// "standing", "kneeling", "hostage".
std::string_view pictureName(TargetPicture picture);
std::optional<TargetPicture> pictureFromName(std::string_view name);

// Why a problem, a course or the generator's settings break the bounds above,
// naming the place ("problem 4: range 1200 is out of bounds (100 to 1000)");
// none when all is within them. Problems are numbered from 1.
std::optional<std::string> problemFault(const Problem& problem, int number);
std::optional<std::string> courseNameFault(std::string_view name);
std::optional<std::string> courseFault(const Course& course);
std::optional<std::string> generatorSettingsFault(const GeneratorSettings& settings);

// Puts a problem on the simulator: its range, wind and picture. The scope
// clicks, the zero range, the point of aim and the shot log are kept, as a new
// situation keeps them.
void applyProblem(const Problem& problem, CSimulatorState& state);

}  // namespace courses
