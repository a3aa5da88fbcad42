// The reward panels as the player reaches them: scene buttons pressed through the headless driver, on
// the small scene in data/content, with the bindings the scene file gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sim_run.h"

namespace {

// One run of the driver: the name becomes the test's suffix, the script holds one command per
// line, and each expectation pairs the label of a dumped line with text that should appear in it.
struct PanelCase {
    const char* name;
    const char* script;
    std::vector<support::Expect> expected;
};

class RewardPanels : public ::testing::TestWithParam<PanelCase> {};

TEST_P(RewardPanels, Script) {
    const PanelCase& c = GetParam();
    // The data directory is a string literal macro, joined to its neighbours when compiled.
    const support::SimRun r =
        support::runSim(c.script, "--scene Rewards --content " RUNTOSS_TEST_DATA "/content");
    // A failed run stops the test here, since its output would only add misleading mismatches.
    ASSERT_EQ(r.status, 0) << r.describe();
    EXPECT_TRUE(support::printed(r, c.expected));
}

// Claim: 100 + 50 = 150, and the second click only leaves a warning. Chest: two openings already
// pay 40 + 85 = 125, which the labels count in 25 steps of 5 plus a closing frame, hence 26
// frames; the leave button follows after two seconds, within the 130 frames allowed. Skins: 400
// falls to 250 and then to 150. The 31 and 21 frames let each count end before the next purchase,
// and the body has item 1's colour in both dumps because that item is put back in use before the
// second.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardPanels,
    ::testing::Values(
        PanelCase{
            "claim",
            "pref int totalCoinKey 100\nframes 1\nclick Canvas/Win/Claim\ndump label Canvas/Win/Plus\n"
            "frames 12\nclick Canvas/Win/Claim\nframes 12\n"
            "dump label Canvas/Win/Total\ndump prefs\ndump log\n",
            {{"label Canvas/Win/Plus", R"("text":"+50")"},
             {"label Canvas/Win/Total", R"("text":"150")"},
             {"prefs", R"("totalCoinKey":{"type":"int","value":150})"},
             {"log",
              R"("errors":[],"warnings":["WinCoinScript.Gain: this win's reward is already claimed"])"}}},
        PanelCase{"chest",
                  "frames 1\ntext Canvas/Chest/Chest0/Amount 40\ntext Canvas/Chest/Chest1/Amount 85\n"
                  "click Canvas/Chest/Chest0\ndump component ChestUI\nclick Canvas/Chest/Chest1\ndump prefs\n"
                  "until visible Canvas/Chest/Star max 1\nframes 26\ndump label Canvas/Chest/Haul\n"
                  "dump label Canvas/Chest/Total\nuntil visible Canvas/Chest/Leave max 130\n"
                  "dump object Canvas/Chest/Star\ndump log\n",
                  {{"component ChestUI", R"("gainedCoin":40,)"},
                   {"component ChestUI", R"("i":1,)"},
                   {"prefs", R"("totalCoinKey":{"type":"int","value":125})"},
                   {"label Canvas/Chest/Haul", R"("text":"0")"},
                   {"label Canvas/Chest/Total", R"("text":"125")"},
                   {"object Canvas/Chest/Star", R"("name":"Star","tag":"Untagged","active":false)"},
                   {"log", R"("errors":[],"warnings":[])"}}},
        PanelCase{
            "skins",
            "pref int totalCoinKey 400\nframes 1\nclick Canvas/Skins/Item1/Buy\nframes 31\n"
            "dump label Canvas/Skins/Total\ndump object Player/Body\nclick Canvas/Skins/Item0/Buy\n"
            "frames 21\nclick Canvas/Skins/Item1/Use\nframes 1\ndump object Player/Body\ndump prefs\n"
            "dump buttons\ndump log\n",
            {{"label Canvas/Skins/Total", R"("text":"250")"},
             {"object Player/Body", R"("color":[0,1,0,1])"},
             {"object Player/Body", R"("color":[0,1,0,1])"},
             {"prefs",
              R"("prefs":{"buttonKey_0":{"type":"int","value":1},"buttonKey_1":{"type":"int","value":1},)"
              R"("imageKey":{"type":"int","value":1},"totalCoinKey":{"type":"int","value":150},)"
              R"("useKey_0":{"type":"int","value":0},"useKey_1":{"type":"int","value":1}})"},
             {"buttons", R"({"path":"Canvas/Skins/Item0/Use","active":true,"interactable":true)"},
             {"buttons", R"({"path":"Canvas/Skins/Item1/Use","active":true,"interactable":false)"},
             {"log", R"("errors":[],"warnings":[])"}}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

} // namespace
