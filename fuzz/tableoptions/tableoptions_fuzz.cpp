// Any argument vector for quelvar-table (the input's bytes, split at each NUL
// into arguments): the parser either refuses with one short line that shows
// no control character, or gives settings within every bound, whose card
// (for its first ranges) is written in its format and ends in a newline.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/table/options.h"
#include "tools/table/rangecard.h"

namespace {

// Enough rows to reach the formats and the click search, few enough that an
// input of a thousand ranges costs no more than one of two.
constexpr std::size_t kRowsComputed = 2;

bool withinBounds(const table::CardSettings& settings) {
    const auto within = [](std::int32_t value, std::int32_t lowest, std::int32_t highest) {
        return value >= lowest && value <= highest;
    };
    if (!within(settings.zeroRange, 100, 1000) || settings.zeroRange % 100 != 0 ||
        !within(settings.elevation, -500, 500) || !within(settings.windage, -1000, 1000) ||
        !within(settings.windSpeed, 0, 40) || !within(settings.windDirection, 0, 359) ||
        settings.ranges.empty() || settings.ranges.size() > 1000) {
        return false;
    }
    for (const std::int32_t range : settings.ranges) {
        if (!within(range, 100, 1000)) return false;
    }
    return settings.format == table::CardFormat::Text ||
           settings.format == table::CardFormat::Csv || settings.format == table::CardFormat::Json;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    if (!bytes.empty()) {
        for (std::size_t start = 0;;) {
            const std::size_t end = bytes.find('\0', start);
            arguments.push_back(bytes.substr(start, end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    const table::ParsedCommand command = table::parseCommand(arguments);
    switch (command.action) {
    case table::ParsedCommand::Action::Refuse:
        if (command.refusal.empty() || command.refusal.size() > 400) __builtin_trap();
        for (const char character : command.refusal) {
            const auto byte = static_cast<unsigned char>(character);
            if (byte < 0x20 || byte == 0x7f) __builtin_trap();
        }
        break;
    case table::ParsedCommand::Action::Card: {
        if (!withinBounds(command.settings)) __builtin_trap();
        std::vector<table::CardRow> rows;
        for (std::size_t index = 0; index < command.settings.ranges.size() && index < kRowsComputed;
             ++index) {
            rows.push_back(table::computeRow(command.settings, command.settings.ranges[index]));
        }
        const std::string card = table::formatCard(command.settings, rows);
        if (card.empty() || card.back() != '\n') __builtin_trap();
        break;
    }
    case table::ParsedCommand::Action::Help:
    case table::ParsedCommand::Action::Version: break;
    }
    return 0;
}
