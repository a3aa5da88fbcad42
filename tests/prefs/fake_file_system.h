// An in-memory file system that knows what a power cut would keep: a file's data once it is synced,
// directory entries once the directory is synced. Faults and a halt at any step can be injected.
#pragma once

#include "platform/prefs/file_ops.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace rt::test {

enum class Op { Read, Create, Write, Sync, Close, Rename, SyncDirectory, Remove, Link, Lock };

class FakeFileSystem final : public FileOps {
public:
    // The next call of `op` fails with `error`; a persistent fault fails every call until cleared.
    void fail(Op op, int error, bool persistent);
    void clearFaults();
    // After `steps` more calls that change something, the machine stops: every call fails with EIO.
    void haltAfter(int steps);
    bool halted() const;

    // What the disk would hold after a power cut now. The running system is left as it is.
    std::unique_ptr<FakeFileSystem> afterPowerCut() const;
    // What the disk holds after the process is killed now: everything written, synced or not.
    std::unique_ptr<FakeFileSystem> afterKill() const;

    // Writes a file as if it had been there, synced, for a long time.
    void put(const std::string& path, const std::string& data);
    std::optional<std::string> contents(const std::string& path) const;
    std::set<std::string> names() const;
    // The threads that made changing calls.
    std::set<std::thread::id> changingThreads() const;
    int calls(Op op) const;

    int kind(const std::string& path, FileKind& out) override;
    int resolveLinks(const std::string& path, std::string& out) override;
    int read(const std::string& path, std::size_t limit, std::string& out) override;
    bool exists(const std::string& path) override;
    int list(const std::string& dir, std::vector<std::string>& names) override;
    int makeDirectories(const std::string& dir) override;
    int create(const std::string& path, int& fd) override;
    int write(int fd, std::string_view bytes) override;
    int sync(int fd) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
    int syncDirectory(const std::string& dir) override;
    int remove(const std::string& path) override;
    int link(const std::string& from, const std::string& to) override;
    int lock(const std::string& path, int& handle) override;
    void unlock(int handle) override;

private:
    struct File {
        std::string data;
        std::string synced;
    };
    using Names = std::map<std::string, std::shared_ptr<File>>;

    // Counts the call and says which error it meets, 0 for none.
    int enter(Op op, bool changes);

    mutable std::mutex mutex_;
    Names names_;
    Names syncedNames_;
    std::map<int, std::shared_ptr<File>> open_;
    int nextFd_ = 3;
    std::map<Op, std::pair<int, bool>> faults_;
    std::map<Op, int> calls_;
    std::set<std::thread::id> changingThreads_;
    int stepsLeft_ = -1;
};

} // namespace rt::test
