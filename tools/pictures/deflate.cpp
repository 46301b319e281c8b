/*
 * Turns bytes into a zlib stream either as one fixed-Huffman block, with repeats found through
 * hash chains, or as a run of stored blocks. When compressing, each step sends a match or a
 * literal through one bit writer and enters the positions it passes into the chains, so that later
 * steps can refer back to them. The writer must be flushed before the checksum is added, because
 * the checksum's bytes go straight to the output. Both forms end with the checksum of the
 * uncompressed input.
 */
#include "tools/pictures/deflate.h"

#include <algorithm>
#include <array>

namespace pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Deflate has no codes for lengths outside 3..258 or distances above 32768.
constexpr int kMinMatch = 3, kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;
// Bounds the time spent on repetitive input. Changing it can change the bytes produced.
constexpr int kChainDepth = 96;
// Has to match hashAt, whose shift by 17 leaves 15 bits of a 32-bit product.
constexpr std::size_t kHashSize = 1 << 15;

// Entry i belongs to symbol 257 + i; the extra bits carry what the length exceeds the base by.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits go out least significant first; Huffman codes are sent from their
// most significant bit, so they are reversed on the way in.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : m_out(out) {}

    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) put((value >> i) & 1);
    }
    void code(std::uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) put((value >> i) & 1);
    }
    // Fills a partial byte with zero bits and does nothing on a byte boundary.
    void flush() {
        if (m_used > 0) m_out.push_back(m_byte);
        m_byte = 0;
        m_used = 0;
    }

private:
    void put(std::uint32_t bit) {
        m_byte = static_cast<std::uint8_t>(m_byte | (bit << m_used));
        if (++m_used == 8) flush();
    }

    // The vector must outlive the writer, and bytes added to it directly would land ahead of any
    // bits still pending here.
    Bytes& m_out;
    std::uint8_t m_byte = 0;
    int m_used = 0;
};

// The fixed literal/length code of symbol 0..287.
void literalLength(BitWriter& writer, int symbol) {
    if (symbol < 144) {
        writer.code(static_cast<std::uint32_t>(0x30 + symbol), 8);
    } else if (symbol < 256) {
        // Literal 200 goes out as 0x190 + 56 = 0x1C8.
        writer.code(static_cast<std::uint32_t>(0x190 + symbol - 144), 9);
    } else if (symbol < 280) {
        writer.code(static_cast<std::uint32_t>(symbol - 256), 7);
    } else {
        writer.code(static_cast<std::uint32_t>(0xC0 + symbol - 280), 8);
    }
}

void match(BitWriter& writer, int length, int distance) {
    // The search runs down to the largest base not above the length. Length 20 stops at base 19 (l
    // = 12), giving symbol 269 and the value 1 in two extra bits.
    int l = 28;
    while (kLengthBase[static_cast<std::size_t>(l)] > length) --l;
    literalLength(writer, 257 + l);
    writer.bits(static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(l)]),
                kLengthExtra[static_cast<std::size_t>(l)]);
    // Distance 100 stops at base 97 (d = 13) and leaves 3 for the five extra bits.
    int d = 29;
    while (kDistanceBase[static_cast<std::size_t>(d)] > distance) --d;
    writer.code(static_cast<std::uint32_t>(d), 5);
    writer.bits(static_cast<std::uint32_t>(distance - kDistanceBase[static_cast<std::size_t>(d)]),
                kDistanceExtra[static_cast<std::size_t>(d)]);
}

// Reads three bytes, so the caller checks that they exist. Different triples may share a hash; the
// byte comparison in the search tells them apart.
std::size_t hashAt(const Bytes& raw, std::size_t at) {
    const std::uint32_t key = static_cast<std::uint32_t>(raw[at]) << 16 |
                              static_cast<std::uint32_t>(raw[at + 1]) << 8 | raw[at + 2];
    return (key * 2654435761u) >> 17;
}

void put32BigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

void putAdler32(Bytes& out, const Bytes& raw) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        // Reducing at each step keeps both sums within 16 bits, ready to be packed together.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32BigEndian(out, (b << 16) | a);
}

}  // namespace

Bytes zlibCompress(const Bytes& raw) {
    // The header names deflate with a 32 KiB window; as the format requires, 0x7801 = 30721 is a
    // multiple of 31.
    Bytes out{0x78, 0x01};
    BitWriter writer(out);
    writer.bits(1, 1);  // the last block
    writer.bits(1, 2);  // fixed Huffman codes

    // head: the latest position of each hash; previous: the one before it
    // with the same hash, for every position (-1: none).
    std::vector<std::int64_t> head(kHashSize, -1), previous(raw.size(), -1);
    const auto insert = [&](std::size_t at) {
        // The last two positions have no full triple to hash.
        if (at + kMinMatch > raw.size()) return;
        const std::size_t h = hashAt(raw, at);
        previous[at] = head[h];
        head[h] = static_cast<std::int64_t>(at);
    };

    std::size_t at = 0;
    while (at < raw.size()) {
        int bestLength = 0;
        std::size_t bestDistance = 0;
        if (at + kMinMatch <= raw.size()) {
            const int longest = static_cast<int>(std::min<std::size_t>(kMaxMatch, raw.size() - at));
            // The current position is not in the chains yet, so a candidate lies at least one byte
            // back.
            std::int64_t candidate = head[hashAt(raw, at)];
            for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
                const auto from = static_cast<std::size_t>(candidate);
                // Chains run from newest to oldest, so the remaining candidates are farther still.
                if (at - from > kWindow) break;
                int length = 0;
                // The source may run into the bytes being matched: at distance 1, a run of one
                // value matches itself.
                while (length < longest && raw[from + static_cast<std::size_t>(length)] ==
                                               raw[at + static_cast<std::size_t>(length)]) {
                    ++length;
                }
                // On a tie the nearer candidate stays, which never needs more extra bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = at - from;
                    if (length == longest) break;
                }
                candidate = previous[from];
            }
        }
        if (bestLength >= kMinMatch) {
            match(writer, bestLength, static_cast<int>(bestDistance));
            // Positions inside the match are entered too, so later matches can start in its
            // middle.
            for (int i = 0; i < bestLength; ++i) insert(at + static_cast<std::size_t>(i));
            at += static_cast<std::size_t>(bestLength);
        } else {
            literalLength(writer, raw[at]);
            insert(at);
            ++at;
        }
    }
    literalLength(writer, 256);  // end of block
    writer.flush();
    putAdler32(out, raw);
    return out;
}

Bytes zlibStore(const Bytes& raw) {
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    // Running the body once even for empty input gives the stream its required final block, of
    // length 0.
    do {
        // A stored block's length field has 16 bits: 70000 bytes become blocks of 65535 and 4465.
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        for (const std::size_t value : {length, ~length & 0xFFFF}) {
            out.push_back(static_cast<std::uint8_t>(value & 0xFF));
            out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
        }
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    putAdler32(out, raw);
    return out;
}

}  // namespace pictures
