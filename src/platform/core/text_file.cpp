/*
 * Reads whole files under a byte limit, appends single lines and lists folders, reporting failure
 * by return value. readTextFile sizes its buffer from the file's reported length and falls back to
 * readPieces when that length is no guide or proves too small. Descriptors, streams and folder
 * handles sit in small owners that close them on early returns.
 */
#include "platform/core/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace rt {

namespace {
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct CloseDir {
    void operator()(DIR* d) const { closedir(d); }
};
struct ClosingFd {
    int fd;
    ~ClosingFd() { close(fd); }
};

// Appends what is left of `fd` to `text` in pieces (a pipe, or a file that grew since its length was
// taken); false when it passes `maxBytes` or a read fails.
bool readPieces(int fd, std::size_t maxBytes, std::string& text) {
    char piece[16384];
    for (;;) {
        const ssize_t got = read(fd, piece, sizeof piece);
        // A signal arrived before any byte was read; this is no failure, so the read is tried
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        // Tested before appending, so `text` never grows past the limit, not even for a moment.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) return false;
        text.append(piece, static_cast<std::size_t>(got));
    }
}

} // namespace

bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ClosingFd closing{fd};
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) return false;
    // A pipe has no length to go by, and some special files report 0 yet hold data. Their bytes
    // gather in a local string, so `text` changes only on success.
    if (!S_ISREG(info.st_mode) || info.st_size <= 0) {
        std::string pieces;
        if (!readPieces(fd, maxBytes, pieces)) return false;
        text = std::move(pieces);
        return true;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > maxBytes) return false;
    // Straight into `text`, whose room a caller reading file after file keeps; one byte more shows
    // the end, or that the file grew meanwhile.
    text.resize(size + 1);
    std::size_t have = 0;
    while (have < size + 1) {
        const ssize_t got = read(fd, text.data() + have, size + 1 - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            text.clear();
            return false;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    text.resize(have);
    // With size 100, reading a 101st byte means the file grew: a limit of 100 fails at once, a
    // larger one lets readPieces fetch the rest. A file that shrank simply ends with have below
    // size.
    if (have > size && (have > maxBytes || !readPieces(fd, maxBytes, text))) {
        text.clear();
        return false;
    }
    return true;
}

bool appendLine(const std::string& path, std::string_view line) {
    std::unique_ptr<std::FILE, CloseFile> f(std::fopen(path.c_str(), "ab"));
    if (!f) return false;
    bool ok =
        std::fwrite(line.data(), 1, line.size(), f.get()) == line.size() && std::fputc('\n', f.get()) != EOF;
    // Buffered bytes may reach the disk only at the close, so its result counts too. release()
    // keeps the owner from closing the stream a second time.
    return std::fclose(f.release()) == 0 && ok;
}

bool listFolder(const std::string& dir, std::string_view suffix, std::vector<std::string>& names,
                std::string& error) {
    std::unique_ptr<DIR, CloseDir> d(opendir(dir.c_str()));
    if (!d) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<std::string> found;
    while (const dirent* entry = readdir(d.get())) {
        std::string_view name = entry->d_name;
        // The name must be longer than the suffix: for ".json", "a.json" is listed and a bare
        // ".json" is not.
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            found.emplace_back(name);
    }
    // readdir gives entries in no set order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    names = std::move(found);
    return true;
}

} // namespace rt
