#pragma once
// Course files: a course as JSON text, format version 1 (docs/course-format.md).
// A file lists its problems or gives the generator's settings. The reader takes
// the file's bytes and either gives the whole course or refuses it with a
// message that names the place; it never gives part of a course.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "courses/course.h"

namespace courses {

inline constexpr int kCourseFileVersion = 1;
// Larger files are refused unread. The largest valid course is far smaller.
inline constexpr std::size_t kCourseFileMaxBytes = 64 * 1024;
// Arrays and objects nest at most this deep; a course file needs 3.
inline constexpr int kCourseFileMaxDepth = 8;

// What a course file holds.
struct CourseFile {
    std::string name;
    std::variant<std::vector<Problem>, GeneratorSettings> content;  // listed, or generated
    friend bool operator==(const CourseFile&, const CourseFile&) = default;
};

// The course a file stands for: its problems as listed or as generated.
Course courseOf(const CourseFile& file);

struct CourseFileError {
    // Names the place: "line 3, column 14: ..." for the text and its layout,
    // "problem 4: ..." for a problem's values, "generator: ..." for the generator's.
    std::string message;
    // Where the fault is in the text, from 1: the value at fault, or for a
    // missing key the object that lacks it; 0 for a file that is too large.
    int line = 0;
    int column = 0;
};

// The course file in `text`, its bytes as read (UTF-8). None, with the reason
// in `error` when given, for a text that is too large, not JSON, of another
// format version, or with any key or value the format does not allow. Never
// throws for any input; its work and memory grow with the text's length only.
std::optional<CourseFile> readCourseFile(std::string_view text, CourseFileError* error = nullptr);

// Why `file` cannot be written as a course file (a bad name, a value out of
// bounds), naming the place as the reader would; none when it can.
std::optional<std::string> courseFileFault(const CourseFile& file);

// `file` as a course file's text (UTF-8, LF line ends, one problem a line),
// which readCourseFile reads back to the same value; none when courseFileFault
// finds a fault.
std::optional<std::string> writeCourseFile(const CourseFile& file);

}  // namespace courses
