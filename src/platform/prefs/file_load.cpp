#include "platform/prefs/file_load.h"

#include "platform/core/log.h"
#include "platform/prefs/file_commit.h"
#include "platform/prefs/prefs_text.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace rt {
namespace {

// Enough for years of crashes; past it something is wrong and the file is better left alone.
constexpr int kMaxDamagedCopies = 1000;

std::optional<std::string> freeDamagedName(FileOps& ops, const std::string& path) {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        std::string name = damagedName(path, n);
        if (!ops.exists(name)) return name;
    }
    return std::nullopt;
}

LoadedPrefs setAside(FileOps& ops, const std::string& path, const std::string& why, PrefMap kept) {
    const std::optional<std::string> aside = freeDamagedName(ops, path);
    const int error = aside ? ops.rename(path, *aside) : EEXIST;
    if (error != 0) {
        logError("preferences: " + path + " is damaged (" + why + ") and could not be moved aside (" +
                 std::strerror(error) + "); it is left as it is and progress will not be saved");
        return {std::move(kept), false, false};
    }
    ops.syncDirectory(parentDirectory(path));
    logWarning("preferences: " + path + " was damaged (" + why + "); kept it as " + *aside +
               " and started from " + std::to_string(kept.size()) + " values that could be read");
    return {std::move(kept), true, true};
}

} // namespace

LoadedPrefs loadPrefsFile(FileOps& ops, const std::string& path) {
    std::string text;
    const int error = ops.read(path, kMaxPrefsBytes, text);
    if (error == ENOENT) {
        if (const int made = ops.makeDirectories(parentDirectory(path)))
            logError("preferences: cannot create the folder for " + path + ": " + std::strerror(made));
        return {};
    }
    if (error == EFBIG)
        return setAside(ops, path, "larger than " + std::to_string(kMaxPrefsBytes) + " bytes", {});
    if (error != 0) return setAside(ops, path, std::string("unreadable: ") + std::strerror(error), {});

    ParsedPrefs parsed = parsePrefsText(text);
    if (parsed.badLines == 0) return {std::move(parsed.entries), true, false};
    return setAside(ops, path, describeDamage(parsed), std::move(parsed.entries));
}

} // namespace rt
