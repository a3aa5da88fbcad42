/*
 * Carries out the FileOps calls with POSIX system calls, handing back errno as the return value
 * when one fails. Reading checks the file's kind by path before opening and again on the open
 * descriptor, because the path may be replaced in between. A lock is simply an open descriptor,
 * which the caller keeps as its handle and gives back to unlock. Descriptors are opened with
 * O_CLOEXEC so that a program started by the game does not inherit them, or a lock along with
 * them.
 */
#include "platform/prefs/file_ops.h"

#include "platform/prefs/file_commit.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {
namespace {

class PosixFileOps final : public FileOps {
public:
    int kind(const std::string& path, FileKind& out) override {
        struct stat info;
        // stat looks through links, so a link to a normal file counts as regular and a dangling
        // one gives ENOENT.
        if (::stat(path.c_str(), &info) != 0) return errno;
        out = S_ISREG(info.st_mode)   ? FileKind::Regular
              : S_ISDIR(info.st_mode) ? FileKind::Directory
                                      : FileKind::Other;
        return 0;
    }

    int resolveLinks(const std::string& path, std::string& out) override {
        out = path;
        // As many as the system itself follows before it gives up with ELOOP.
        for (int hops = 0; hops < 40; ++hops) {
            struct stat info;
            // What cannot be looked at (missing, under a file, too long) is for the read to report.
            if (::lstat(out.c_str(), &info) != 0) return 0;
            if (!S_ISLNK(info.st_mode)) return 0;
            // One byte more than the expected length, because readlink cuts a long target short
            // without an error. A five-character target gets six bytes: a result of 5 is whole,
            // while 6 means it may have been cut. Links that report no size get room for 4096.
            std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
            const ssize_t got = ::readlink(out.c_str(), target.data(), target.size());
            if (got < 0) return errno;
            if (static_cast<std::size_t>(got) >= target.size()) return ENAMETOOLONG;
            target.resize(static_cast<std::size_t>(got));
            // A relative target starts from the folder of the link, not the working directory:
            // "a/b" pointing to "c" becomes "a/c".
            out = target.front() == '/' ? target : parentDirectory(out) + "/" + target;
        }
        return ELOOP;
    }

    int read(const std::string& path, std::size_t limit, std::string& out) override {
        // Looked at before it is opened: opening a pipe waits for a writer, and a device may act on it.
        FileKind what = FileKind::Regular;
        if (const int error = kind(path, what)) return error;
        if (what == FileKind::Directory) return EISDIR;
        if (what != FileKind::Regular) return EINVAL;
        // O_NONBLOCK keeps the open from hanging if a pipe took the file's place after the check,
        // and O_NOCTTY keeps a terminal from becoming the controlling one.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return errno;
        const int error = readAll(fd, limit, out);
        ::close(fd);
        return error;
    }

    bool exists(const std::string& path) override {
        struct stat info;
        // lstat makes a dangling link count as existing. freeDamagedName needs that, since such a
        // name is taken as far as link is concerned.
        return ::lstat(path.c_str(), &info) == 0;
    }

    int list(const std::string& dir, std::vector<std::string>& names) override {
        names.clear();
        DIR* d = ::opendir(dir.c_str());
        if (!d) return errno;
        while (const dirent* entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
        return 0;
    }

    int makeDirectories(const std::string& dir) override {
        // Builds the path from the outermost folder inwards: "/a/b" makes "/a", then "/a/b".
        // Searching from index 1 skips the leading slash, and the round that finds no further
        // slash handles the full path.
        for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
            const std::string part = dir.substr(0, slash);
            if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
            if (slash == std::string::npos) return 0;
        }
    }

    int create(const std::string& path, int& fd) override {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return fd < 0 ? errno : 0;
    }

    int write(int fd, std::string_view bytes) override {
        // The system may take fewer bytes than offered, so each round drops what was taken and
        // offers the rest.
        while (!bytes.empty()) {
            const ssize_t done = ::write(fd, bytes.data(), bytes.size());
            if (done < 0 && errno == EINTR) continue;
            if (done < 0) return errno;
            bytes.remove_prefix(static_cast<std::size_t>(done));
        }
        return 0;
    }

    int sync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }

    // Not retried on EINTR: on Linux the descriptor is gone either way, and a retry could close a
    // descriptor another thread has just been given.
    int close(int fd) override { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

    // Works only within one file system, which is why commitFile puts its temporary file in the
    // target's own folder.
    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int syncDirectory(const std::string& dir) override {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        int error = ::fsync(fd) == 0 ? 0 : errno;
        // Some file systems cannot sync a directory and say so; their renames are as durable as they get.
        if (error == EINVAL || error == ENOTSUP) error = 0;
        ::close(fd);
        return error;
    }

    int remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

    int link(const std::string& from, const std::string& to) override {
        return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int lock(const std::string& path, int& handle) override {
        // O_NOFOLLOW refuses a symbolic link at this name. The lock file stays behind after
        // unlock: if it were deleted, one writer could hold the old file while another locked a
        // new one of the same name.
        handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (handle < 0) return errno;
        // Waits without a time limit. The lock belongs to this particular open, so a second lock
        // on the same path blocks even within one process, and a thread that already holds it
        // would wait for itself.
        while (::flock(handle, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(handle);
            handle = -1;
            return error;
        }
        return 0;
    }

    void unlock(int handle) override {
        // Closing the descriptor lets the lock go.
        if (handle >= 0) ::close(handle);
    }

private:
    static int readAll(int fd, std::size_t limit, std::string& out) {
        struct stat info;
        if (::fstat(fd, &info) != 0) return errno;
        if (S_ISDIR(info.st_mode)) return EISDIR;
        if (!S_ISREG(info.st_mode)) return EINVAL;
        out.clear();
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return errno;
            if (got == 0) return 0;
            // Tested before appending, so `out` never grows past the limit; a file of exactly
            // `limit` bytes is accepted. Counting the bytes read, not trusting the reported size,
            // also covers a file that grows meanwhile.
            if (out.size() + static_cast<std::size_t>(got) > limit) return EFBIG;
            out.append(buffer, static_cast<std::size_t>(got));
        }
    }
};

} // namespace

FileOps& posixFileOps() {
    // Built on the first call, and the language guarantees that happens once even when several
    // threads arrive together.
    static PosixFileOps ops;
    return ops;
}

} // namespace rt
