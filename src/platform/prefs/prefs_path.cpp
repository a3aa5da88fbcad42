#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

#include <cstdlib>

namespace rt {

std::string defaultPrefsPath() {
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/runtoss/prefs.txt";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/runtoss/prefs.txt";
    logWarning("preferences: neither XDG_DATA_HOME nor HOME is set; saving to prefs.txt here");
    return "prefs.txt";
}

} // namespace rt
