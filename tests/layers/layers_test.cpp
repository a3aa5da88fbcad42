// The rooms of src/ and what each may include, checked over every source file: nothing stops a file from
// naming another room's header otherwise, since every room compiles with src/ on its include path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kGame = {"platform", "flow", "player", "round", "rewards"};

// Each room and the rooms its files may include (its own among them). The engine knows nothing of the
// game; the game's rooms use the engine and each other; content builds the game's scenes; the renderer
// draws the engine's objects; a host puts everything together.
const struct {
    const char* room;
    std::vector<std::string> mayInclude;
} kRules[] = {
    {"platform", {"platform"}},
    {"flow", kGame},
    {"player", kGame},
    {"round", kGame},
    {"rewards", kGame},
    {"content", {"platform", "flow", "player", "round", "rewards", "content"}},
    {"render", {"platform", "render"}},
    {"host", {"platform", "flow", "player", "round", "rewards", "content", "render", "host"}},
};

const std::vector<std::string>* rulesOf(const std::string& room) {
    for (const auto& rule : kRules)
        if (room == rule.room) return &rule.mayInclude;
    return nullptr;
}

std::string firstName(const fs::path& p) { return p.empty() ? "" : p.begin()->string(); }

// The room an include names: a quoted name is looked for beside the including file first, as the
// compiler does; otherwise it is read from the src/ root. Empty for a header of no room (the system's).
std::string roomOfInclude(const fs::path& src, const fs::path& file, char quote, const std::string& name) {
    if (quote == '"') {
        fs::path beside = (file.parent_path() / name).lexically_normal();
        if (fs::exists(beside)) {
            fs::path inSrc = beside.lexically_relative(src);
            return firstName(inSrc) == ".." ? "outside src" : firstName(inSrc);
        }
    }
    std::string room = firstName(fs::path(name).lexically_normal());
    return rulesOf(room) ? room : "";
}

// Every include under `src` that leaves the rooms its file's room may include, as
// "FILE includes NAME", and every source file in a room the rules do not know.
std::vector<std::string> strayIncludes(const fs::path& src) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<std::string> stray;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = entry.path().lexically_relative(src).generic_string();
        const std::vector<std::string>* allowed = rulesOf(firstName(fs::path(file)));
        if (!allowed) {
            stray.push_back(file + " is in no room of the rules");
            continue;
        }
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, m, include)) continue;
            std::string room = roomOfInclude(src, entry.path(), m[1].str()[0], m[2].str());
            if (!room.empty() && std::find(allowed->begin(), allowed->end(), room) == allowed->end())
                stray.push_back(file + " includes " + m[2].str());
        }
    }
    std::sort(stray.begin(), stray.end());
    return stray;
}

} // namespace

TEST(Layers, EveryRoomIncludesOnlyWhatItsRuleAllows) {
    const std::vector<std::string> stray = strayIncludes(fs::path(RUNTOSS_SOURCE_DIR) / "src");
    EXPECT_TRUE(stray.empty()) << ::testing::PrintToString(stray);
}

TEST(Layers, AnEngineFileThatReachesIntoTheGameIsNamedForEachWay) {
    const std::vector<std::string> expected = {
        "platform/core/probe.cpp includes ../../round/Shooting.h",
        "platform/core/probe.cpp includes host/driver.h",
        "platform/core/probe.cpp includes round/Shooting.h",
    };
    EXPECT_EQ(strayIncludes(fs::path(RUNTOSS_TEST_DATA) / "src"), expected);
}
