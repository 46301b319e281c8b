// Any text as a history server's URL, as QUELVAR_HISTORY or the settings
// could hold it (history/serverurl.h): it is refused with a reason, or read
// into parts that write out as a URL reading back the same parts, whose
// options for the driver hold no ';' (the driver's separator) and quote
// every value. Never a crash or a sanitizer's report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "history/serverurl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const history::ServerUrlReading reading = history::readServerUrl(text);
    if (!reading.url) {
        if (reading.refusal.empty()) std::abort();
        return 0;
    }
    if (!reading.refusal.empty() || !history::namesServer(text)) std::abort();
    if (history::connectOptions(*reading.url).find(';') != std::string::npos) std::abort();
    const history::ServerUrlReading again = history::readServerUrl(history::urlText(*reading.url));
    if (!again.url || !(*again.url == *reading.url)) std::abort();
    return 0;
}
