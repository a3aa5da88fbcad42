// Feeds arbitrary bytes to the driver's script parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<rt::host::Command> commands;
    rt::host::ScriptError error;
    if (!rt::host::parseScript(text, commands, error) && error.why.empty()) std::abort();
    return 0;
}
