#pragma once
// How a row's cells are read and checked, for the history's own sources:
// the reader of one row, which keeps the first fault, over the cells
// wherever they are (plain cells, or the database's statement stepped onto
// the row, read in place without a copy), and the shot's check built on it.
// Standard C++ only.

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "courses/course.h"
#include "history/rowcheck.h"
#include "training/windcall.h"

namespace history::rows {

// What a cell holds, in the order of Cell's alternatives.
enum class CellKind { Null, Integer, Real, Text, Blob };

// A number as a fault says it, whatever the locale: 437, 2.5, 1e+300, nan.
std::string number(double value);
// A cell in a fault's words: 437, 2.5, "text" (its first 40 bytes), NULL, a BLOB.
std::string describe(const Cell& cell);

// Plain cells as the reader reads them.
class CellSpan {
public:
    explicit CellSpan(std::span<const Cell> cells) : m_cells(cells) {}
    std::size_t size() const { return m_cells.size(); }
    CellKind kind(int column) const { return static_cast<CellKind>(m_cells[column].index()); }
    std::int64_t integer(int column) const { return std::get<std::int64_t>(m_cells[column]); }
    double real(int column) const { return std::get<double>(m_cells[column]); }
    std::string_view text(int column) const { return std::get<std::string>(m_cells[column]); }
    const Cell& cell(int column) const { return m_cells[column]; }

private:
    std::span<const Cell> m_cells;
};

inline constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

inline constexpr std::array<std::string_view, kShotColumns> kShotNames = {"id",
                                                                          "time",
                                                                          "session",
                                                                          "simulator",
                                                                          "true range",
                                                                          "wind speed",
                                                                          "wind direction",
                                                                          "picture",
                                                                          "zero range",
                                                                          "elevation",
                                                                          "windage",
                                                                          "target x",
                                                                          "target y",
                                                                          "impact dx",
                                                                          "impact dy",
                                                                          "hit",
                                                                          "dial range",
                                                                          "dial dy",
                                                                          "estimate",
                                                                          "solution elevation",
                                                                          "solution windage",
                                                                          "correction elevation",
                                                                          "correction windage",
                                                                          "hostage hit",
                                                                          "wind call speed",
                                                                          "wind call clock",
                                                                          "wind call drift",
                                                                          "wind drift",
                                                                          "wind call clicks",
                                                                          "shooter"};

// The most windage clicks one call can be off: the scope's whole windage.
inline constexpr std::int64_t kMostCallClicks = 2 * training::kWindageLimit;

// Reads the cells of one row in order of need, keeping the first fault; a
// value asked for after a fault is a harmless default, and the row is refused.
// `Cells` is where the row's cells are: CellSpan, plain cells, or a statement
// of the database stepped onto the row, read in place.
template <typename Cells>
class RowReader {
public:
    RowReader(const Cells& cells, std::span<const std::string_view> names)
        : m_cells(cells), m_names(names) {
        if (cells.size() != names.size()) {
            m_fault = "the row has " + std::to_string(cells.size()) + " columns, not " +
                      std::to_string(names.size());
        }
    }

    bool ok() const { return m_fault.empty(); }
    const std::string& fault() const { return m_fault; }

    bool isNull(int column) const { return ok() && m_cells.kind(column) == CellKind::Null; }

    std::int64_t integer(int column, std::int64_t low, std::int64_t high) {
        if (!ok()) return 0;
        if (m_cells.kind(column) != CellKind::Integer) {
            refuse(column, "is not a whole number");
            return 0;
        }
        const std::int64_t value = m_cells.integer(column);
        if (value < low || value > high) {
            refuse(column, "is out of bounds (" + std::to_string(low) + " to " +
                               std::to_string(high) + ")");
            return 0;
        }
        return value;
    }

    std::optional<std::int64_t> nullableInteger(int column, std::int64_t low, std::int64_t high) {
        if (isNull(column)) return std::nullopt;
        const std::int64_t value = integer(column, low, high);
        return ok() ? std::optional(value) : std::nullopt;
    }

    std::int32_t int32(int column) {
        return static_cast<std::int32_t>(integer(column, kInt32Min, kInt32Max));
    }

    bool flag(int column) { return integer(column, 0, 1) == 1; }

    // A number from `low` to `high`, `high` itself left out when
    // `highIncluded` is false. SQLite gives a whole number in a REAL
    // column back as an INTEGER when a hand edit stored it so.
    double real(int column, double low, double high, bool highIncluded = true) {
        if (!ok()) return 0.0;
        double value = 0.0;
        const CellKind kind = m_cells.kind(column);
        if (kind == CellKind::Real) {
            value = m_cells.real(column);
        } else if (kind == CellKind::Integer) {
            value = static_cast<double>(m_cells.integer(column));
        } else {
            refuse(column, "is not a number");
            return 0.0;
        }
        // NaN fails both comparisons, so it is refused here too.
        if (!(value >= low && (highIncluded ? value <= high : value < high))) {
            refuse(column, "is out of bounds (" + number(low) +
                               (highIncluded ? " to " : " up to ") + number(high) + ")");
            return 0.0;
        }
        return value;
    }

    std::string text(int column) { return std::string(textView(column)); }

    // The text in place, valid until the next cell of the row is read.
    std::string_view textView(int column) {
        if (!ok()) return {};
        if (m_cells.kind(column) != CellKind::Text) {
            refuse(column, "is not text");
            return {};
        }
        return m_cells.text(column);
    }

