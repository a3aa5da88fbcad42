// The file system calls the file store makes, behind an interface so tests can fail them, cut a save
// short at any step, or forget what was never synced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Every call that returns int returns 0 on success or an errno value.
struct FileOps {
    virtual ~FileOps() = default;

    // The whole of a regular file; EFBIG when it holds more than `limit` bytes, ENOENT when missing.
    virtual int read(const std::string& path, std::size_t limit, std::string& out) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Creates `dir` and its missing parents; an existing directory is success.
    virtual int makeDirectories(const std::string& dir) = 0;

    // Creates or empties `path` and opens it for writing; `fd` receives the handle.
    virtual int create(const std::string& path, int& fd) = 0;
    // Writes all of `bytes`.
    virtual int write(int fd, std::string_view bytes) = 0;
    // Returns once the file's data is on the storage device.
    virtual int sync(int fd) = 0;
    virtual int close(int fd) = 0;
    // Replaces `to` with `from` in one step.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Returns once the directory's entries (a rename, a new file) are on the storage device.
    virtual int syncDirectory(const std::string& dir) = 0;
    virtual int remove(const std::string& path) = 0;
};

// The real file system. Shared and stateless, so usable from any thread.
FileOps& posixFileOps();

} // namespace rt
