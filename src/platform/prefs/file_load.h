// Reading the preference file at start-up, and repairing a damaged one.
#pragma once

#include "platform/prefs/file_ops.h"
#include "platform/prefs/prefs.h"

#include <string>

namespace rt {

struct LoadedPrefs {
    // What could be read; empty for a missing file.
    PrefMap entries;
    // The file to save to: the asked path with symbolic links followed.
    std::string path;
    // False when saving would overwrite or destroy something that must be kept, or cannot work: a
    // file that could not be read, one that is not a normal file, a damaged one that could not be
    // kept aside. The game then plays on from memory.
    bool canSave = true;
    // A damaged file was kept aside but its repaired copy could not be written yet: what was kept
    // must be saved before anything else.
    bool rewrite = false;
};

// A missing file is a fresh store (its directory is created). A file that was read but is damaged
// or larger than kMaxPrefsBytes is repaired in this order: the repaired copy is written to a
// temporary file and synced, the damaged bytes are kept as the first free "<path>.damaged-<n>" (a
// hard link, else a copy), the repaired copy is renamed over the file and read back. A stop at any
// step leaves the damaged file or its repaired copy at `path`, so its good lines are never lost. A
// file that cannot be read (permissions, a failing disk, a path that names no file) or is not a
// normal file (a folder, a pipe, a device, a socket) is left alone. Everything is logged; never fails.
LoadedPrefs loadPrefsFile(FileOps& ops, const std::string& path);

} // namespace rt
