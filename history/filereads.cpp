// The Progress figures read through SQLite's own handle (history/filereads.h).
#include "history/filereads.h"

#include <sqlite3.h>

#include <string_view>

#include "courses/course.h"
#include "history/columns.h"
#include "history/rowcheck.h"
#include "history/rowreader.h"

namespace history::filereads {

namespace {

using rows::CellKind;

// The cells of the row a statement is stepped onto, read where SQLite holds
// them. Each cell is asked for in the type it has, so SQLite converts none.
class StatementCells {
public:
    explicit StatementCells(sqlite3_stmt* statement)
        : m_statement(statement), m_columns(sqlite3_column_count(statement)) {}

    std::size_t size() const { return static_cast<std::size_t>(m_columns); }

    // Has to be asked before the cell is read in another type, since SQLite leaves the type
    // undefined after a conversion.
    CellKind kind(int column) const {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER: return CellKind::Integer;
        case SQLITE_FLOAT: return CellKind::Real;
        case SQLITE_TEXT: return CellKind::Text;
        case SQLITE_BLOB: return CellKind::Blob;
        default: return CellKind::Null;
        }
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const { return sqlite3_column_double(m_statement, column); }
    // The view points into SQLite's own memory and ends with the next step or the finalising of
    // the statement; what must last longer has to be copied, as cell() does.
    std::string_view text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        // Asked after the text, the order SQLite advises, so that the length is that of the UTF-8
        // bytes just fetched.
        const int length = sqlite3_column_bytes(m_statement, column);
        return bytes == nullptr ? std::string_view()
                                : std::string_view(bytes, static_cast<std::size_t>(length));
    }
    // The cell as a plain value, for the words of a fault.
    Cell cell(int column) const {
        switch (kind(column)) {
        case CellKind::Integer: return integer(column);
        case CellKind::Real: return real(column);
        case CellKind::Text: return std::string(text(column));
        case CellKind::Blob: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
            const int length = sqlite3_column_bytes(m_statement, column);
            // SQLite gives a null pointer for a blob of length zero, which becomes an empty Blob
            // here and not a null cell.
            return Blob{bytes == nullptr ? std::string()
                                         : std::string(bytes, static_cast<std::size_t>(length))};
        }
        case CellKind::Null: break;
        }
        return std::monostate{};
    }

private:
    sqlite3_stmt* m_statement;
    int m_columns;
};

// The WHERE clause of `query`; its values are bound by bindQuery, in the
// same order, and never written into the SQL.
std::string whereOf(const ShotQuery& query) {
    // With `from` and `shooter` set this gives " WHERE time >= ? AND shooter = ?"; with nothing
    // set it stays empty and every shot matches.
    std::string conditions;
    const auto add = [&conditions](std::string_view condition) {
        conditions += conditions.empty() ? " WHERE " : " AND ";
        conditions += condition;
    };
    if (query.from) add("time >= ?");
    // The end is left out, so two periods that meet at one moment don't both count a shot fired
    // then.
    if (query.to) add("time < ?");
    if (query.picture) add("picture = ?");
    if (query.shooter) add("shooter = ?");
    return conditions;
}

int bindQuery(sqlite3_stmt* statement, const ShotQuery& query) {
    // SQLite numbers parameters from 1, hence the step before each use. Only values that are set
    // take a place, so the tests here must follow those in whereOf one for one.
    int place = 0;
    int result = SQLITE_OK;
    const auto bindTime = [&](Time time) {
        // After a failure nothing more is bound, so the first error code is the one returned.
        if (result == SQLITE_OK) {
            result = sqlite3_bind_int64(statement, ++place, time.time_since_epoch().count());
        }
    };
    if (query.from) bindTime(*query.from);
    if (query.to) bindTime(*query.to);
    if (query.picture && result == SQLITE_OK) {
        const std::string_view name = courses::pictureName(*query.picture);
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the name need not outlive this call.
        result = sqlite3_bind_text(statement, ++place, name.data(), static_cast<int>(name.size()),
                                   SQLITE_TRANSIENT);
    }
    if (query.shooter && result == SQLITE_OK) {
        result = sqlite3_bind_int64(statement, ++place, *query.shooter);
    }
    return result;
}

// One statement of `sql` with `query`'s values bound, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql, const ShotQuery& query, std::string& error)
        : m_db(db) {
        // If preparing fails, the binding is not tried. Either failure leaves get() null, which
        // callers check before stepping; `error` is written only then.
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &m_statement,
                               nullptr) != SQLITE_OK ||
            bindQuery(m_statement, query) != SQLITE_OK) {
            // Copied before the finalising below, which may change the connection's last message.
            error = sqlite3_errmsg(db);
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    // Finalising a null statement does nothing, so a failed one needs no special case.
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    std::string error() const { return sqlite3_errmsg(m_db); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

}  // namespace

std::string shotSelect(const ShotQuery& query) {
    // The columns come in the order of kShots, by which the cells are checked. The id settles
    // shots of the same time, so the order is the same at each read.
    return std::string("SELECT ") + columns::kShots + " FROM shots" + whereOf(query) +
           " ORDER BY time, id";
}

std::string countSelect(const ShotQuery& query) {
    return "SELECT count(*) FROM shots" + whereOf(query);
}

std::optional<std::int64_t> countShots(sqlite3* db, const ShotQuery& query, std::string& error) {
    const Statement count(db, countSelect(query), query, error);
    if (count.get() == nullptr) return std::nullopt;
    // A count gives one row even for an empty table, so anything else is an error and not a count
    // of 0.
    if (sqlite3_step(count.get()) != SQLITE_ROW) {
        error = count.error();
        return std::nullopt;
    }
    return sqlite3_column_int64(count.get(), 0);
}

// Returns false only on an SQLite error; `tally` and `skipped` then keep what was added before it.
bool tallyShots(sqlite3* db, const ShotQuery& query, ProgressTally& tally, std::int32_t& skipped,
                std::string& error, std::int64_t rowsPerTick,
                const std::function<bool(std::int64_t)>& tick) {
    const Statement select(db, shotSelect(query), query, error);
    if (select.get() == nullptr) return false;
    const StatementCells cells(select.get());
    std::int64_t rows = 0;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(select.get())) == SQLITE_ROW) {
        const Checked<ShotRecord> shot = rows::checkShotCells(cells);
        if (shot) {
            tally.add(*shot.value);
        } else {
            // A row that fails its check is counted and passed over, so one bad row doesn't end
            // the read.
            ++skipped;
        }
        ++rows;
        // Skipped rows count towards the tick too: with 1000 rows per tick it is called at 1000,
        // 2000 and so on. If it returns false the read stops and still returns true, with the
        // tally holding the rows so far.
        if (tick && rowsPerTick > 0 && rows % rowsPerTick == 0 && !tick(rows)) return true;
    }
    // The loop also ends on an error, such as a busy or damaged file; only SQLITE_DONE means that
    // all rows were read.
    if (stepped != SQLITE_DONE) {
        error = select.error();
        return false;
    }
    return true;
}

}  // namespace history::filereads
