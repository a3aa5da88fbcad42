#include "platform/core/text_file.h"

#include <dirent.h>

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
} // namespace

bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    std::unique_ptr<std::FILE, CloseFile> f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    // Read straight into the text, the whole file in one piece when its size is known (one byte more
    // shows the end); in pieces when it is not (a pipe) or the file grows meanwhile.
    std::size_t piece = 16384;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(f.get());
        if (size > 0 && static_cast<unsigned long>(size) > maxBytes) return false;
        if (size > 0) piece = static_cast<std::size_t>(size) + 1;
        std::rewind(f.get());
    }
    std::string read;
    for (;;) {
        const std::size_t had = read.size();
        read.resize(had + piece);
        const std::size_t got = std::fread(read.data() + had, 1, piece, f.get());
        read.resize(had + got);
        if (read.size() > maxBytes) return false;
        if (got < piece) break;
    }
    // A folder opens on some systems and fails only when read.
    if (std::ferror(f.get())) return false;
    text = std::move(read);
    return true;
}

bool appendLine(const std::string& path, std::string_view line) {
    std::unique_ptr<std::FILE, CloseFile> f(std::fopen(path.c_str(), "ab"));
    if (!f) return false;
    bool ok =
        std::fwrite(line.data(), 1, line.size(), f.get()) == line.size() && std::fputc('\n', f.get()) != EOF;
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
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            found.emplace_back(name);
    }
    std::sort(found.begin(), found.end());
    names = std::move(found);
    return true;
}

} // namespace rt
