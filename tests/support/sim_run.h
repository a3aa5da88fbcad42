// Runs the built game as a separate process, the way tools and bug reports run it, and reads back what
// it printed: `runtoss sim` scripts with their dump lines, each known by the script line that asked
// for it.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace support {

// What one run printed, standard output and standard error apart.
struct Run {
    int status = -1; // the exit status; -1 when the process did not exit by itself
    std::string out;
    std::string err;
};

// Runs `runtoss ARGUMENTS`; the arguments are a shell command line's words after the program.
Run runRuntoss(const std::string& arguments);

// One line a script's `dump` printed.
struct Dump {
    std::string name;    // what follows `dump` on the script line, e.g. "label Canvas/Win/Total"
    std::string line;    // as printed
    nlohmann::json json; // parsed; {"unparsed": line} when it is not JSON
};

struct SimRun {
    int status = -1;
    std::string out;         // standard output as printed
    std::string err;         // standard error
    std::vector<Dump> dumps; // in the order they were printed

    // The dumps of one kind ("panels", "label", ...), in order.
    std::vector<nlohmann::json> of(const std::string& what) const;
    // The lines printed by `dump NAME`, in order.
    std::vector<const Dump*> named(const std::string& name) const;
    // The n-th line `dump NAME` printed; raises std::out_of_range, saying what was printed, when there
    // is none.
    const nlohmann::json& dump(const std::string& name, size_t nth = 0) const;
    std::string describe() const;
};

// `options` go before the script, e.g. "--scene gLevelScene". The script is written to a scratch file.
SimRun runSim(const std::string& script, const std::string& options = "--scene gLevelScene");

// A part of what a dump printed. The parts expected of one dump are found in the order given, each after
// the one before, over the lines that dump printed in turn: two parts may sit in one line, or one in
// each of two lines of a dump asked for twice.
struct Expect {
    std::string dump;     // as written after `dump` in the script
    std::string fragment; // JSON text as the driver prints it
};
::testing::AssertionResult printed(const SimRun& run, const std::vector<Expect>& expected);

// The eight panels a "panels" dump names, as one string of 1/0 in the order the driver lists them:
// loading, start, play, win, lose, lose2, chest, level.
std::string panelBits(const nlohmann::json& panelsDump);

// A copy of the shipped content in a scratch folder, removed with the object.
class ContentCopy {
public:
    explicit ContentCopy(const std::string& name);
    ~ContentCopy();
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;
    const std::string& dir() const { return dir_; }
    void write(const std::string& relative, const std::string& text) const;
    std::string read(const std::string& relative) const;

private:
    std::string dir_;
};

} // namespace support
