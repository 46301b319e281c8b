/*
 * Reads and fills the shots table with plain SQLite calls, each function on a connection it opens
 * and closes itself, so the two share nothing but the file. Filling first lets History create that
 * file, then inserts whole rows in one transaction. Reading steps through the statement filereads
 * supplies and passes what it fetches to DoNotOptimize, which stops the compiler from dropping the
 * work.
 */
#include "bench/history/bareselect.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QFile>

#include <string>
#include <variant>
#include <vector>

#include "bench/history/recordedshots.h"
#include "history/filereads.h"
#include "history/history.h"
#include "history/rowcheck.h"

namespace quelvarbench {

namespace {

// The distinct shots the filled history repeats, each at a time of its own.
constexpr int kPattern = 10007;

}  // namespace

std::int64_t bareSelect(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle to release, and closing a null one does nothing.
        sqlite3_close(db);
        return -1;
    }
    const std::string sql = history::filereads::shotSelect({});
    sqlite3_stmt* statement = nullptr;
    std::int64_t rows = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        // From here an empty table counts 0 rows, while a statement that cannot be prepared leaves
        // -1.
        rows = 0;
        const int columns = sqlite3_column_count(statement);
        int stepped = SQLITE_ROW;
        while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column) {
                // Asking for the stored type first means no accessor has to convert a value; a
                // NULL has nothing to fetch.
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(statement, column));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
                    break;
                default: break;
                }
            }
            ++rows;
        }
        // The loop also ends on an error or a busy database, so only SQLITE_DONE proves the count
        // whole.
        if (stepped != SQLITE_DONE) rows = -1;
    }
    // The statement goes first, since sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

bool fillShots(const QString& path, int count) {
    {
        const auto made = history::History::open(path);
        if (!made->isReady()) return false;
    }
    std::vector<std::vector<history::Cell>> pattern;
    pattern.reserve(kPattern);
    for (int n = 1; n <= kPattern; ++n) pattern.push_back(history::shotCells(benchShot(n)));
    sqlite3* db = nullptr;
    bool written = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                                   nullptr) == SQLITE_OK &&
                   sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    std::string sql = "INSERT INTO shots VALUES (";
    for (int column = 0; column < history::kShotColumns; ++column) sql += column ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* insert = nullptr;
    written = written && sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) == SQLITE_OK;
    for (int n = 1; written && n <= count; ++n) {
        // Shot 10008 takes index 10007 % 10007 = 0, the cells of shot 1 again; the copy then gets
        // its own id and time, leaving the pattern as it was.
        std::vector<history::Cell> cells = pattern[static_cast<std::size_t>(n - 1) % kPattern];
        cells[0] = std::int64_t{n};                            // id
        cells[1] = std::int64_t{1700000000000 + 60000LL * n};  // time
        cells[2] = std::int64_t{1};                            // session
        for (int column = 0; column < history::kShotColumns; ++column) {
            const history::Cell& cell = cells[static_cast<std::size_t>(column)];
            if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
                // Parameters are numbered from 1, cells from 0.
                sqlite3_bind_int64(insert, column + 1, *whole);
            } else if (const auto* number = std::get_if<double>(&cell)) {
                sqlite3_bind_double(insert, column + 1, *number);
            } else if (const auto* text = std::get_if<std::string>(&cell)) {
                sqlite3_bind_text(insert, column + 1, text->data(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(insert, column + 1);
            }
        }
        // A statement must be reset before its parameters can be bound again for the next row.
        written = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    written = written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // After a failed insert the COMMIT is skipped, and closing rolls back the rows already
    // inserted.
    sqlite3_close(db);
    return written;
}

}  // namespace quelvarbench
