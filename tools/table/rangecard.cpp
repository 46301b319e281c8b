#include "tools/table/rangecard.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "training/clicksearch.h"

namespace {

std::string padded(std::string_view text, std::size_t width, bool centred) {
    const std::size_t room = width > text.size() ? width - text.size() : 0;
    const std::size_t before = centred ? (room + 1) / 2 : room;
    return std::string(before, ' ') + std::string(text) + std::string(room - before, ' ');
}

// The shooter's card: a heading with the settings, the columns in two groups
// under a caption each, every number right-aligned.
std::string textCard(const CardSettings& settings, const std::vector<CardRow>& rows) {
    struct Group {
        std::string_view caption;
        std::vector<std::string_view> names;
    };
    const std::array<Group, 3> groups = {{
        {"metres", {"range"}},
        {"impact (px)", {"dx", "dy"}},
        {"clicks to centre", {"elevation", "windage"}},
    }};
    constexpr std::string_view kGroupGap = "   ";
    constexpr std::string_view kColumnGap = "  ";

    std::vector<std::array<std::string, 5>> cells;
    cells.reserve(rows.size());
    for (const CardRow& row : rows) {
        cells.push_back({std::to_string(row.range), std::to_string(row.dx), std::to_string(row.dy),
                         std::to_string(row.elevationClicks), std::to_string(row.windageClicks)});
    }
    // Each column as wide as its widest number or name; the columns of a
    // group share out what more room the group's caption needs.
    std::array<std::size_t, 5> widths{};
    std::size_t column = 0;
    for (const Group& group : groups) {
        const std::size_t first = column;
        for (const std::string_view name : group.names) {
            widths[column] = name.size();
            for (const auto& line : cells) {
                widths[column] = std::max(widths[column], line[column].size());
            }
            ++column;
        }
        std::size_t groupWidth = (column - first - 1) * kColumnGap.size();
        for (std::size_t member = first; member < column; ++member) {
            groupWidth += widths[member];
        }
        for (std::size_t member = first; groupWidth < group.caption.size(); ++groupWidth) {
            ++widths[member];
            member = member + 1 == column ? first : member + 1;
        }
    }

    std::string captions;
    std::string names;
    std::string rules;
    column = 0;
    for (const Group& group : groups) {
        captions += kGroupGap;
        std::size_t groupWidth = 0;
        for (std::size_t member = 0; member < group.names.size(); ++member, ++column) {
            const std::string_view gap = member == 0 ? kGroupGap : kColumnGap;
            if (member > 0) {
                groupWidth += gap.size();
            }
            groupWidth += widths[column];
            names += gap;
            names += padded(group.names[member], widths[column], false);
            rules += gap;
            rules += std::string(widths[column], '-');
        }
        captions += padded(group.caption, groupWidth, true);
    }
    while (!captions.empty() && captions.back() == ' ') {
        captions.pop_back();
    }

    std::string card = "Range card: zero " + std::to_string(settings.zeroRange) + " m, elevation " +
                       std::to_string(settings.elevation) + " clicks, windage " +
                       std::to_string(settings.windage) + " clicks, wind " +
                       std::to_string(settings.windSpeed) + " MPH at " +
                       std::to_string(settings.windDirection) + " degrees\n\n";
    card += captions + '\n' + names + '\n' + rules + '\n';
    for (const auto& line : cells) {
        column = 0;
        for (const Group& group : groups) {
            for (std::size_t member = 0; member < group.names.size(); ++member, ++column) {
                card += member == 0 ? kGroupGap : kColumnGap;
                card += padded(line[column], widths[column], false);
            }
        }
        card += '\n';
    }
    card += "\ndx, dy: the impact from the point of aim in view pixels, right and down\n"
            "clicks to centre: the elevation and windage that put the shot nearest the point of aim\n";
    return card;
}

std::string csvCard(const std::vector<CardRow>& rows) {
    std::string card = "range,dx,dy,elevation_clicks,windage_clicks\n";
    for (const CardRow& row : rows) {
        card += std::to_string(row.range) + ',' + std::to_string(row.dx) + ',' +
                std::to_string(row.dy) + ',' + std::to_string(row.elevationClicks) + ',' +
                std::to_string(row.windageClicks) + '\n';
    }
    return card;
}

std::string jsonCard(const std::vector<CardRow>& rows) {
    std::string card = "[\n";
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const CardRow& row = rows[index];
        card += "  {\"range\": " + std::to_string(row.range) + ", \"dx\": " + std::to_string(row.dx) +
                ", \"dy\": " + std::to_string(row.dy) +
                ", \"elevation_clicks\": " + std::to_string(row.elevationClicks) +
                ", \"windage_clicks\": " + std::to_string(row.windageClicks) + "}";
        card += index + 1 < rows.size() ? ",\n" : "\n";
    }
    card += "]\n";
    return card;
}

}  // namespace

CardRow computeRow(const CardSettings& settings, std::int32_t range) {
    const training::ShotSettings shot{settings.zeroRange, settings.elevation, settings.windage,
                                      static_cast<double>(settings.windSpeed),
                                      static_cast<double>(settings.windDirection)};
    const training::ShotAtRange atRange(shot, static_cast<double>(range));
    const training::Offset impact = atRange.impact({settings.elevation, settings.windage});
    const training::Clicks clicks = atRange.nearestClicks();
    return {range, impact.dx, impact.dy, clicks.elevation, clicks.windage};
}

std::string formatCard(const CardSettings& settings, const std::vector<CardRow>& rows) {
    switch (settings.format) {
    case CardFormat::Csv: return csvCard(rows);
    case CardFormat::Json: return jsonCard(rows);
    case CardFormat::Text: break;
    }
    return textCard(settings, rows);
}
