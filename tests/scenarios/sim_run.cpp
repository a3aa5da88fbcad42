/*
 * Runs the game binary as a child process and turns what it prints into values a test can check.
 * Each run gets its own scratch folder for the script and the two captured streams, and the folder
 * is removed once both have been read back. Standard output is parsed line by line into dumps,
 * which are then picked out by kind. A content copy lives in a scratch folder of its own for as
 * long as its object does, so it must outlive the runs that are pointed at it.
 */
#include "sim_run.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace scenario {
namespace {

// The process id keeps parallel test processes apart and the counter separates calls within one,
// as in "runtoss-scenario-4242-0-run" and then "runtoss-scenario-4242-1-run". Only the path is
// made here, not the folder.
std::filesystem::path scratch(const std::string& what) {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("runtoss-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + what);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::vector<nlohmann::json> SimRun::of(const std::string& what) const {
    std::vector<nlohmann::json> found;
    // The space added to the prefix lets "tag" match "tag Level" but not "tags". A line kept as
    // "unparsed" has no "dump" key, so it falls back to "" and is not picked.
    for (const nlohmann::json& d : dumps)
        if (d.value("dump", "") == what || d.value("dump", "").rfind(what + " ", 0) == 0) found.push_back(d);
    return found;
}

std::string SimRun::describe() const {
    std::string s = "status " + std::to_string(status) + "\n";
    for (const nlohmann::json& d : dumps) s += d.dump().substr(0, 400) + "\n";
    return s + errors;
}

SimRun runSim(const std::string& script, const std::string& options) {
    std::filesystem::path dir = scratch("run");
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = std::string(RUNTOSS_BINARY) + " sim " + options + " " + (dir / "script.txt").string() +
                      " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    int raw = std::system(cmd.c_str());
    SimRun r;
    // `system` returns a wait status, not an exit code, so it has to be unpacked; -1 stands for
    // anything but a normal exit.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream out(slurp(dir / "out.txt"));
    for (std::string line; std::getline(out, line);) {
        // With exceptions turned off, a line that is not JSON comes back discarded and is kept in
        // its place as text, so `describe` still shows it.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        r.dumps.push_back(j.is_discarded() ? nlohmann::json{{"unparsed", line}} : j);
    }
    r.errors = slurp(dir / "err.txt");
    std::filesystem::remove_all(dir);
    return r;
}

std::string panelBits(const nlohmann::json& panelsDump) {
    std::string bits;
    for (const char* name : {"loadingScreen", "startScreen", "playScreen", "winScreen", "loseScreen",
                             "loseScreen2", "chestScreen", "levelScreen"})
        bits += panelsDump.at("panels").at(name).get<bool>() ? '1' : '0';
    return bits;
}

ContentCopy::ContentCopy(const std::string& name) : dir_(scratch(name).string()) {
    std::filesystem::copy(RUNTOSS_CONTENT_DIR, dir_, std::filesystem::copy_options::recursive);
}

ContentCopy::~ContentCopy() {
    // The error code overload keeps a failed removal from throwing, which in a destructor would
    // end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ContentCopy::write(const std::string& relative, const std::string& text) const {
    std::ofstream(std::filesystem::path(dir_) / relative, std::ios::binary | std::ios::trunc) << text;
}

std::string ContentCopy::read(const std::string& relative) const {
    return slurp(std::filesystem::path(dir_) / relative);
}

} // namespace scenario
