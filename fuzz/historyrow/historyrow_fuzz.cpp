// Any bytes as a row of the training history, as SQLite would hand it back
// after a hand edit or another tool: the row reader (history/rowcheck.h)
// either refuses it with a reason, or takes a record that the program would
// write (no fault as a record) and that writes back as the same cells (a
// whole number in a REAL column aside, which SQLite gives back as an
// INTEGER). Never a crash, a sanitizer's report or a half-taken row.
//
// The input: one byte choosing the table (shot, course run, problem of a
// run), then cells, each a tag byte and its value: 0 NULL, 1 INTEGER (8
// bytes, little-endian), 2 REAL (8 bytes, the double's bits), 3 TEXT and 4
// BLOB (a length byte, then that many bytes). Input that ends in a cell
// gives it as far as it goes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "history/rowcheck.h"

namespace {

using history::Blob;
using history::Cell;

constexpr std::size_t kMostCells = 40;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_at >= m_size; }
    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }
    std::uint64_t word() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && !atEnd(); shift += 8) {
            value |= static_cast<std::uint64_t>(byte()) << shift;
        }
        return value;
    }
    std::string bytes() {
        const std::size_t length = byte();
        std::string text;
        while (text.size() < length && !atEnd()) text.push_back(static_cast<char>(byte()));
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

Cell readCell(Reader& reader) {
    switch (reader.byte() % 5) {
    case 0: return std::monostate{};
    case 1: return static_cast<std::int64_t>(reader.word());
    case 2: return std::bit_cast<double>(reader.word());
    case 3: return reader.bytes();
    default: return Blob{reader.bytes()};
    }
}

// The cells as a row read back from what the program writes: SQLite keeps a
// whole REAL as an INTEGER, and gives it so.
std::vector<Cell> asRead(std::vector<Cell> cells, std::initializer_list<std::size_t> realColumns) {
    for (const std::size_t column : realColumns) {
        if (column < cells.size()) {
            if (const auto* whole = std::get_if<std::int64_t>(&cells[column])) {
                cells[column] = static_cast<double>(*whole);
            }
        }
    }
    return cells;
}

void check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader reader(data, size);
    const int table = reader.byte() % 3;
    std::vector<Cell> cells;
    while (!reader.atEnd() && cells.size() < kMostCells) cells.push_back(readCell(reader));

    switch (table) {
    case 0: {
        const history::Checked<history::ShotRecord> shot = history::checkShotRow(cells);
        if (!shot) {
            check(!shot.fault.empty());
            break;
        }
        check(shot.fault.empty());
        check(!history::shotRecordFault(*shot.value));
        // True range, wind speed and wind direction are the REAL columns.
        check(history::shotCells(*shot.value) == asRead(cells, {4, 5, 6}));
        check(history::checkShotRow(history::shotCells(*shot.value)).value == shot.value);
        break;
    }
    case 1: {
        const history::Checked<history::CourseRunRecord> run = history::checkRunRow(cells);
        if (!run) {
            check(!run.fault.empty());
            break;
        }
        check(!history::runRecordFault(*run.value));
        check(history::runCells(*run.value) == cells);
        break;
    }
    default: {
        const history::Checked<history::ProblemRow> row = history::checkProblemRow(cells);
        if (!row) {
            check(!row.fault.empty());
            break;
        }
        check(history::problemCells(row.value->run, row.value->problem) == cells);
        break;
    }
    }
    return 0;
}
