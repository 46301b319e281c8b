#pragma once
// The command line of quelvar-table: every option, its bounds, its refusals.

#include <string>
#include <string_view>
#include <vector>

#include "tools/table/rangecard.h"

namespace table {

struct ParsedCommand {
    enum class Action { Card, Help, Version, Refuse };
    Action action = Action::Card;
    CardSettings settings;  // for Card: every option applied, the defaults otherwise
    std::string refusal;    // for Refuse: one line naming the option and its bounds
};

// `arguments` are the program's arguments after its name. Values follow their
// option as the next argument or after '=' (--zero 300, --zero=300).
ParsedCommand parseCommand(const std::vector<std::string_view>& arguments);

// The text of --help.
std::string helpText();

}  // namespace table
