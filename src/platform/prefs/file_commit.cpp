#include "platform/prefs/file_commit.h"

#include <atomic>
#include <unistd.h>

namespace rt {
namespace {

CommitResult writeTemporary(FileOps& ops, const std::string& tmp, std::string_view bytes) {
    int fd = -1;
    if (const int error = ops.create(tmp, fd)) return {error, "create"};
    CommitResult result{ops.write(fd, bytes), "write"};
    if (result.error == 0) result = {ops.sync(fd), "sync"};
    // Close reports late write errors on some file systems, so its result counts too.
    const int closed = ops.close(fd);
    if (result.error == 0) result = {closed, "close"};
    return result.error == 0 ? CommitResult{} : result;
}

} // namespace

std::string parentDirectory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned long> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

void removeLeftoverTemporaries(FileOps& ops, const std::string& path) {
    std::vector<std::string> names;
    if (ops.list(parentDirectory(path), names) != 0) return;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = path.substr(folder.size());
    // ".tmp" alone is the name older builds used for every writer; a kept copy of a damaged file is
    // written through a temporary file of its own.
    const auto leftOver = [&](const std::string& name) {
        if (name == base + ".tmp" || name.rfind(base + ".tmp-", 0) == 0) return true;
        return name.rfind(base + ".damaged-", 0) == 0 && name.find(".tmp-", base.size()) != std::string::npos;
    };
    for (const std::string& name : names)
        if (leftOver(name)) ops.remove(folder + name);
}

CommitResult commitFile(FileOps& ops, const std::string& path, std::string_view bytes,
                        const rt::Function<CommitResult()>& beforeRename) {
    const std::string tmp = temporaryName(path);
    CommitResult result = writeTemporary(ops, tmp, bytes);
    if (result.error == 0 && beforeRename) result = beforeRename();
    if (result.error == 0 && (result.error = ops.rename(tmp, path)) != 0) result.step = "rename";
    if (result.error != 0) {
        ops.remove(tmp);
        return result;
    }
    // Until the directory is synced, a power cut may bring back the old entry.
    if (const int error = ops.syncDirectory(parentDirectory(path))) return {error, "sync directory"};
    return {};
}

FileLock::FileLock(FileOps& ops, const std::string& path) : ops_(ops) {
    if (ops_.lock(path + ".lock", handle_) != 0) handle_ = -1;
}

FileLock::~FileLock() {
    if (handle_ >= 0) ops_.unlock(handle_);
}

} // namespace rt
