// Any bytes as a course file: the reader never crashes, and what it reads is
// a course within its bounds that the writer writes and the reader reads back
// the same; what it refuses comes with a message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "training/coursefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    training::CourseFileError error;
    const std::optional<training::CourseFile> file = training::readCourseFile(text, &error);
    if (!file) {
        if (error.message.empty()) __builtin_trap();
        return 0;
    }
    if (training::courseFileFault(*file)) __builtin_trap();
    const std::optional<std::string> written = training::writeCourseFile(*file);
    if (!written || training::readCourseFile(*written) != file) __builtin_trap();
    return 0;
}
