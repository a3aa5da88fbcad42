#include "platform/prefs/file_commit.h"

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

CommitResult commitFile(FileOps& ops, const std::string& path, std::string_view bytes) {
    const std::string tmp = path + ".tmp";
    CommitResult result = writeTemporary(ops, tmp, bytes);
    if (result.error == 0 && (result.error = ops.rename(tmp, path)) != 0) result.step = "rename";
    if (result.error != 0) {
        ops.remove(tmp);
        return result;
    }
    // Until the directory is synced, a power cut may bring back the old entry.
    if (const int error = ops.syncDirectory(parentDirectory(path))) return {error, "sync directory"};
    return {};
}

} // namespace rt
