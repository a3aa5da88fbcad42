// The headless driver: runs a script of touches, button presses and calls against a running engine
// and prints what the script asks to see as JSON lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/script.h"
#include "platform/core/engine.h"

namespace rt::host {

enum class RunResult { Finished, ScriptFault, OutOfFrames };

struct DriverOptions {
    double fps = 60;
};

class Driver {
public:
    Driver(Engine& engine, DriverOptions options, std::function<void(const std::string&)> print);

    // Runs the commands in order. On a fault `error` says "script:LINE: why".
    RunResult run(const std::vector<Command>& commands, std::string& error);
    void runFrames(long long n);
    // One dump line, as `dump WHAT` prints it; false with `why` when WHAT names nothing.
    bool dump(const std::string& what, std::string& line, std::string& why);

private:
    struct Fault {
        std::string why;
        // Out of line, so each of the many faults a script can hit costs a call, not its own throw.
        [[noreturn]] static void raise(std::string why);
    };
    RunResult execute(const Command& c);
    bool dumpWords(const std::vector<std::string>& words, std::string& line, std::string& why);
    bool condition(const std::vector<std::string>& words, size_t from);
    void checkPath(const std::string& path);
    GameObject& objectAt(const std::string& path);
    Component& instanceOf(const std::string& className, bool forDump = false);
    Component& componentAt(const std::string& target);
    Value parseArgument(const std::string& word, const std::string& kind);
    std::string fieldText(const Component& c, const std::string& field);
    void header(class JsonWriter& w, const std::string& what);
    void writeComponentFields(class JsonWriter& w, const Component& c);

    Engine& engine_;
    DriverOptions options_;
    std::function<void(const std::string&)> print_;
};

} // namespace rt::host
