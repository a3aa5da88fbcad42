// Replacing a file so that a crash or power cut at any moment leaves either the old or the new one.
#pragma once

#include "platform/prefs/file_ops.h"

#include <string>
#include <string_view>

namespace rt {

struct CommitResult {
    int error = 0;         // 0 on success, else an errno value
    const char* step = ""; // the step that failed, for the log: "create", "write", "sync", ...
};

// Writes `bytes` to "<path>.tmp" in the same directory, syncs it, renames it over `path` and syncs the
// directory. On failure the temporary file is removed and `path` is left as it was.
CommitResult commitFile(FileOps& ops, const std::string& path, std::string_view bytes);

// The directory holding `path`: "." for a bare file name.
std::string parentDirectory(const std::string& path);

} // namespace rt
