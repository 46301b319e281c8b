#pragma once
// Readable failure messages for the training layer's values.

#include <ostream>

#include "tests/core/printers.h"
#include "training/course.h"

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
