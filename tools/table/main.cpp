// quelvar-table: the simulator's ballistic model as a range card.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/table/options.h"
#include "tools/table/rangecard.h"

namespace {

constexpr int kRefused = 2;
constexpr int kNotWritten = 1;

// Writes all of `text` to stdout; false if any of it did not get there.
bool writeOut(const std::string& text) {
    // stdout is buffered, so fwrite can accept the text while the device behind it is full; the
    // flush forces it out and makes that failure show here.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With argc 0 both ends are argv and the list is empty; otherwise argv[0], the program name,
    // is skipped. The views point into argv.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const table::ParsedCommand command = table::parseCommand(arguments);

    std::string output;
    switch (command.action) {
    case table::ParsedCommand::Action::Refuse:
        // Returns before writeOut, so a refused command leaves stdout empty.
        std::fprintf(stderr, "quelvar-table: %s\n", command.refusal.c_str());
        return kRefused;
    case table::ParsedCommand::Action::Help: output = table::helpText(); break;
    case table::ParsedCommand::Action::Version: output = "quelvar-table 1.0.0.1\n"; break;
    case table::ParsedCommand::Action::Card: {
        std::vector<table::CardRow> rows;
        rows.reserve(command.settings.ranges.size());
        // One row per entry in the order given, so 300,100,300 gives three rows, with 300 twice.
        for (const std::int32_t range : command.settings.ranges) {
            rows.push_back(table::computeRow(command.settings, range));
        }
        output = table::formatCard(command.settings, rows);
        break;
    }
    }
    if (!writeOut(output)) {
        std::fprintf(stderr, "quelvar-table: cannot write to standard output: %s\n",
                     std::strerror(errno));
        return kNotWritten;
    }
    return 0;
}
