/*
 * Turns the results of a course into a score sheet and the sheet into CSV text. makeScoreSheet
 * does the arithmetic, one line per result plus the totals; scoreSheetTable then lays these out as
 * rows of plain strings, and writeScoreSheetCsv escapes and joins them. A figure that does not
 * exist, such as the ranging error of a problem without an estimate, stays an empty optional all
 * the way and ends as an empty cell, so it cannot be taken for a zero.
 */
#include "courses/scoresheet.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace courses {

namespace {

std::string optionalNumber(const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string();
}

std::string optionalDecimal(const std::optional<double>& value) {
    return value ? oneDecimal(*value) : std::string();
}

// Escapes the fields itself, so callers pass them raw; escaping them earlier would double their
// quotes.
std::string csvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        row += (i == 0 ? "" : ",") + csvField(fields[i]);
    }
    return row + "\r\n";
}

}  // namespace

// '.' whatever the locale: the app runs under the user's locale, and a
// spreadsheet reading "4,2" from a CSV field would take it for two values.
std::string oneDecimal(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    // to_chars writes no terminating zero, so the string has to end at result.ptr.
    return std::string(text, result.ptr);
}

// Works in whole milliseconds, so nothing is rounded. The sign is written apart, because -50 /
// 1000 is 0 and would lose it: -50 gives "-0.050".
std::string secondsText(std::chrono::milliseconds time) {
    const long long ms = time.count();
    const long long magnitude = ms < 0 ? -ms : ms;
    std::string fraction = std::to_string(magnitude % 1000);
    // Pads to three digits: 4050 ms leaves "50", which becomes "050" and gives "4.050", not
    // "4.50".
    fraction.insert(0, 3 - fraction.size(), '0');
    return (ms < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction;
}

// The totals cover only the results passed in, while courseProblems counts the whole course. With
// 3 results from a course of 10 and 2 hits, the rate is 66.7 %, not 20 %.
ScoreSheet makeScoreSheet(const Course& course, const std::vector<ProblemResult>& results) {
    ScoreSheet sheet;
    sheet.courseName = course.name;
    sheet.courseProblems = static_cast<int>(course.problems.size());
    double absoluteErrorSum = 0.0;
    double absolutePercentSum = 0.0;
    long long absoluteDriftSum = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ProblemResult& result = results[i];
        ScoreLine line;
        line.number = static_cast<int>(i) + 1;
        line.range = result.problem.range;
        line.picture = result.problem.picture;
        line.estimate = result.estimate;
        // A line is never both a hit and a hostage hit, whatever the result says, so the two
        // totals do not overlap.
        line.hit = result.hit && !result.hostageHit;
        line.hostageHit = result.hostageHit;
        line.outOfTime = result.outOfTime;
        line.windCall = result.windCall;
        if (result.windCall) {
            ++sheet.totals.windCalls;
            sheet.totals.valuesRight += result.windCall->valueRight ? 1 : 0;
            // Summed without the sign, so that errors to either side do not cancel: -4 and 4
            // average 4, not 0. The ranging sums below do the same.
            absoluteDriftSum += std::abs(result.windCall->driftError);
        }
        line.timeTaken = result.timeTaken;
        if (result.estimate) {
            // Positive when the estimate was too far. An estimate of 330 for a range of 300 gives
            // 30 and 10 %.
            const int error = *result.estimate - result.problem.range;
            line.rangingError = error;
            line.rangingErrorPercent = 100.0 * error / result.problem.range;
            absoluteErrorSum += std::abs(error);
            absolutePercentSum += std::abs(*line.rangingErrorPercent);
            ++sheet.totals.estimated;
        }
        sheet.totals.hits += line.hit ? 1 : 0;
        sheet.totals.hostageHits += line.hostageHit ? 1 : 0;
        sheet.totals.totalTime += line.timeTaken;
        sheet.lines.push_back(line);
    }
    sheet.totals.problems = static_cast<int>(sheet.lines.size());
    if (sheet.totals.problems > 0) {
        sheet.totals.hitRatePercent = 100.0 * sheet.totals.hits / sheet.totals.problems;
    }
    // The means divide by the problems with an estimate, not by all of them. Without one they stay
    // empty, which also avoids dividing by zero.
    if (sheet.totals.estimated > 0) {
        sheet.totals.meanAbsoluteRangingError = absoluteErrorSum / sheet.totals.estimated;
        sheet.totals.meanAbsoluteRangingErrorPercent = absolutePercentSum / sheet.totals.estimated;
    }
    if (sheet.totals.windCalls > 0) {
        sheet.totals.meanAbsoluteDriftError =
            static_cast<double>(absoluteDriftSum) / sheet.totals.windCalls;
    }
    return sheet;
}

