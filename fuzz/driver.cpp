// Runs arbitrary bytes as a whole driver script against the level scene: every command, with the
// game's own classes behind the names a script reaches. Each input starts from a freshly loaded
// level and a fresh preference store, and runs a bounded number of frames.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/driver.h"
#include "host/game_setup.h"
#include "host/script.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"

namespace {

// Enough frames for a run, a throw and a panel to open; few enough to keep the fuzzer fast.
constexpr int kMaxFrames = 90;

// Caps how many frames a command may run: a count is cut down, and an `until` without a limit gets
// one.
void boundFrames(rt::host::Command& c) {
    int n = 0;
    if (c.name == "frames" && rt::tryParseInt(c.args[0], n) && n > kMaxFrames)
        c.args[0] = std::to_string(kMaxFrames);
    if (c.name != "until") return;
    const size_t size = c.args.size();
    if (size >= 3 && c.args[size - 2] == "max") {
        if (rt::tryParseInt(c.args.back(), n) && n > kMaxFrames) c.args.back() = std::to_string(kMaxFrames);
    } else {
        c.args.insert(c.args.end(), {"max", std::to_string(kMaxFrames)});
    }
}

rt::Engine& levelEngine() {
    static const std::unique_ptr<rt::Engine> engine = [] {
        rt::setLogEcho(false);
        rt::host::GameOptions options;
        options.firstScene = "gLevelScene";
        return rt::host::makeGameEngine(options);
    }();
    if (!engine) std::abort();
    return *engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<rt::host::Command> commands;
    try {
        commands = rt::host::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const rt::host::Fault&) {
        return 0;
    }
    // Scripts are long enough at this size to reach every panel; longer ones only repeat.
    if (commands.size() > 64) return -1;
    long long frames = 0;
    for (rt::host::Command& c : commands) boundFrames(c);
    for (const rt::host::Command& c : commands)
        if (c.name == "frames" || c.name == "until") frames += kMaxFrames;
    if (frames > 8 * kMaxFrames) return -1;

    rt::Engine& engine = levelEngine();
    rt::setPrefs(rt::makeMemoryPrefs());
    engine.loadScene("gLevelScene");
    rt::host::Driver driver(engine, rt::host::DriverOptions{}, [](const std::string& line) {
        if (line.empty() || line.front() != '{' || line.back() != '}') std::abort();
    });
    std::string error;
    const rt::host::RunResult result = driver.run(commands, error);
    if ((result == rt::host::RunResult::Finished) != error.empty()) std::abort();
    if (!error.empty() && error.rfind("script:", 0) != 0) std::abort();
    rt::takeKeptLog();
    return 0;
}
