/*
 * Reads a content pack held in memory into a sorted map from path to file text, then answers
 * lookups and folder listings from that map. Each entry is a "SIZE PATH" line followed directly by
 * that many bytes; a leading ~ means the bytes are edits to the entry before it. Folders are not
 * stored: they exist only as shared path prefixes, which sorting keeps next to each other.
 */
#include "platform/core/file_pack.h"

#include <charconv>

namespace rt {

namespace {

constexpr std::string_view kHeader = "runtoss-pack 1\n";

// The closing slash keeps "/art" from matching "/artwork/a.png"; an empty folder name becomes the
// root, "/".
std::string folderPrefix(std::string_view dir) {
    std::string prefix(dir);
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    return prefix;
}

// A path the game could ask for: absolute, with no empty, "." or ".." part.
bool plainPath(std::string_view path) {
    if (path.size() < 2 || path[0] != '/' || path.back() == '/') return false;
    for (std::size_t start = 1; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Reads the number that runs from `at` up to the next space, and steps past the space.
bool readSize(std::string_view bytes, std::size_t& at, std::size_t& size) {
    const std::size_t space = bytes.find(' ', at);
    if (space == std::string_view::npos) return false;
    const char* first = bytes.data() + at;
    const char* last = bytes.data() + space;
    // The digits must fill the whole span: "12x", an empty span, a sign or a number too large for
    // size_t all fail.
    auto [end, fault] = std::from_chars(first, last, size);
    at = space + 1;
    return fault == std::errc() && end == last && first != last;
}

// Rebuilds a file written as its changes from `base` (see the header): false when a step reaches past
// either text or is no step.
bool applyChanges(std::string_view base, std::string_view changes, std::string& out) {
    // With base "abcdef", the changes "=2 -1 +2 XY=3 " copy "ab", skip "c", insert "XY" and copy
    // "def", giving "abXYdef". Every size needs its space, even the last. Base text left over at
    // the end is not copied.
    std::size_t from = 0, at = 0, n = 0;
    while (at < changes.size()) {
        const char step = changes[at++];
        if (!readSize(changes, at, n)) return false;
        // Compared with what remains, not as at + n, because that sum could wrap around for a huge
        // n.
        if (step == '+' && n <= changes.size() - at) {
            out.append(changes.substr(at, n));
            at += n;
        } else if ((step == '=' || step == '-') && n <= base.size() - from) {
            if (step == '=') out.append(base.substr(from, n));
            from += n;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

bool FilePack::parse(std::string_view bytes, std::string& error) {
    if (bytes.substr(0, kHeader.size()) != kHeader) {
        error = "not a content pack (it does not start with \"runtoss-pack 1\")";
        return false;
    }
    std::map<std::string, std::string, std::less<>> files;
    const std::string* previous = nullptr;
    std::size_t at = kHeader.size();
    while (at < bytes.size()) {
        const std::string where = "content pack entry " + std::to_string(files.size() + 1);
        const std::size_t lineEnd = bytes.find('\n', at);
        const std::size_t space = bytes.find(' ', at);
        // A space beyond the line's end belongs to later text. Only the first space splits the
        // line, so paths may contain spaces.
        if (lineEnd == std::string_view::npos || space == std::string_view::npos || space > lineEnd) {
            error = where + ": no \"SIZE PATH\" line";
            return false;
        }
        const bool changed = bytes[at] == '~';
        const std::size_t sizeAt = changed ? at + 1 : at;
        std::size_t size = 0, next = sizeAt;
        if (!readSize(bytes, next, size)) {
            error = where + ": the size \"" + std::string(bytes.substr(sizeAt, space - sizeAt)) +
                    "\" is not a number";
            return false;
        }
        std::string path(bytes.substr(space + 1, lineEnd - space - 1));
        if (!plainPath(path)) {
            error = where + ": \"" + path + "\" is not an absolute path to a file";
            return false;
        }
        at = lineEnd + 1;
        // Checked before the bytes are taken, because substr would quietly return a shorter text.
        if (size > bytes.size() - at) {
            error = where + " (" + path + "): " + std::to_string(size) + " bytes announced, " +
                    std::to_string(bytes.size() - at) + " left";
            return false;
        }
        if (files.count(path)) {
            error = where + ": " + path + " is in the pack twice";
            return false;
        }
        std::string body;
        if (!changed) {
            body = bytes.substr(at, size);
        } else if (!previous || !applyChanges(*previous, bytes.substr(at, size), body)) {
            error = where + " (" + path + "): its changes do not fit the file before it";
            return false;
        }
        // Points to the entry just added, in pack order rather than sorted order, so edited files
        // can build on one another. Map nodes do not move when others are inserted, which keeps
        // the pointer valid.
        previous = &files.emplace(std::move(path), std::move(body)).first->second;
        at += size;
    }
    // Replaced only after every entry has been read, so a failed parse leaves the earlier contents
    // in place.
    files_ = std::move(files);
    return true;
}

const std::string* FilePack::find(std::string_view path) const {
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second;
}

bool FilePack::hasFolder(std::string_view dir) const {
    const std::string prefix = folderPrefix(dir);
    // The first path not below the prefix is in the folder if any path is, so one comparison
    // settles it.
    auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> FilePack::list(std::string_view dir, std::string_view suffix) const {
    const std::string prefix = folderPrefix(dir);
    std::vector<std::string> names;
    for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
        std::string_view path = it->first;
        if (path.compare(0, prefix.size(), prefix) != 0) break;
        std::string_view name = path.substr(prefix.size());
        // A further slash means the file lies in a subfolder, which is not listed.
        if (name.find('/') != std::string_view::npos) continue;
        // The name must be longer than the suffix, so a file called just ".json" is not listed for
        // ".json".
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            names.emplace_back(name);
    }
    return names;
}

} // namespace rt
