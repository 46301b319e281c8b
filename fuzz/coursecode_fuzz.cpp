// Any bytes as a course code: the reader never crashes, what it reads are
// settings within their bounds whose own code reads back to them, and what it
// refuses comes with a message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "training/coursecode.h"

using namespace training;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CourseCodeError error;
    const std::optional<GeneratorSettings> settings = readCourseCode(text, &error);
    if (!settings) {
        if (error.message.empty()) __builtin_trap();
        return 0;
    }
    if (generatorSettingsFault(*settings)) __builtin_trap();
    const std::optional<std::string> code = courseCode(*settings);
    if (!code || readCourseCode(*code) != settings) __builtin_trap();
    return 0;
}
