// A history write in its kept form (history/writeitem.h): "QVW1", the kind,
// the count of cells, then each cell's name (a byte of length, the name),
// its type (0 NULL, 1 integer, 2 real, 3 text, 4 blob) and its value (8
// bytes little-endian for a number, 4 bytes of length and the bytes for
// text and blobs).
#include "history/writeitem.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace history {

namespace {

// Turns a history write into a self-describing string of bytes and back. encodeWrite() appends the
// parts in a fixed order, and decodeWrite() takes them off in the same order through a Reader,
// which keeps the position and refuses to step past the end. A change to the layout on one side
// must be made on the other, and bytes already kept in the old layout would no longer read back.
// Decoding is all or nothing: the first part that does not fit ends it with no write.
constexpr std::string_view kMagic = "QVW1";
// No write has more cells than this, nor a text longer.
constexpr std::size_t kMostCells = 255;
// 1048576 bytes. The limit is applied on reading, to texts and blobs alike.
constexpr std::uint32_t kLongestText = 1 << 20;

// Shifting fixes the byte order whatever the machine's own is: 258 (0x0102) is written as 02 01
// and six zero bytes.
void put64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Walks a view without copying it, so the bytes must outlive the reader and the views it hands
// out.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool take(std::size_t count, std::string_view& out) {
        // m_at never passes the size, so this subtraction cannot wrap, whereas m_at + count could
        // for a huge count. A refused take leaves the position where it was.
        if (m_bytes.size() - m_at < count) return false;
        out = m_bytes.substr(m_at, count);
        m_at += count;
        return true;
    }
    bool byte(std::uint8_t& out) {
        std::string_view one;
        if (!take(1, one)) return false;
        out = static_cast<std::uint8_t>(one[0]);
        return true;
    }
    template <typename T>
    bool little(T& out) {
        std::string_view raw;
        if (!take(sizeof(T), raw)) return false;
        std::make_unsigned_t<T> value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // The step through unsigned char matters: where char is signed, a byte such as 0xFF
            // would widen to all ones and overwrite the higher bytes.
            value |= static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(raw[i]))
                     << (8 * i);
        }
        out = static_cast<T>(value);
        return true;
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

}  // namespace

// Null means the write lacks the column, which differs from a cell that holds NULL. The pointer
// goes into `cells` and is good only until that vector changes.
const Cell* WriteItem::find(std::string_view column) const {
    for (const auto& [name, value] : cells) {
        if (name == column) return &value;
    }
    return nullptr;
}

std::string_view kindWord(WriteKind kind) {
    switch (kind) {
    case WriteKind::Session: return "session";
    case WriteKind::Shot: return "shot";
    case WriteKind::RunStart: return "run";
    case WriteKind::Problem: return "problem";
    case WriteKind::RunEnd: return "end";
    case WriteKind::Shooter: return "shooter";
    }
    return "unknown";
}

// No size is checked here; the caller must keep to 255 cells, names of 1 to 255 bytes and texts up
// to kLongestText. A shot with the single cell id = 5 takes 18 bytes: 4 of magic, kind 2, count 1,
// name length 2, "id", type 1 and 8 of number.
std::string encodeWrite(const WriteItem& item) {
    std::string out(kMagic);
    out += static_cast<char>(item.kind);
    out += static_cast<char>(item.cells.size());
    for (const auto& [name, value] : item.cells) {
        out += static_cast<char>(name.size());
        out += name;
        struct Put {
            std::string& out;
            void operator()(std::monostate) const { out += '\0'; }
            void operator()(std::int64_t number) const {
                out += '\1';
                put64(out, static_cast<std::uint64_t>(number));
            }
            void operator()(double number) const {
                out += '\2';
                // The bits are copied, not the printed number, so a real comes back exactly as it
                // was.
                put64(out, std::bit_cast<std::uint64_t>(number));
            }
            void operator()(const std::string& text) const {
                out += '\3';
                put32(out, static_cast<std::uint32_t>(text.size()));
                out += text;
            }
            void operator()(const Blob& blob) const {
                out += '\4';
                put32(out, static_cast<std::uint32_t>(blob.bytes.size()));
                out += blob.bytes;
            }
        };
        std::visit(Put{out}, value);
    }
    return out;
}

std::optional<WriteItem> decodeWrite(std::string_view bytes) {
    Reader reader(bytes);
    std::string_view magic;
    if (!reader.take(kMagic.size(), magic) || magic != kMagic) return std::nullopt;
    std::uint8_t kind = 0;
    std::uint8_t count = 0;
    // Checked before the cast to WriteKind, so only 1 to 6 become a kind. The test leans on
    // Session staying the first enumerator and Shooter the last.
    if (!reader.byte(kind) || kind < static_cast<std::uint8_t>(WriteKind::Session) ||
        kind > static_cast<std::uint8_t>(WriteKind::Shooter) || !reader.byte(count)) {
        return std::nullopt;
    }
    WriteItem item;
    item.kind = static_cast<WriteKind>(kind);
    // The count is a single byte and so cannot exceed 255; while this holds, no check at run time
    // is needed.
    static_assert(kMostCells >= 255);
    for (int n = 0; n < count; ++n) {
        std::uint8_t length = 0;
        std::string_view name;
        std::uint8_t type = 0;
        if (!reader.byte(length) || length == 0 || !reader.take(length, name) ||
            !reader.byte(type)) {
            return std::nullopt;
        }
        Cell value;
        switch (type) {
        // NULL has no value bytes, and `value` already starts out as NULL.
        case 0: break;
        case 1: {
            std::int64_t number = 0;
            if (!reader.little(number)) return std::nullopt;
            value = number;
            break;
        }
        case 2: {
            std::uint64_t raw = 0;
            if (!reader.little(raw)) return std::nullopt;
            value = std::bit_cast<double>(raw);
            break;
        }
        case 3:
        case 4: {
            std::uint32_t size = 0;
            std::string_view text;
            if (!reader.little(size) || size > kLongestText || !reader.take(size, text)) {
                return std::nullopt;
            }
            if (type == 3) {
                value = std::string(text);
            } else {
                value = Blob{std::string(text)};
            }
            break;
        }
        default: return std::nullopt;
        }
        // find() returns the first match only, so a second cell of the same name would go unseen
        // by checks made by name.
        if (item.find(name) != nullptr) return std::nullopt;  // a column named twice
        item.cells.emplace_back(std::string(name), std::move(value));
    }
    if (!reader.atEnd()) return std::nullopt;
    return item;
}

}  // namespace history
