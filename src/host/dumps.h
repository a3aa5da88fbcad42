// The driver's dumps: one JSON line each of what a script or a test asks to see. Each dump is a row of
// host/dumps.cpp: its name, how many words follow it, and the function that writes its fields.
#pragma once

#include "host/driver.h"

namespace rt::host {

// The line `dump WORDS` prints: `"frame"`, `"t"`, `"dump"` and the fields of the dump WORDS[0] names.
// Raises Fault when the words name no dump, or not what it takes.
std::string dumpLine(Driver& driver, const Words& words);

} // namespace rt::host
