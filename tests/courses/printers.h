/*
 * Gives GoogleTest a PrintTo for Problem and GeneratorSettings, so that a failed comparison shows
 * their fields rather than raw bytes. Both stand in namespace courses because argument-dependent
 * lookup finds them there, and both leave out a time limit that isn't set.
 */
#pragma once
// Readable failure messages for the courses' own types.

#include <ostream>

#include "courses/course.h"
#include "tests/support/core/printers.h"

namespace courses {

inline void PrintTo(const Problem& problem, std::ostream* out) {
    *out << "{range " << problem.range << ", wind " << problem.windSpeed << " at "
         << problem.windDirection << ", " << pictureName(problem.picture);
    if (problem.timeLimitSeconds) {
        *out << ", " << *problem.timeLimitSeconds << " s";
    }
    *out << "}";
}

inline void PrintTo(const GeneratorSettings& settings, std::ostream* out) {
    *out << "{seed " << settings.seed << ", count " << settings.count << ", near "
         << settings.nearPercent << " %";
    if (settings.timeLimitSeconds) {
        *out << ", " << *settings.timeLimitSeconds << " s";
    }
    *out << "}";
}

}  // namespace courses
