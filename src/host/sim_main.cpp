/*
 * Runs the game without a window: it reads the options and the script, builds an engine, lets a
 * driver carry out the commands and turns the outcome into an exit status. The script is read and
 * parsed before the engine exists, so a malformed one ends early. Callers such as the picture
 * command join in through hooks, one before the first command and one after a finished run.
 */
#include "host/sim_main.h"
#include "host/arguments.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/driver.h"
#include "host/game_setup.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"

namespace rt::host {
namespace {

constexpr size_t kMaxScriptBytes = 16u << 20;

int usage(const std::string& why) {
    std::fprintf(stderr, "runtoss sim: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: runtoss sim [--content DIR] [--prefs FILE] [--scene NAME] [--fps N] [--seed N]\n"
                 "                   [--frames N] [--screen WxH] [SCRIPT | -]\n");
    return 2;
}

// Reads at most kMaxScriptBytes as the text streams in, so `/dev/zero` or an endless pipe ends with
// an error instead of filling memory. Empty `why` on success. Through stdio rather than streams: a
// start of the game would otherwise set up the stream library's locales for this one read.
std::string readScript(const std::string& path, std::string& text) {
    std::FILE* file = stdin;
    if (path != "-") {
        struct stat info;
        // Opening a folder for reading can succeed on Linux and fail at the first read, so it is
        // told apart here with a clearer message.
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "it is a folder";
        file = std::fopen(path.c_str(), "rb");
        if (!file) return std::strerror(errno);
    }
    text.clear();
    std::string why;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        // Checked before appending, so the text never grows past the limit; a script of exactly
        // that size is accepted.
        if (text.size() + got > kMaxScriptBytes) {
            why = "it is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
            break;
        }
        text.append(buffer, got);
    }
    // Keeps the size message if there is one. fread returns 0 both at the end and on an error, and
    // ferror tells them apart.
    if (why.empty() && std::ferror(file)) why = "a read failed";
    // stdin belongs to the process and is left open.
    if (file != stdin) std::fclose(file);
    return why;
}

} // namespace

int runSim(int argc, char** argv, const SimHooks& hooks) {
    GameOptions options;
    std::string prefsPath, scriptPath;
    int fps = 60, extraFrames = 0, seed = 1;
    Arguments args(argc, argv);
    for (std::string arg; args.next(arg);) {
        if (arg == "--content") {
            if (!args.value(options.contentDir)) return usage("--content needs a folder");
        } else if (arg == "--prefs") {
            if (!args.value(prefsPath)) return usage("--prefs needs a file");
        } else if (arg == "--scene") {
            if (!args.value(options.firstScene)) return usage("--scene needs a name");
        } else if (arg == "--fps") {
            if (!args.number(fps, 1) || fps > 10000)
                return usage("--fps needs a whole number from 1 to 10000");
        } else if (arg == "--seed") {
            if (!args.number(seed, 0)) return usage("--seed needs a whole number");
        } else if (arg == "--screen") {
            std::string size;
            if (!args.value(size) || !parseScreenSize(size.c_str(), options.screen))
                return usage("--screen needs WIDTHxHEIGHT in pixels, each 1 to 16384");
        } else if (arg == "--frames") {
            if (!args.number(extraFrames, 0)) return usage("--frames needs a whole number");
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usage("unknown option " + arg);
        } else if (scriptPath.empty()) {
            scriptPath = arg;
        } else {
            return usage("only one script");
        }
    }
    options.seed = static_cast<uint64_t>(seed);

    std::string text;
    // With no script the text stays empty and parses to no commands, so the run consists of the
    // --frames frames.
    if (!scriptPath.empty())
        if (const std::string why = readScript(scriptPath, text); !why.empty())
            return usage("cannot read the script " + scriptPath + ": " + why);
    std::vector<Command> commands;
    try {
        commands = parseScript(text);
    } catch (const Fault& bad) {
        std::fprintf(stderr, "%s\n", bad.message().c_str());
        return 2;
    }

    setLogEchoLevel(LogLevel::Error);
    // Set before the engine is made, so whatever reads preferences during its start finds the
    // chosen store. Without --prefs they live in memory and leave no file.
    setPrefs(prefsPath.empty() ? makeMemoryPrefs() : makeFilePrefs(prefsPath));
    std::unique_ptr<Engine> engine = makeGameEngine(options);
    if (!engine) return usage("the content has no scene \"" + options.firstScene + "\"");
    // A refused start ends with status 1 before any command runs.
    if (hooks.started && !hooks.started(*engine)) return 1;

    // Output lines are written by length, so a NUL inside one does not cut it short.
    Driver driver(*engine, DriverOptions{static_cast<double>(fps)}, [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });
    std::string error;
    RunResult result = driver.run(commands, error);
    // The extra frames follow a finished script and come before the finished hook, so a picture
    // shows the state after them.
    if (result == RunResult::Finished) driver.runFrames(extraFrames);
    // The order of the tests matters: the hook is skipped after a failed run and when none was
    // given, and both count as hooked.
    bool hooked = result != RunResult::Finished || !hooks.finished || hooks.finished(*engine);
    // Flushed before the error goes to stderr, so the two keep their order when they share a
    // terminal or a file.
    std::fflush(stdout);
    // The engine goes first, while its preferences are still in place; then an empty memory store
    // replaces them.
    engine.reset();
    setPrefs(makeMemoryPrefs());
    // The status is 0 for success, 1 when a hook refused, 2 for bad usage or a script fault, and 3
    // for any other ending of the run.
    if (result == RunResult::Finished) return hooked ? 0 : 1;
    std::fprintf(stderr, "%s\n", error.c_str());
    return result == RunResult::ScriptFault ? 2 : 3;
}

} // namespace rt::host
