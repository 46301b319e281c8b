// Any bytes as a course code: the reader never crashes, what it reads are
// settings within their bounds whose own code reads back to them, and what it
// refuses comes with a message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "courses/coursecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    courses::CourseCodeError error;
    const std::optional<courses::GeneratorSettings> settings =
        courses::readCourseCode(text, &error);
    if (!settings) {
        if (error.message.empty()) __builtin_trap();
        return 0;
    }
    if (courses::generatorSettingsFault(*settings)) __builtin_trap();
    const std::optional<std::string> code = courses::courseCode(*settings);
    if (!code || courses::readCourseCode(*code) != settings) __builtin_trap();
    return 0;
}
