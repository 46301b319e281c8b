#include "tools/table/rangecard.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "training/rangecard.h"

namespace table {

namespace {

// A whole number as decimal text, held in place: the card's thousands of
// numbers need no string each.
class Decimal {
public:
    explicit Decimal(std::int32_t value)
        : m_size(static_cast<std::size_t>(
              std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value).ptr -
              m_digits.data())) {}
    std::string_view text() const { return {m_digits.data(), m_size}; }
    std::size_t size() const { return m_size; }

private:
    std::array<char, 11> m_digits{};  // "-2147483648" at the most
    std::size_t m_size;
};

// The card's one buffer: sized once for the whole card from the expected
// size, written through a plain pointer, and cut to what was written. A
// write that would pass the end grows the buffer first, so the expected size
// only has to be good, not exact.
class CardWriter {
public:
    explicit CardWriter(std::size_t expected) {
        m_card.resize(std::max<std::size_t>(expected, 64));
    }

    CardWriter& text(std::string_view part) {
        char* const at = room(part.size());
        std::copy(part.begin(), part.end(), at);
        m_written += part.size();
        return *this;
    }
    CardWriter& number(std::int32_t value) { return text(Decimal(value).text()); }
    CardWriter& repeat(char character, std::size_t count) {
        std::fill_n(room(count), count, character);
        m_written += count;
        return *this;
    }
    // `part` in `width` columns, right-aligned or centred (an odd space to the left).
    CardWriter& padded(std::string_view part, std::size_t width, bool centred) {
        const std::size_t spare = width > part.size() ? width - part.size() : 0;
        const std::size_t before = centred ? (spare + 1) / 2 : spare;
        return repeat(' ', before).text(part).repeat(' ', spare - before);
    }
    // Drops the blanks at the end of what was written, back to anything else.
    void trimBlanks() {
        while (m_written > 0 && m_card[m_written - 1] == ' ') {
            --m_written;
        }
    }
    std::string finish() {
        m_card.resize(m_written);
        return std::move(m_card);
    }

private:
    char* room(std::size_t count) {
        if (m_card.size() - m_written < count) {
            m_card.resize(2 * m_card.size() + count);
        }
        return m_card.data() + m_written;
    }

    std::string m_card;
    std::size_t m_written = 0;
};

// The shooter's card: a heading with the settings, the columns in two groups
// under a caption each, every number right-aligned.
std::string textCard(const CardSettings& settings, const std::vector<CardRow>& rows) {
    struct Group {
        std::string_view caption;
        std::size_t columns;
    };
    constexpr std::array<Group, 3> kGroups = {{
        {"metres", 1},
        {"impact (px)", 2},
        {"clicks to centre", 2},
    }};
    constexpr std::array<std::string_view, 5> kNames = {"range", "dx", "dy", "elevation",
                                                        "windage"};
    constexpr std::string_view kGroupGap = "   ";
    constexpr std::string_view kColumnGap = "  ";

    std::vector<std::array<Decimal, 5>> cells;
    cells.reserve(rows.size());
    for (const CardRow& row : rows) {
        cells.push_back({Decimal(row.range), Decimal(row.dx), Decimal(row.dy),
                         Decimal(row.elevationClicks), Decimal(row.windageClicks)});
    }
    // Each column as wide as its widest number or name; the columns of a
    // group share out what more room the group's caption needs.
    std::array<std::size_t, 5> widths{};
    for (std::size_t column = 0; column < widths.size(); ++column) {
        widths[column] = kNames[column].size();
        for (const auto& line : cells) {
            widths[column] = std::max(widths[column], line[column].size());
        }
    }
    std::array<std::size_t, 3> groupWidths{};
    for (std::size_t group = 0, first = 0; group < kGroups.size(); ++group) {
        const std::size_t end = first + kGroups[group].columns;
        std::size_t groupWidth = (kGroups[group].columns - 1) * kColumnGap.size();
        for (std::size_t member = first; member < end; ++member) {
            groupWidth += widths[member];
        }
        for (std::size_t member = first; groupWidth < kGroups[group].caption.size(); ++groupWidth) {
            ++widths[member];
            member = member + 1 == end ? first : member + 1;
        }
        groupWidths[group] = groupWidth;
        first = end;
    }
    std::size_t lineWidth = 0;
    for (std::size_t group = 0; group < kGroups.size(); ++group) {
        lineWidth += kGroupGap.size() + groupWidths[group];
    }

    // The heading, the three lines over the columns, the rows, the legend.
    CardWriter card((cells.size() + 3) * (lineWidth + 1) + 512);
    card.text("Range card: zero ")
        .number(settings.zeroRange)
        .text(" m, elevation ")
        .number(settings.elevation)
        .text(" clicks, windage ")
        .number(settings.windage)
        .text(" clicks, wind ")
        .number(settings.windSpeed)
        .text(" MPH at ")
        .number(settings.windDirection)
        .text(" degrees\n\n");
    for (std::size_t group = 0; group < kGroups.size(); ++group) {
        card.text(kGroupGap).padded(kGroups[group].caption, groupWidths[group], true);
    }
    card.trimBlanks();
    card.text("\n");
    // Each line in the groups' columns: `cell(column)` writes the text.
    const auto columns = [&](auto cell) {
        for (std::size_t group = 0, column = 0; group < kGroups.size(); ++group) {
            for (std::size_t member = 0; member < kGroups[group].columns; ++member, ++column) {
                card.text(member == 0 ? kGroupGap : kColumnGap);
                cell(column);
            }
        }
        card.text("\n");
    };
    columns([&](std::size_t column) { card.padded(kNames[column], widths[column], false); });
    columns([&](std::size_t column) { card.repeat('-', widths[column]); });
    for (const auto& line : cells) {
        columns(
            [&](std::size_t column) { card.padded(line[column].text(), widths[column], false); });
    }
    card.text(
        "\ndx, dy: the impact from the point of aim in view pixels, right and down\n"
        "clicks to centre: the elevation and windage that put the shot nearest the point "
        "of aim\n");
    return card.finish();
}

// The card's CSV is the training layer's, so the range card window saves
// the same bytes.
std::string csvCard(const std::vector<CardRow>& rows) { return training::writeRangeCardCsv(rows); }

std::string jsonCard(const std::vector<CardRow>& rows) {
    CardWriter card(8 + rows.size() * 96);
    card.text("[\n");
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const CardRow& row = rows[index];
        card.text("  {\"range\": ")
            .number(row.range)
            .text(", \"dx\": ")
            .number(row.dx)
            .text(", \"dy\": ")
            .number(row.dy)
            .text(", \"elevation_clicks\": ")
            .number(row.elevationClicks)
            .text(", \"windage_clicks\": ")
            .number(row.windageClicks)
            .text(index + 1 < rows.size() ? "},\n" : "}\n");
    }
    card.text("]\n");
    return card.finish();
}

}  // namespace

CardRow computeRow(const CardSettings& settings, std::int32_t range) {
    const training::ShotSettings shot{settings.zeroRange, settings.elevation, settings.windage,
                                      static_cast<double>(settings.windSpeed),
                                      static_cast<double>(settings.windDirection)};
    return training::rangeCardRow(shot, range);
}

std::string formatCard(const CardSettings& settings, const std::vector<CardRow>& rows) {
    switch (settings.format) {
    case CardFormat::Csv: return csvCard(rows);
    case CardFormat::Json: return jsonCard(rows);
    case CardFormat::Text: break;
    }
    return textCard(settings, rows);
}

}  // namespace table
