// The browser build has no file system: the content folder reaches it as one pack, made at build time
// by tools/content/pack_web.py and fetched by the page, and its files are read from memory.
//
// A pack is the line "runtoss-pack 1" and then, for each file, a line "SIZE PATH" followed by the
// file's SIZE bytes as they are. PATH is where the game reads the file, e.g. "/content/scenes/home.json".
// A line "~SIZE PATH" instead gives the file as SIZE bytes of changes to the file before it in the
// pack: steps "=N " (keep the next N bytes of that file), "-N " (leave them out) and "+N " followed by N
// new bytes. The levels differ from one another in a few values, and a gzip stream sees no further back
// than 32 KB, less than one level: as changes they cost a tenth of the download.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class FilePack {
public:
    // Reads a whole pack. False, with `error` saying where and why and the pack left as it was, when
    // `bytes` is not a well-formed pack.
    bool parse(std::string_view bytes, std::string& error);

    // The bytes of the file at `path`; null when the pack has none there.
    const std::string* find(std::string_view path) const;
    // True when some file of the pack lies below the folder `dir`.
    bool hasFolder(std::string_view dir) const;
    // The names of the files directly in the folder `dir` that end in `suffix`, sorted.
    std::vector<std::string> list(std::string_view dir, std::string_view suffix) const;

    std::size_t size() const { return files_.size(); }

private:
    std::map<std::string, std::string, std::less<>> files_;
};

// The browser build's files: from here on readTextFile and listFolder read `pack`.
void mountFilePack(FilePack pack);

} // namespace rt
