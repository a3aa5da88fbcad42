// The headless driver: runs a script of touches, button presses and calls against a running engine
// and prints what the script asks to see as JSON lines. What each command and each dump does is one
// row of host/commands.cpp and host/dumps.cpp.
#pragma once

#include <string>
#include <vector>

#include "host/script.h"
#include "platform/core/engine.h"
#include "platform/core/function.h"

namespace rt::host {

enum class RunResult { Finished, ScriptFault, OutOfFrames };

struct DriverOptions {
    double fps = 60;
};

class Driver {
public:
    Driver(Engine& engine, DriverOptions options, rt::Function<void(const std::string&)> print);

    // Runs the commands in order. On a fault `error` says "script:LINE: why".
    RunResult run(const std::vector<Command>& commands, std::string& error);
    void runFrames(long long n);
    // One dump line, as `dump WHAT` prints it. Raises Fault when WHAT names nothing.
    std::string dump(const std::string& what);
    void print(const std::string& line) { print_(line); }
    Engine& engine() { return engine_; }

    // The script's names for things; each raises Fault when it names nothing.
    GameObject& objectAt(const std::string& path);
    // The object at `path`, or null while there is none; raises Fault only when `path` is no path.
    GameObject* findObject(const std::string& path);
    // The current instance of a class: its static instance where it has one, else the first active
    // one; a dump falls back on the first in the scene.
    Component& instanceOf(const std::string& className, bool forDump = false);
    // `CLASS` (its current instance) or `PATH:CLASS` (the component on that object).
    Component& componentAt(const std::string& target);

private:
    Engine& engine_;
    DriverOptions options_;
    rt::Function<void(const std::string&)> print_;
};

} // namespace rt::host
