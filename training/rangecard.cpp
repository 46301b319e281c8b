/*
 * Turns a span of ranges into table rows, and rows into CSV text. The span is checked first and
 * then expanded, and each range gets a shot of its own, so rows have only the settings in common.
 * A faulty span gives an empty card without a reason; a caller that wants to show one has to ask
 * rangeSpanFault. The CSV writer formats whatever rows it is given and checks none of them.
 */
#include "training/rangecard.h"

#include <charconv>

namespace training {

namespace {

// A whole number's digits appended to `text` without a string of their own:
// a card of every metre has thousands of them.
void appendNumber(std::string& text, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room. It
    // writes no terminator; result.ptr marks the end.
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

std::optional<std::string> outOfBounds(const char* what, std::int32_t value, std::int32_t low,
                                       std::int32_t high) {
    if (value >= low && value <= high) {
        return std::nullopt;
    }
    return std::string(what) + " " + std::to_string(value) + " is out of bounds (" +
           std::to_string(low) + " to " + std::to_string(high) + ")";
}

}  // namespace

std::optional<std::string> rangeSpanFault(const RangeSpan& span) {
    if (auto fault = outOfBounds("from", span.from, kNearestCardRange, kFarthestCardRange)) {
        return fault;
    }
    if (auto fault = outOfBounds("to", span.to, kNearestCardRange, kFarthestCardRange)) {
        return fault;
    }
    // The lower bound of 1 also protects rangesOf, which divides by the step and would loop
    // forever on 0.
    if (auto fault = outOfBounds("step", span.step, 1, kLongestCardStep)) {
        return fault;
    }
    if (span.from > span.to) {
        return "from " + std::to_string(span.from) + " is beyond to " + std::to_string(span.to);
    }
    return std::nullopt;
}

std::vector<std::int32_t> rangesOf(const RangeSpan& span) {
    std::vector<std::int32_t> ranges;
    if (rangeSpanFault(span)) {
        return ranges;
    }
    // The first range counts too, hence the + 1: 100 to 1000 by 400 gives 900 / 400 + 1 = 3
    // ranges, 100, 500 and 900.
    ranges.reserve(static_cast<std::size_t>((span.to - span.from) / span.step + 1));
    for (std::int32_t range = span.from; range <= span.to; range += span.step) {
        ranges.push_back(range);
    }
    return ranges;
}

RangeCardRow rangeCardRow(const ShotSettings& settings, std::int32_t range) {
    const ShotAtRange atRange(settings, static_cast<double>(range));
    // The impact is for the clicks already in the settings, not for the nearest clicks found
    // below.
    const Offset impact = atRange.impact({settings.elevation, settings.windage});
    const Clicks clicks = atRange.nearestClicks();
    return {range, impact.dx, impact.dy, clicks.elevation, clicks.windage};
}

std::vector<RangeCardRow> rangeCard(const ShotSettings& settings, const RangeSpan& span) {
    std::vector<RangeCardRow> rows;
    for (const std::int32_t range : rangesOf(span)) {
        rows.push_back(rangeCardRow(settings, range));
    }
    return rows;
}

std::string writeRangeCardCsv(const std::vector<RangeCardRow>& rows) {
    std::string csv = "range,dx,dy,elevation_clicks,windage_clicks\n";
    // Five numbers of at most 11 characters and their separators a row.
    csv.reserve(csv.size() + rows.size() * 64);
    for (const RangeCardRow& row : rows) {
        appendNumber(csv, row.range);
        csv += ',';
        appendNumber(csv, row.dx);
        csv += ',';
        appendNumber(csv, row.dy);
        csv += ',';
        appendNumber(csv, row.elevationClicks);
        csv += ',';
        appendNumber(csv, row.windageClicks);
        csv += '\n';
    }
    return csv;
}

}  // namespace training
