// The file back end of the preference store, with the knobs tests and tools need.
//
// Writes reach memory at once and a writer thread saves them: changes that arrive within `coalesce`
// of each other go to disk as one file (see file_commit.h for how it is replaced). A failed save is
// logged once, kept in memory and tried again on the next change, on flush, or after `retry`.
#pragma once

#include "platform/prefs/file_ops.h"
#include "platform/prefs/prefs.h"

#include <chrono>
#include <memory>
#include <string>

namespace rt {

struct FilePrefsOptions {
    // Longer than a frame, so a frame's writes share one save; short enough that a crash loses little.
    std::chrono::milliseconds coalesce{50};
    // How long a failed save waits before it is tried again unprompted.
    std::chrono::milliseconds retry{2000};
};

// `ops` must outlive the store.
std::unique_ptr<Prefs> makeFilePrefs(const std::string& path, FileOps& ops,
                                     const FilePrefsOptions& options = {});

} // namespace rt
