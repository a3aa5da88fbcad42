// The browser build's files: the content pack the page fetched, read from memory. Nothing is written.
#include "platform/core/file_pack.h"
#include "platform/core/text_file.h"

namespace rt {

namespace {

FilePack& mounted() {
    static FilePack pack;
    return pack;
}

} // namespace

void mountFilePack(FilePack pack) { mounted() = std::move(pack); }

bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    const std::string* file = mounted().find(path);
    if (!file || file->size() > maxBytes) return false;
    text = *file;
    return true;
}

bool appendLine(const std::string&, std::string_view) { return false; }

bool listFolder(const std::string& dir, std::string_view suffix, std::vector<std::string>& names,
                std::string& error) {
    if (!mounted().hasFolder(dir)) {
        error = "no such folder in the content pack";
        return false;
    }
    names = mounted().list(dir, suffix);
    return true;
}

} // namespace rt
