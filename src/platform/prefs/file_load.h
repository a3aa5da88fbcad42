// Reading the preference file at start-up, and setting a damaged one aside.
#pragma once

#include "platform/prefs/file_ops.h"
#include "platform/prefs/prefs.h"

#include <string>

namespace rt {

struct LoadedPrefs {
    // What could be read; empty for a missing file.
    PrefMap entries;
    // False when a damaged file could not be moved out of the way: saving would overwrite it.
    bool canSave = true;
    // The file was set aside, so what was kept must be written back before anything else.
    bool rewrite = false;
};

// A missing file is a fresh store (its directory is created). A file that is damaged, unreadable,
// larger than kMaxPrefsBytes or not a regular file is renamed to the first free
// "<path>.damaged-<n>" and logged; its good lines are kept. Never fails.
LoadedPrefs loadPrefsFile(FileOps& ops, const std::string& path);

} // namespace rt
