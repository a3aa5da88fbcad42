// Runs the built game headless (`runtoss sim`) on the shipped content and reads back what the script
// dumped, one JSON object per line.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace scenario {

struct SimRun {
    int status = -1;
    std::vector<nlohmann::json> dumps; // every line of standard output, in order
    std::string errors;                // standard error

    // The dumps of one kind ("panels", "label", ...), in order.
    std::vector<nlohmann::json> of(const std::string& what) const;
    std::string describe() const;
};

// `options` go before the script, e.g. "--scene gLevelScene". The script is written to a scratch file.
SimRun runSim(const std::string& script, const std::string& options = "--scene gLevelScene");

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

} // namespace scenario
