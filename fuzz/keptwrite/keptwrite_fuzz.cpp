// Any bytes as a write kept in the station's spool (history/writeitem.h),
// as a hand edit or a damaged disk could leave it: they are no write, or a
// write whose kept form is those very bytes; and the check a kept write
// passes before it is sent (history/writing.h) takes it or says why.
// Never a crash or a sanitizer's report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "history/writeitem.h"
#include "history/writing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<history::WriteItem> item = history::decodeWrite(bytes);
    if (!item) return 0;
    if (history::encodeWrite(*item) != bytes) std::abort();
    (void)history::sql::writeFault(*item);
    return 0;
}
