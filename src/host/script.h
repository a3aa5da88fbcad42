// The headless driver's script: one command a line, `#` comments, blank lines skipped.
#pragma once

#include <string>
#include <vector>

namespace rt::host {

using Words = std::vector<std::string>;

struct Command {
    int line = 0;
    std::string name; // a row of the driver's command table (host/commands.cpp)
    Words args;       // the words after the name; a quoted text is one word without its quotes
};

// A script that cannot go on: the line it stopped at and why. The parser and every command raise it,
// and whoever runs the script catches it once.
struct Fault {
    int line = 0;
    std::string why;
    // Out of line, so each of the many faults a script can hit costs a call, not its own throw.
    [[noreturn]] static void raise(std::string why);
    // "script:LINE: why", as the driver reports it.
    std::string message() const;
};

// Splits every line and checks its shape: the command's name and how many words it takes, from the
// driver's command table. Names of objects, classes, fields and dumps are checked when the command
// runs. Raises Fault with the line.
std::vector<Command> parseScript(const std::string& text);

// Splits one line into words; a "quoted text" (with \" and \\ escapes) is one word. Raises Fault.
Words splitWords(const std::string& line);

} // namespace rt::host
