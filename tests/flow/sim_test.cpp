// The level flow driven the way players and bots drive it: scene buttons and calls through the
// headless driver, on the small level scene in data/content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct SimRun {
    int status = -1;
    std::string out;
};

SimRun sim(const std::string& name, const std::string& script) {
    auto dir =
        std::filesystem::temp_directory_path() / ("runtoss-flow-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = std::string(RUNTOSS_BINARY) +
                      " sim --scene gLevelScene --content " RUNTOSS_TEST_DATA "/content " +
                      (dir / "script.txt").string() + " >" + (dir / "out.txt").string() + " 2>&1";
    int raw = std::system(cmd.c_str());
    SimRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir / "out.txt");
    r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return r;
}

const char* const kStartPanel =
    R"("panels":{"loadingScreen":false,"startScreen":true,"playScreen":false,"winScreen":false,)"
    R"("loseScreen":false,"loseScreen2":false,"chestScreen":false,"levelScreen":false})";
const char* const kPlayPanel =
    R"("panels":{"loadingScreen":false,"startScreen":false,"playScreen":true,"winScreen":false,)"
    R"("loseScreen":false,"loseScreen2":false,"chestScreen":false,"levelScreen":false})";

struct FlowCase {
    const char* name;
    const char* script;
    std::vector<std::string> expected; // each must appear in the output, in this order
};

} // namespace

class FlowThroughDriver : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowThroughDriver, Script) {
    const FlowCase& c = GetParam();
    SimRun r = sim(c.name, c.script);
    ASSERT_EQ(r.status, 0) << r.out;
    size_t at = 0;
    for (const std::string& want : c.expected) {
        size_t found = r.out.find(want, at);
        ASSERT_NE(found, std::string::npos) << "missing, in order: " << want << "\n" << r.out;
        at = found + want.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlowThroughDriver,
    ::testing::Values(
        FlowCase{"fresh",
                 "frames 1\ndump prefs\ndump panels\ndump label Canvas/LevelText\ndump tag Level\n"
                 "click Canvas/Start/Play\ndump panels\n",
                 {R"("Control":{"type":"int","value":0},"Level":{"type":"int","value":0},)"
                  R"("LevelText":{"type":"int","value":1},"LoseType":{"type":"int","value":0}})",
                  kStartPanel, R"("text":"1")", R"("objects":[{"path":"First")", kPlayPanel}},
        FlowCase{"jump",
                 "frames 1\ncall UIManager.LevelGameUI\nclick Canvas/LevelPanel/Jump\nframes 2\n"
                 "dump tag Level\ndump label Canvas/LevelText\ndump panels\ndump log\n",
                 {R"("objects":[{"path":"Second")", R"("text":"2")", kStartPanel, R"("errors":[])"}},
        FlowCase{"reset",
                 "pref int Level 1\npref int LevelText 12\nframes 1\ncall UIManager.LevelGameUI\n"
                 "click Canvas/LevelPanel/Reset\nframes 2\ndump tag Level\ndump label Canvas/LevelText\n",
                 {R"("objects":[{"path":"First")", R"("text":"12")"}},
        FlowCase{
            "outside",
            "pref int Level 2\nframes 1\ndump log\ndump tag Level\ndump panels\nclick Canvas/Start/Play\n"
            "frames 1\ndump panels\n",
            {"GameManager.start: index out of range", R"("objects":[])", kStartPanel, kPlayPanel}},
        // Every loss asks for the interstitial, also with a lose panel already showing; a reload after
        // each close makes every ask visible as a show.
        FlowCase{
            "interstitial_every_loss",
            "ads interstitial fill\nframes 5\ncall UIManager.LoseGameUI 0\nframes 120\n"
            "call UIManager.LoseGameUI 0\nframes 120\ncall UIManager.LoseGameUI 2\ndump ads\ndump panels\n",
            {R"("interstitial":{"loaded":false,"loads":3,"failures":0,"shows":3})",
             R"("loseScreen":true,"loseScreen2":false)"}},
        FlowCase{"win_state",
                 "frames 1\ncall GameManager.StartGame\nuntil state Playing max 1\ncall GameManager.WinGame\n"
                 "until state Win max 400\ndump component GameManager\n",
                 {R"("_gameState":5)"}}),
    [](const auto& info) { return std::string(info.param.name); });
