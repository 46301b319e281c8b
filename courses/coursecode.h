#pragma once
// The course code: a generated course in a short text that can be read out,
// typed or pasted, e.g. "QC1-0K3M9QA-020-070-T0060-7".
//
//   QC        marks a course code
//   1         the code's version
//   0K3M9QA   the seed, 7 symbols of base 32, most significant first
//   020       the count of problems, 3 decimal digits
//   070       the share of near problems in per cent, 3 decimal digits
//   T0060     optional: the time limit of every problem, T and 4 digits of seconds
//   7         the check symbol
//
// The symbols are the 32 of Crockford's base 32 (0-9 and A-Z without I, L, O
// and U). Reading ignores case, spaces, tabs, line breaks and hyphens, and takes
// O for 0 and I or L for 1, so the groups are only for the eye. The check
// symbol makes a code with any one symbol changed, or two neighbouring symbols
// swapped, fail to read; docs/course-format.md says how it is computed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "courses/course.h"

namespace courses {

inline constexpr int kCourseCodeVersion = 1;
// Longer texts are refused before anything else is looked at.
inline constexpr std::size_t kCourseCodeMaxInput = 64;

// The code of `settings` in its groups, upper case; none when the settings
// break their bounds (generatorSettingsFault says why).
std::optional<std::string> courseCode(const GeneratorSettings& settings);

struct CourseCodeError {
    std::string message;
    // The place in the text as given of the character at fault, counted in
    // characters from 1; 0 when the fault is not one character's.
    int column = 0;
};

// The settings a code stands for; none, with the reason in `error` when
// given, for anything that is not a whole, well-formed code of a version this
// program reads. Never throws for any input.
std::optional<GeneratorSettings> readCourseCode(std::string_view text,
                                                CourseCodeError* error = nullptr);

}  // namespace courses
