// Whole-file reads, line appends and folder listings through POSIX files, C stdio and POSIX
// directories: the browser build has them without the stream and filesystem libraries' locale and
// path machinery.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Reads all of `path` into `text` (bytes as they are), into the room `text` already has where it is
// enough. False, with `text` untouched, when the file cannot be opened, is a folder or holds more
// than `maxBytes`; false with `text` emptied when a read fails part way or the file grows past
// `maxBytes` while it is read.
bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& text);

// Appends `line` and a newline to `path`, creating the file. False when any of it is not written.
bool appendLine(const std::string& path, std::string_view line);

// The names of the entries of `dir` that end in `suffix`, sorted. False, with `error` saying why,
// when the folder cannot be listed.
bool listFolder(const std::string& dir, std::string_view suffix, std::vector<std::string>& names,
                std::string& error);

} // namespace rt