// `a "b"` becomes `"a ""b"""`. A field with none of the four special characters is returned as it
// is.
std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string field = "\"";
    for (const char c : text) {
        field += c;
        if (c == '"') {
            field += '"';  // a quote inside a quoted field is written twice
        }
    }
    return field + "\"";
}

// Gives the headings, one row per line and the totals, all equally wide: 9 cells, or 12 with the
// wind columns.
std::vector<std::vector<std::string>> scoreSheetTable(const ScoreSheet& sheet) {
    std::vector<std::vector<std::string>> table;
    const bool calls = sheet.hasWindCalls();
    // The wind drill's columns go before Time, only on a sheet with calls.
    const auto row = [&](std::vector<std::string> cells, std::vector<std::string> wind) {
        if (calls) {
            // Inserts before the last cell, so Time has to stay last in each row passed in, and
            // `wind` must hold three cells to match the headings.
            cells.insert(cells.end() - 1, wind.begin(), wind.end());
        }
        table.push_back(std::move(cells));
    };
    row({"Course", "Problem", "Range (m)", "Picture", "Estimate (m)", "Result", "Ranging error (m)",
         "Ranging error (%)", "Time (s)"},
        {"Wind call", "Drift error (px)", "Value"});
    for (const ScoreLine& line : sheet.lines) {
        // The order decides when several flags are set: out of time comes before a hostage hit,
        // and that before a hit.
        const char* result = line.outOfTime    ? "out of time"
                             : line.hostageHit ? "hostage hit"
                             : line.hit        ? "hit"
                                               : "miss";
        // Three empty cells, so a problem without a call keeps its later columns in place.
        std::vector<std::string> wind(3);
        if (line.windCall) {
            wind = {std::to_string(line.windCall->speed) + " at " +
                        std::to_string(line.windCall->clock),
                    std::to_string(line.windCall->driftError),
                    line.windCall->valueRight ? "right" : "wrong"};
        }
        row({sheet.courseName, std::to_string(line.number), std::to_string(line.range),
             std::string(pictureName(line.picture)), optionalNumber(line.estimate), result,
             optionalNumber(line.rangingError), optionalDecimal(line.rangingErrorPercent),
             secondsText(line.timeTaken)},
            wind);
    }
    const ScoreTotals& totals = sheet.totals;
    // Builds a cell such as "2 of 3 (66.7 %), 1 hostage hit"; the comma in it makes csvField quote
    // the cell.
    std::string hits = std::to_string(totals.hits) + " of " + std::to_string(totals.problems);
    if (totals.hitRatePercent) {
        hits += " (" + oneDecimal(*totals.hitRatePercent) + " %)";
    }
    if (totals.hostageHits > 0) {
        hits += ", " + std::to_string(totals.hostageHits) +
                (totals.hostageHits == 1 ? " hostage hit" : " hostage hits");
    }
    // The error cells here are means of absolute values, while the rows above show signed errors,
    // so they need not match an average of the column.
    row({sheet.courseName, "Total", "", "", "", hits,
         optionalDecimal(totals.meanAbsoluteRangingError),
         optionalDecimal(totals.meanAbsoluteRangingErrorPercent), secondsText(totals.totalTime)},
        {std::to_string(totals.windCalls) + (totals.windCalls == 1 ? " call" : " calls"),
         optionalDecimal(totals.meanAbsoluteDriftError),
         std::to_string(totals.valuesRight) + " of " + std::to_string(totals.windCalls) +
             " right"});
    return table;
}

std::string writeScoreSheetCsv(const ScoreSheet& sheet) {
    std::string csv;
    for (const std::vector<std::string>& row : scoreSheetTable(sheet)) {
        csv += csvRow(row);
    }
    return csv;
}

}  // namespace courses
