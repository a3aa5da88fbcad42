/*
 * Runs the game binary through the shell with its output sent to scratch files, and turns what a
 * sim script prints into dumps that tests can look up. runSim writes the script, calls runRuntoss,
 * then pairs each output line with the script's dump line at the same position. The lookups and
 * `printed` work on those pairs, so they rely on one output line for each dump. ContentCopy gives
 * a test its own content folder to edit.
 */
#include "support/sim_run.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace support {
namespace {

// Only makes up a path; the caller creates the file or folder. The process id keeps parallel test
// processes apart and the counter separates calls within one, as in "runtoss-test-4321-0-run".
std::filesystem::path scratch(const std::string& what) {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("runtoss-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + what);
}

// A file that cannot be opened reads as empty text, not as an error.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the script's dump lines, in order: what follows `dump`, trimmed.
std::vector<std::string> dumpNames(const std::string& script) {
    std::vector<std::string> names;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find_first_not_of(" \t");
        // The space is part of the match, so a longer word beginning with "dump" is passed over. "
        // dump view A/B" gives "view A/B".
        if (first == std::string::npos || line.compare(first, 5, "dump ") != 0) continue;
        const size_t from = line.find_first_not_of(" \t", first + 5);
        const size_t to = line.find_last_not_of(" \t\r");
        names.push_back(from == std::string::npos ? "" : line.substr(from, to - from + 1));
    }
    return names;
}

} // namespace

Run runRuntoss(const std::string& arguments) {
    const std::filesystem::path dir = scratch("run");
    std::filesystem::create_directories(dir);
    // The arguments go to the shell unquoted, so it splits them into words and a path with spaces
    // would need its own quotes.
    const std::string cmd = std::string(RUNTOSS_BINARY) + " " + arguments + " >" +
                            (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    const int raw = std::system(cmd.c_str());
    Run r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir / "out.txt");
    r.err = slurp(dir / "err.txt");
    std::filesystem::remove_all(dir);
    return r;
}

std::vector<nlohmann::json> SimRun::of(const std::string& what) const {
    std::vector<nlohmann::json> found;
    // A line that was not JSON is wrapped without a "dump" key, so it matches no kind here.
    for (const Dump& d : dumps)
        if (d.json.value("dump", "") == what) found.push_back(d.json);
    return found;
}

// The pointers lead into `dumps`, so they hold only while this SimRun lives and its list is
// unchanged.
std::vector<const Dump*> SimRun::named(const std::string& name) const {
    std::vector<const Dump*> found;
    for (const Dump& d : dumps)
        if (d.name == name) found.push_back(&d);
    return found;
}

const nlohmann::json& SimRun::dump(const std::string& name, size_t nth) const {
    const std::vector<const Dump*> lines = named(name);
    if (nth >= lines.size())
        throw std::out_of_range("`dump " + name + "` printed no line " + std::to_string(nth + 1) + "\n" +
                                describe());
    return lines[nth]->json;
}

std::string SimRun::describe() const {
    std::string s = "status " + std::to_string(status) + "\n";
    // Long dumps are cut to 400 characters to keep a failure message readable.
    for (const Dump& d : dumps) s += "dump " + d.name + ": " + d.line.substr(0, 400) + "\n";
    return s + err;
}

SimRun runSim(const std::string& script, const std::string& options) {
    const std::filesystem::path file = scratch("script.txt");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game reads it.
    std::ofstream(file) << script;
    const Run run = runRuntoss("sim " + options + " " + file.string());
    std::filesystem::remove(file);
    SimRun r;
    r.status = run.status;
    r.out = run.out;
    r.err = run.err;
    const std::vector<std::string> names = dumpNames(script);
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        // With exceptions turned off, text that is not JSON comes back as a discarded value, which
        // is wrapped below.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        const size_t at = r.dumps.size();
        // Output lines beyond the script's last dump get an empty name.
        r.dumps.push_back({at < names.size() ? names[at] : "", line,
                           j.is_discarded() ? nlohmann::json{{"unparsed", line}} : std::move(j)});
    }
    return r;
}

::testing::AssertionResult printed(const SimRun& run, const std::vector<Expect>& expected) {
    std::map<std::string, size_t> searchedTo; // per dump, how far into its lines the parts so far reach
    for (const Expect& e : expected) {
        std::string lines;
        for (const Dump* d : run.named(e.dump)) lines += d->line + "\n";
        if (lines.empty())
            return ::testing::AssertionFailure() << "no line of `dump " << e.dump << "`\n" << run.describe();
        // A dump's first search starts at 0, since the map creates the entry; later ones start
        // where the last match ended, so one piece of text cannot satisfy two parts.
        const size_t at = lines.find(e.fragment, searchedTo[e.dump]);
        if (at == std::string::npos)
            return ::testing::AssertionFailure()
                   << "`dump " << e.dump << "` lacks, after what came before: " << e.fragment << "\n"
                   << lines;
        searchedTo[e.dump] = at + e.fragment.size();
    }
    return ::testing::AssertionSuccess();
}

// `at` throws when a panel is not in the dump, so a renamed panel is not taken for a hidden one.
// Only the start screen showing gives "01000000".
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
    // The error code form reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Replaces the whole file; its folder must already exist, since a stream creates none.
void ContentCopy::write(const std::string& relative, const std::string& text) const {
    std::ofstream(std::filesystem::path(dir_) / relative, std::ios::binary | std::ios::trunc) << text;
}

std::string ContentCopy::read(const std::string& relative) const {
    return slurp(std::filesystem::path(dir_) / relative);
}

} // namespace support
