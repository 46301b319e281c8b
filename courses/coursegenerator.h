#pragma once
// The course generator: a course's problems drawn from a seed, the same on
// every machine and with every standard library.
//
// The draws come from std::mt19937 (the 32-bit Mersenne Twister, whose output
// for a given seed the C++ standard fixes), seeded once per course with the
// seed as its single 32-bit value. A raw 32-bit draw x is reduced to 0 .. n-1
// by our own rule, not by a standard distribution (those differ between
// standard libraries): with r = 2^32 mod n, any x >= 2^32 - r is thrown away
// and the next taken; the result is x mod n. So every result is equally likely.
//
// Each problem takes its decisions in the situation generator's order:
//   near      draw(100) < nearPercent
//   range     near: 200 + draw(601)      far: 100 + draw(901)     metres
//   wind      near: draw(16)             far: draw(31)            MPH
//   direction draw(360)                                           degrees
//   picture   below 300 m: draw(2) == 0 gives the hostage scene, else a second
//             draw; otherwise one draw. Of the last draw, 0 gives the kneeling
//             rifleman and 1 the standing soldier.
// docs/course-format.md gives the same rules for other implementations.

#include <cstdint>
#include <random>
#include <vector>

#include "courses/course.h"

namespace courses {

// The generator's draws: one std::mt19937 and the reduction above.
class CourseDraws {
public:
    explicit CourseDraws(std::uint32_t seed) : m_engine(seed) {}
    // A whole number 0 .. n-1, every value equally likely, for n from 1;
    // n = 0 gives 0 and takes no draw.
    std::uint32_t draw(std::uint32_t n);

private:
    std::mt19937 m_engine;
};

// The course's problems; none when the settings break their bounds
// (generatorSettingsFault says why). Every problem gets the settings' time limit.
std::vector<Problem> generateProblems(const GeneratorSettings& settings);

}  // namespace courses
