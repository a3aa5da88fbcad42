// Feeds arbitrary bytes to the preference text reader, and checks that whatever it could read writes
// out and reads back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/prefs/prefs_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rt::ParsedPrefs parsed = rt::parsePrefsText(text);
    if ((parsed.badLines == 0) != (parsed.firstBadLine == 0)) std::abort();
    rt::describeDamage(parsed);

    const rt::ParsedPrefs again = rt::parsePrefsText(rt::formatPrefsText(parsed.entries));
    if (again.badLines != 0 || again.entries != parsed.entries) std::abort();
    return 0;
}
