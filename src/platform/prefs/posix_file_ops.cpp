#include "platform/prefs/file_ops.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {
namespace {

class PosixFileOps final : public FileOps {
public:
    int read(const std::string& path, std::size_t limit, std::string& out) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno;
        const int error = readAll(fd, limit, out);
        ::close(fd);
        return error;
    }

    bool exists(const std::string& path) override {
        struct stat info;
        return ::lstat(path.c_str(), &info) == 0;
    }

    int makeDirectories(const std::string& dir) override {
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
            if (out.size() + static_cast<std::size_t>(got) > limit) return EFBIG;
            out.append(buffer, static_cast<std::size_t>(got));
        }
    }
};

} // namespace

FileOps& posixFileOps() {
    static PosixFileOps ops;
    return ops;
}

} // namespace rt
