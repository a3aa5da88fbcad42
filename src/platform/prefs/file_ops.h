// The file system calls the file store makes, behind an interface so tests can fail them, cut a save
// short at any step, or forget what was never synced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class FileKind { Regular, Directory, Other };

// Every call that returns int returns 0 on success or an errno value.
struct FileOps {
    virtual ~FileOps() = default;

    // What `path` names, following symbolic links; ENOENT when nothing.
    virtual int kind(const std::string& path, FileKind& out) = 0;
    // `path` with symbolic links in its last part followed, so that replacing the result updates the
    // file a link points to rather than the link; `path` itself when it is no link.
    virtual int resolveLinks(const std::string& path, std::string& out) = 0;
    // The whole of a regular file; EFBIG when it holds more than `limit` bytes, ENOENT when missing.
    // Never opens anything else, so a pipe or a device cannot block it.
    virtual int read(const std::string& path, std::size_t limit, std::string& out) = 0;
    virtual bool exists(const std::string& path) = 0;
    // The names (without their folder) of the entries in `dir`.
    virtual int list(const std::string& dir, std::vector<std::string>& names) = 0;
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
    // A second name `to` for the file `from`; EEXIST when `to` is taken.
    virtual int link(const std::string& from, const std::string& to) = 0;

    // Waits for the advisory lock on the file `path` (created when missing), held until unlock.
    virtual int lock(const std::string& path, int& handle) = 0;
    virtual void unlock(int handle) = 0;
};

// The real file system. Shared and stateless, so usable from any thread.
FileOps& posixFileOps();

} // namespace rt
