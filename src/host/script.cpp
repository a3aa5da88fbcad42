#include "host/script.h"

namespace rt::host {
namespace {

// Lines longer than this are not a script a person or a tool would write.
constexpr size_t kMaxLine = 64 * 1024;

// How many words each command takes after its name. A plain table rather than a map built at start-up,
// whose fifteen strings would each cost the browser build code to make.
struct Shape {
    const char* name;
    size_t min, max;
};

constexpr Shape kShapes[] = {
    {"frames", 1, 1}, {"until", 2, 1000}, {"down", 2, 2}, {"move", 2, 2},    {"up", 0, 0},
    {"click", 1, 1},  {"call", 1, 2},     {"set", 2, 2},  {"text", 1, 1000}, {"place", 4, 4},
    {"active", 2, 2}, {"pref", 3, 3},     {"load", 1, 1}, {"ads", 2, 3},     {"dump", 1, 2},
};

const Shape* shapeOf(const std::string& name) {
    for (const Shape& s : kShapes)
        if (name == s.name) return &s;
    return nullptr;
}

} // namespace

bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                why = "unterminated quoted text";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool parseScript(const std::string& text, std::vector<Command>& out, ScriptError& error) {
    out.clear();
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxLine) {
            error = {lineNo, "line too long"};
            return false;
        }
        if (line.find('\0') != std::string::npos) {
            error = {lineNo, "the line holds a NUL byte"};
            return false;
        }
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        Command c;
        c.line = lineNo;
        std::vector<std::string> words;
        std::string why;
        if (!splitWords(line, words, why)) {
            error = {lineNo, why};
            return false;
        }
        c.name = words[0];
        words.erase(words.begin());
        const Shape* shape = shapeOf(c.name);
        if (!shape) {
            error = {lineNo, "unknown command \"" + c.name + "\""};
            return false;
        }
        if (words.size() < shape->min || words.size() > shape->max) {
            error = {lineNo, "wrong number of arguments for " + c.name};
            return false;
        }
        size_t after = line.find(c.name, first) + c.name.size();
        size_t restAt = line.find_first_not_of(" \t", after);
        c.rest = restAt == std::string::npos ? "" : line.substr(restAt);
        c.args = std::move(words);
        out.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return true;
}

} // namespace rt::host
