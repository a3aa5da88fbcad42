// The headless driver's script: one command a line, `#` comments, blank lines skipped.
#pragma once

#include <string>
#include <vector>

namespace rt::host {

struct Command {
    int line = 0;
    std::string name;              // frames, until, down, move, up, click, call, set, text, place, ...
    std::vector<std::string> args; // words; a quoted text is one word without its quotes
    std::string rest;              // everything after the name, as written (for `text`)
};

struct ScriptError {
    int line = 0;
    std::string why;
};

// Splits and checks the shape of every line (command names and argument counts). Names of objects,
// classes and fields are checked when the command runs.
bool parseScript(const std::string& text, std::vector<Command>& out, ScriptError& error);

// Splits one line into words; a "quoted text" (with \" and \\ escapes) is one word.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& why);

} // namespace rt::host
