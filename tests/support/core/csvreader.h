#pragma once
// A small RFC 4180 reader for the tests of what the program writes as CSV:
// records end with CRLF, a quoted field may hold commas, CR, LF and doubled
// quotes. Anything else fails the calling test.

#include <string>
#include <vector>

namespace quelvartest {

std::vector<std::vector<std::string>> readCsv(const std::string& text);

}  // namespace quelvartest