    TargetPicture picture(int column) {
        const std::string_view name = textView(column);
        if (!ok()) return TargetPicture::SoldierStanding;
        const std::optional<TargetPicture> picture = courses::pictureFromName(name);
        if (!picture) {
            refuse(column, "is not a picture");
            return TargetPicture::SoldierStanding;
        }
        return *picture;
    }

    Time time(int column) {
        return Time(std::chrono::milliseconds(integer(column, bounds::kMinTime, bounds::kMaxTime)));
    }

    // A fault of the row that is no one cell's, or a cell's that its own
    // bounds do not catch.
    void refuseRow(std::string why) {
        if (ok()) m_fault = std::move(why);
    }
    void refuse(int column, const std::string& why) {
        if (!ok()) return;
        m_fault = "column " + std::to_string(column + 1) + " (" + std::string(m_names[column]) +
                  "): " + describe(m_cells.cell(column)) + " " + why;
    }

private:
    const Cells& m_cells;
    std::span<const std::string_view> m_names;
    std::string m_fault;
};

template <typename Cells, typename T>
Checked<T> finish(const RowReader<Cells>& row, T value) {
    if (!row.ok()) return {std::nullopt, row.fault()};
    return {std::move(value), {}};
}

// A shot's row checked (checkShotRow, history/rowcheck.h), from its cells
// wherever they are.
template <typename Cells>
Checked<ShotRecord> checkShotCells(const Cells& cells) {
    RowReader<Cells> row(cells, kShotNames);
    ShotRecord shot;
    training::FiredShot& fired = shot.fired;
    shot.id = row.integer(0, 1, kInt64Max);
    shot.time = row.time(1);
    shot.session = row.integer(2, 1, kInt64Max);
    shot.simulator = static_cast<std::int32_t>(row.integer(3, 1, bounds::kMaxSimulator));
    fired.range = row.real(4, bounds::kMinRange, bounds::kMaxRange);
    fired.settings.windSpeed = row.real(5, 0.0, bounds::kMaxWindSpeed);
    fired.settings.windDirection = row.real(6, 0.0, bounds::kWindDirectionEnd, false);
    shot.picture = row.picture(7);
    fired.settings.zeroRange = static_cast<std::int32_t>(row.integer(8, 100, 1000));
    if (fired.settings.zeroRange % 100 != 0) row.refuse(8, "is not a whole hundred metres");
    fired.settings.elevation = static_cast<std::int32_t>(
        row.integer(9, -training::kElevationLimit, training::kElevationLimit));
    fired.settings.windage = static_cast<std::int32_t>(
        row.integer(10, -training::kWindageLimit, training::kWindageLimit));
    fired.targetX = row.int32(11);
    fired.targetY = row.int32(12);
    shot.impact = {row.int32(13), row.int32(14)};
    fired.hit = row.flag(15);
    shot.dialFit.range = static_cast<std::int32_t>(row.integer(16, 100, 1000));
    shot.dialFit.dy = row.int32(17);
    if (const auto estimate = row.nullableInteger(18, bounds::kMinEstimate, bounds::kMaxEstimate)) {
        shot.estimate = static_cast<std::int32_t>(*estimate);
    }
    shot.solution.elevation = static_cast<std::int32_t>(
        row.integer(19, -training::kElevationLimit, training::kElevationLimit));
    shot.solution.windage = static_cast<std::int32_t>(
        row.integer(20, -training::kWindageLimit, training::kWindageLimit));
    shot.correction = {row.int32(21), row.int32(22)};
    if (row.ok() &&
        shot.correction.elevation != shot.solution.elevation - fired.settings.elevation) {
        row.refuse(21, "is not the solution's elevation less the elevation fired with");
    }
    if (row.ok() && shot.correction.windage != shot.solution.windage - fired.settings.windage) {
        row.refuse(22, "is not the solution's windage less the windage fired with");
    }
    fired.hostageHit = row.flag(23);
    if (row.ok() && fired.hostageHit && fired.hit) row.refuse(23, "but the shot counts as a hit");
    if (row.ok() && fired.hostageHit && shot.picture != TargetPicture::Hostage) {
        row.refuse(23, "but the picture has no hostage");
    }
    const bool called = !row.isNull(24);
    for (int column = 25; column <= 28; ++column) {
        if (row.ok() && row.isNull(column) == called) {
            row.refuseRow("a wind call has all of its five cells or none");
        }
    }
    if (row.ok() && called) {
        const training::WindCall call{
            static_cast<std::int32_t>(
                row.integer(24, training::kCalmestCall, training::kStrongestCall)),
            static_cast<std::int32_t>(row.integer(25, training::kFirstHour, training::kLastHour))};
        const std::int32_t calledDrift = row.int32(26);
        const std::int32_t windDrift = row.int32(27);
        const auto clicks = static_cast<std::int32_t>(row.integer(28, 0, kMostCallClicks));
        if (row.ok()) {
            // The score is the model's for the call and the shot's wind.
            const training::WindCallScore score =
                training::scoreWindCall(call, fired.settings, fired.range);
            if (calledDrift != score.calledDrift) {
                row.refuse(26, "is not the called wind's drift at the range");
            } else if (windDrift != score.windDrift) {
                row.refuse(27, "is not the wind's drift at the range");
            } else if (clicks != score.clicks) {
                row.refuse(28, "is not the clicks between the call's and the wind's");
            }
            shot.windCall = score;
        }
    }
    shot.shooter = row.integer(29, 1, kInt64Max);
    return finish(row, shot);
}

}  // namespace history::rows
