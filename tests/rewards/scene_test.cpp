// The reward panels as the player reaches them: scene buttons pressed through the headless driver, on
// the small scene in data/content, with the bindings the scene file gives them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct SimRun {
    int status = -1;
    std::string out;
};

SimRun sim(const std::string& name, const std::string& script) {
    auto dir = std::filesystem::temp_directory_path() /
               ("runtoss-rewards-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = std::string(RUNTOSS_BINARY) +
                            " sim --scene Rewards --content " RUNTOSS_TEST_DATA "/content " +
                            (dir / "script.txt").string() + " >" + (dir / "out.txt").string() + " 2>&1";
    const int raw = std::system(cmd.c_str());
    SimRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir / "out.txt");
    r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return r;
}

struct PanelCase {
    const char* name;
    const char* script;
    std::vector<std::string> expected; // each must appear in the output, in this order
};

class RewardPanels : public ::testing::TestWithParam<PanelCase> {};

TEST_P(RewardPanels, Script) {
    const PanelCase& c = GetParam();
    const SimRun r = sim(c.name, c.script);
    ASSERT_EQ(r.status, 0) << r.out;
    size_t at = 0;
    for (const std::string& want : c.expected) {
        const size_t found = r.out.find(want, at);
        ASSERT_NE(found, std::string::npos) << "missing, in order: " << want << "\n" << r.out;
        at = found + want.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RewardPanels,
    ::testing::Values(
        PanelCase{"claim",
                  "pref int totalCoinKey 100\nframes 1\nclick Canvas/Win/Claim\ndump label Canvas/Win/Plus\n"
                  "frames 12\nclick Canvas/Win/Claim\nframes 12\n"
                  "dump label Canvas/Win/Total\ndump prefs\ndump log\n",
                  {R"("text":"+50")", R"("text":"150")", R"("totalCoinKey":{"type":"int","value":150})",
                   R"("errors":[],"warnings":["WinCoinScript.Gain: this win's reward is already claimed"])"}},
        PanelCase{"chest",
                  "frames 1\ntext Canvas/Chest/Chest0/Amount 40\ntext Canvas/Chest/Chest1/Amount 85\n"
                  "click Canvas/Chest/Chest0\ndump component ChestUI\nclick Canvas/Chest/Chest1\ndump prefs\n"
                  "until visible Canvas/Chest/Star max 1\nframes 26\ndump label Canvas/Chest/Haul\n"
                  "dump label Canvas/Chest/Total\nuntil visible Canvas/Chest/Leave max 130\n"
                  "dump object Canvas/Chest/Star\ndump log\n",
                  {R"("gainedCoin":40,)", R"("i":1,)", R"("totalCoinKey":{"type":"int","value":125})",
                   R"("text":"0")", R"("text":"125")", R"("name":"Star","tag":"Untagged","active":false)",
                   R"("errors":[],"warnings":[])"}},
        PanelCase{
            "skins",
            "pref int totalCoinKey 400\nframes 1\nclick Canvas/Skins/Item1/Buy\nframes 31\n"
            "dump label Canvas/Skins/Total\ndump object Player/Body\nclick Canvas/Skins/Item0/Buy\n"
            "frames 21\nclick Canvas/Skins/Item1/Use\nframes 1\ndump object Player/Body\ndump prefs\n"
            "dump buttons\ndump log\n",
            {R"("text":"250")", R"("color":[0,1,0,1])", R"("color":[0,1,0,1])",
             R"("prefs":{"buttonKey_0":{"type":"int","value":1},"buttonKey_1":{"type":"int","value":1},)"
             R"("imageKey":{"type":"int","value":1},"totalCoinKey":{"type":"int","value":150},)"
             R"("useKey_0":{"type":"int","value":0},"useKey_1":{"type":"int","value":1}})",
             R"({"path":"Canvas/Skins/Item0/Use","active":true,"interactable":true)",
             R"({"path":"Canvas/Skins/Item1/Use","active":true,"interactable":false)",
             R"("errors":[],"warnings":[])"}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

} // namespace
