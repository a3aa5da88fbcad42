// Feeds arbitrary bytes to the driver's script parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/script.h"

// Parsing may succeed or throw a Fault, which must carry a reason and a positive line number.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        // Any other exception escapes and ends the run as a crash.
        rt::host::parseScript(text);
    } catch (const rt::host::Fault& fault) {
        if (fault.why.empty() || fault.line <= 0) std::abort();
    }
    return 0;
}
