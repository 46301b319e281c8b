// The columns of the history's tables (history/columns.h).
#include "history/columns.h"

namespace history::columns {

// Splits a comma-separated list into its names, in order and without the spaces before them: "id,
// name" gives "id" and "name", and an empty list gives none.
std::vector<std::string> names(std::string_view list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        out.emplace_back(name);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace history::columns
