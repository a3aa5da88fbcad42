// The driver's command table: one row per script command, with how many words it takes and what runs
// it. A new command is a row and its handler in host/commands.cpp; the parser and the driver both read
// the table.
#pragma once

#include <cstddef>
#include <string>

#include "host/driver.h"

namespace rt::host {

struct CommandRow {
    const char* name;
    size_t minWords, maxWords; // how many words follow the name
    // Raises Fault when the words name nothing or are not what the command takes.
    RunResult (*run)(Driver& driver, const Words& args);
};

// The row of the command called `name`; null when there is none.
const CommandRow* findCommand(const std::string& name);

} // namespace rt::host
