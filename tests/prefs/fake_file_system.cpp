/*
 * Keeps two views of a disk in memory: names_ and each file's data are what the running system
 * sees, syncedNames_ and each file's synced text are what would outlast a power cut. Writes go to
 * the first view; sync copies one file's data across and syncDirectory one directory's names, so a
 * new file needs both to last. A changing call passes through enter before it touches either view,
 * so an injected fault or a halt leaves both as they were. Each method that uses this state holds
 * mutex_, which lets a test inspect the disk while a writer thread works.
 */
#include "fake_file_system.h"

#include "platform/prefs/file_commit.h"

#include <cerrno>

namespace rt::test {

void FakeFileSystem::fail(Op op, int error, bool persistent) {
    std::lock_guard lock(mutex_);
    faults_[op] = {error, persistent};
}

void FakeFileSystem::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// With 2, two more changing calls get through and the next call to pass through enter meets EIO;
// with 0 that happens at once. A negative count, the default, never reaches 0 and so never halts.
void FakeFileSystem::haltAfter(int steps) {
    std::lock_guard lock(mutex_);
    stepsLeft_ = steps;
}

// Turns true as soon as the last step is used up, even if no later call has failed yet.
bool FakeFileSystem::halted() const {
    std::lock_guard lock(mutex_);
    return stepsLeft_ == 0;
}

std::unique_ptr<FakeFileSystem> FakeFileSystem::afterPowerCut() const {
    std::lock_guard lock(mutex_);
    auto disk = std::make_unique<FakeFileSystem>();
    // Each surviving name gets a fresh file whose data is the synced text, so bytes written but
    // not synced are gone. The new disk starts with no open handles, faults or halt.
    for (const auto& [name, file] : syncedNames_)
        disk->names_[name] = disk->syncedNames_[name] =
            std::make_shared<File>(File{file->synced, file->synced});
    return disk;
}

std::unique_ptr<FakeFileSystem> FakeFileSystem::afterKill() const {
    std::lock_guard lock(mutex_);
    auto disk = std::make_unique<FakeFileSystem>();
    // Names that share a file keep sharing it.
    std::map<const File*, std::shared_ptr<File>> copies;
    for (const auto& [name, file] : names_) {
        auto& copy = copies[file.get()];
        if (!copy) copy = std::make_shared<File>(File{file->data, file->data});
        disk->names_[name] = disk->syncedNames_[name] = copy;
    }
    return disk;
}

// Goes around enter, so it is not counted, cannot fail and does not record the calling thread. A
// new File replaces the old one, leaving open handles and other linked names on the old data.
void FakeFileSystem::put(const std::string& path, const std::string& data) {
    std::lock_guard lock(mutex_);
    names_[path] = syncedNames_[path] = std::make_shared<File>(File{data, data});
}

std::optional<std::string> FakeFileSystem::contents(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = names_.find(path);
    if (it == names_.end()) return std::nullopt;
    return it->second->data;
}

std::set<std::string> FakeFileSystem::names() const {
    std::lock_guard lock(mutex_);
    std::set<std::string> out;
    for (const auto& entry : names_) out.insert(entry.first);
    return out;
}

std::set<std::thread::id> FakeFileSystem::changingThreads() const {
    std::lock_guard lock(mutex_);
    return changingThreads_;
}

int FakeFileSystem::calls(Op op) const {
    std::lock_guard lock(mutex_);
    const auto it = calls_.find(op);
    return it == calls_.end() ? 0 : it->second;
}

// The caller must hold mutex_. The order matters: a call is counted and its thread recorded even
// when it fails, and a changing call that meets a fault still uses up a step.
int FakeFileSystem::enter(Op op, bool changes) {
    ++calls_[op];
    if (changes) changingThreads_.insert(std::this_thread::get_id());
    if (stepsLeft_ == 0) return EIO;
    if (changes && stepsLeft_ > 0) --stepsLeft_;
    const auto fault = faults_.find(op);
    if (fault == faults_.end()) return 0;
    const int error = fault->second.first;
    // A one-time fault is removed as it is reported, so a retry of the same operation succeeds.
    if (!fault->second.second) faults_.erase(fault);
    return error;
}

// Folders are not modelled, so a known path is always a regular file. Like list and exists, this
// skips enter and still answers after a halt.
int FakeFileSystem::kind(const std::string& path, FileKind& out) {
    std::lock_guard lock(mutex_);
    if (names_.count(path) == 0) return ENOENT;
    out = FileKind::Regular;
    return 0;
}

int FakeFileSystem::resolveLinks(const std::string& path, std::string& out) {
    out = path;
    return 0;
}

int FakeFileSystem::list(const std::string& dir, std::vector<std::string>& out) {
    std::lock_guard lock(mutex_);
    out.clear();
    for (const auto& entry : names_)
        if (parentDirectory(entry.first) == dir)
            out.push_back(entry.first.substr(entry.first.rfind('/') + 1));
    return 0;
}

int FakeFileSystem::read(const std::string& path, std::size_t limit, std::string& out) {
    std::lock_guard lock(mutex_);
    if (const int error = enter(Op::Read, false)) return error;
    const auto it = names_.find(path);
    if (it == names_.end()) return ENOENT;
    // A file of exactly limit bytes is still read. On an error out is left untouched.
    if (it->second->data.size() > limit) return EFBIG;
    out = it->second->data;
    return 0;
}

bool FakeFileSystem::exists(const std::string& path) {
    std::lock_guard lock(mutex_);
    return names_.count(path) != 0;
}

int FakeFileSystem::makeDirectories(const std::string&) { return 0; }

int FakeFileSystem::create(const std::string& path, int& fd) {
    std::lock_guard lock(mutex_);
    if (const int error = enter(Op::Create, true)) return error;
    // An existing file is emptied in place, so names linked to it see that too, while its synced
    // text stays until the next sync. A new name is unknown to syncedNames_ until its directory is
    // synced.
    auto& file = names_[path];
    if (file)
        file->data.clear();
    else
        file = std::make_shared<File>();
    fd = nextFd_++;
    open_[fd] = file;
    return 0;
}

int FakeFileSystem::write(int fd, std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (const int error = enter(Op::Write, true)) return error;
    const auto it = open_.find(fd);
    if (it == open_.end()) return EBADF;
    it->second->data += bytes;
    return 0;
}

int FakeFileSystem::sync(int fd) {
    std::lock_guard lock(mutex_);
    if (const int error = enter(Op::Sync, true)) return error;
    const auto it = open_.find(fd);
    if (it == open_.end()) return EBADF;
    it->second->synced = it->second->data;
    return 0;
}

int FakeFileSystem::close(int fd) {
    std::lock_guard lock(mutex_);
    // The handle is gone whatever close reports, as on Linux.
    const bool known = open_.erase(fd) != 0;
    if (const int error = enter(Op::Close, true)) return error;
    return known ? 0 : EBADF;
}

int FakeFileSystem::rename(const std::string& from, const std::string& to) {
    std::lock_guard lock(mutex_);
    if (const int error = enter(Op::Rename, true)) return error;
    const auto it = names_.find(from);
    if (it == names_.end()) return ENOENT;
    // Replaces the target in the running view only. Until syncDirectory, a power cut brings back
    // the old target and the old name.
    names_[to] = it->second;
    names_.erase(from);
    return 0;
}

int FakeFileSystem::syncDirectory(const std::string& dir) {
    std::lock_guard lock(mutex_);
    if (const int error = enter(Op::SyncDirectory, true)) return error;
    // Dropping the directory's old entries first makes removals and renames last; copying alone
    // would leave removed names behind. Other directories are untouched.
    std::erase_if(syncedNames_, [&](const auto& entry) { return parentDirectory(entry.first) == dir; });
    for (const auto& [name, file] : names_)
        if (parentDirectory(name) == dir) syncedNames_[name] = file;
    return 0;
}

int FakeFileSystem::remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (const int error = enter(Op::Remove, true)) return error;
    return names_.erase(path) != 0 ? 0 : ENOENT;
}

} // namespace rt::test

namespace rt::test {

int FakeFileSystem::link(const std::string& from, const std::string& to) {
    std::lock_guard lock(mutex_);
    if (const int error = enter(Op::Link, true)) return error;
    const auto it = names_.find(from);
    if (it == names_.end()) return ENOENT;
    // Unlike rename, a link never replaces its target. On success both names share one File, so a
    // write through one shows in the other.
    if (names_.count(to) != 0) return EEXIST;
    names_[to] = it->second;
    return 0;
}

// Each caller gets handle 0, so two holders never conflict. The call can be made to fail but uses
// no halt step.
int FakeFileSystem::lock(const std::string&, int& handle) {
    std::lock_guard lock(mutex_);
    handle = 0;
    return enter(Op::Lock, false);
}

void FakeFileSystem::unlock(int) {}

} // namespace rt::test
