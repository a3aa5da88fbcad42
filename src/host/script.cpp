/*
 * Turns a script's text into a list of commands, stopping at the first fault. parseScript cuts the
 * text into lines, parseLine checks each against the command table, and splitWords handles the
 * quoting. The inner functions raise faults without knowing their place, and parseScript adds the
 * line number on the way out.
 */
#include "host/script.h"

#include "host/commands.h"

namespace rt::host {
namespace {

// Lines longer than this are not a script a person or a tool would write.
constexpr size_t kMaxLine = 64 * 1024;

// Adds the command on `line` to `out`; a blank line or a comment adds nothing.
void parseLine(const std::string& line, int lineNo, std::vector<Command>& out) {
    if (line.size() > kMaxLine) Fault::raise("line too long");
    if (line.find('\0') != std::string::npos) Fault::raise("the line holds a NUL byte");
    size_t first = line.find_first_not_of(" \t");
    // A # starts a comment just as the first non-blank character; further along it is part of a
    // word.
    if (first == std::string::npos || line[first] == '#') return;
    Words words = splitWords(line);
    Command c;
    c.line = lineNo;
    // A non-blank character was found above, so there is at least one word.
    c.name = words[0];
    words.erase(words.begin());
    const CommandRow* row = findCommand(c.name);
    if (!row) Fault::raise("unknown command \"" + c.name + "\"");
    // The name has been erased by now, so the table's limits count arguments alone.
    if (words.size() < row->minWords || words.size() > row->maxWords)
        Fault::raise("wrong number of arguments for " + c.name);
    c.args = std::move(words);
    out.push_back(std::move(c));
}

} // namespace

void Fault::raise(std::string why) { throw Fault{0, std::move(why)}; }

std::string Fault::message() const { return "script:" + std::to_string(line) + ": " + why; }

Words splitWords(const std::string& line) {
    Words words;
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
                // A backslash keeps whichever character follows it, so \n inside quotes gives the
                // letter n.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) Fault::raise("unterminated quoted text");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // Reached for "" too, so an empty quoted text counts as an argument.
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<Command> parseScript(const std::string& text) {
    std::vector<Command> out;
    int lineNo = 0;
    size_t pos = 0;
    // For "a\nb" the second pass finds no newline, takes b up to the end and leaves by the break
    // below. Text that ends in a newline gives one more, blank line, which adds no command.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            parseLine(line, lineNo, out);
        } catch (Fault& f) {
            f.line = lineNo;
            // Rethrows the same object, caught by reference, so the line number set above travels
            // with it.
            throw;
        }
        if (end == text.size()) break;
    }
    return out;
}

} // namespace rt::host
