#pragma once
// zlib streams (RFC 1950) of deflate data (RFC 1951), written by hand so the
// same bytes in always give the same bytes out.

#include <cstdint>
#include <vector>

namespace pictures {

// One block with the fixed Huffman codes: greedy LZ77 matching over a 32 KiB
// window, each hash chain searched to a fixed depth.
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& raw);

// Stored (uncompressed) blocks: quick, for pictures that are only looked at.
std::vector<std::uint8_t> zlibStore(const std::vector<std::uint8_t>& raw);

}  // namespace pictures
