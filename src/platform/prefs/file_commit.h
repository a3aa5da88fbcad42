// Replacing a file so that a crash or power cut at any moment leaves either the old or the new one,
// and so that two games saving to one file never meet in the middle.
#pragma once

#include "platform/core/function.h"
#include "platform/prefs/file_ops.h"

#include <string>
#include <string_view>

namespace rt {

struct CommitResult {
    int error = 0;         // 0 on success, else an errno value
    const char* step = ""; // the step that failed, for the log: "create", "write", "sync", ...
};

// Writes `bytes` to a temporary file of this writer's own in the same directory, syncs it, runs
// `beforeRename` (when given) and, if that succeeds, renames the temporary file over `path` and syncs
// the directory. On failure the temporary file is removed and `path` is left as it was.
CommitResult commitFile(FileOps& ops, const std::string& path, std::string_view bytes,
                        const rt::Function<CommitResult()>& beforeRename = {});

// "<path>.tmp-<pid>-<n>", a name no other writer, in this process or another, uses at the same time.
std::string temporaryName(const std::string& path);

// Removes the temporary files of writers that stopped half way (of `path` and of the copies of it
// kept aside as damaged). Only while holding the lock on
// `path`: then no writer is between writing one and renaming it.
void removeLeftoverTemporaries(FileOps& ops, const std::string& path);

// The advisory lock every writer of `path` holds from reading the file to renaming the new one over
// it, on "<path>.lock". A lock that cannot be had (a read-only folder, a file system without locks)
// is gone without: the save itself then says what is wrong, or works alone.
class FileLock {
public:
    FileLock(FileOps& ops, const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    FileOps& ops_;
    int handle_ = -1;
};

// The directory holding `path`: "." for a bare file name.
std::string parentDirectory(const std::string& path);

} // namespace rt
