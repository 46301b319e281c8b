// Any bytes as a course file: the reader never crashes, and what it reads is
// a course within its bounds that the writer writes and the reader reads back
// the same; what it refuses comes with a message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "courses/coursefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    courses::CourseFileError error;
    const std::optional<courses::CourseFile> file = courses::readCourseFile(text, &error);
    if (!file) {
        if (error.message.empty()) __builtin_trap();
        return 0;
    }
    if (courses::courseFileFault(*file)) __builtin_trap();
    const std::optional<std::string> written = courses::writeCourseFile(*file);
    if (!written || courses::readCourseFile(*written) != file) __builtin_trap();
    return 0;
}
