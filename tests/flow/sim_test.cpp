// The level flow driven the way players and bots drive it: scene buttons and calls through the
// headless driver, on the small level scene in data/content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sim_run.h"

namespace {

// Adjacent literals join into one piece of the printed JSON. It spells out all eight panels in
// order, so a match also proves that the other seven are hidden.
const char* const kStartPanel =
    R"("panels":{"loadingScreen":false,"startScreen":true,"playScreen":false,"winScreen":false,)"
    R"("loseScreen":false,"loseScreen2":false,"chestScreen":false,"levelScreen":false})";
const char* const kPlayPanel =
    R"("panels":{"loadingScreen":false,"startScreen":false,"playScreen":true,"winScreen":false,)"
    R"("loseScreen":false,"loseScreen2":false,"chestScreen":false,"levelScreen":false})";

// One script with a command per line, and the text its output must hold. Each expected pair names
// a dump and a piece of what that dump prints, listed in script order; "panels" can thus appear
// twice, as in "fresh", before and after the click on Play.
struct FlowCase {
    const char* name;
    const char* script;
    std::vector<support::Expect> expected;
};

} // namespace

class FlowThroughDriver : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowThroughDriver, Script) {
    const FlowCase& c = GetParam();
    const support::SimRun r =
        support::runSim(c.script, "--scene gLevelScene --content " RUNTOSS_TEST_DATA "/content");
    // Ends the test here when the run failed, so that the failure shows the run's own description
    // and not a list of unmatched text.
    ASSERT_EQ(r.status, 0) << r.describe();
    EXPECT_TRUE(support::printed(r, c.expected));
}

// The content scene has two level templates, "First" and "Second", so index 1 is the last valid
// one and a saved Level of 2 gives the "outside" error. In "jump" the start panel is expected
// again because the reload begins the screen flow anew. In "reset" the level returns to "First"
// while the label keeps 12. The interstitial row dumps right after the third loss: three loads and
// three shows, and nothing loaded at that moment.
INSTANTIATE_TEST_SUITE_P(
    Table, FlowThroughDriver,
    ::testing::Values(
        FlowCase{"fresh",
                 "frames 1\ndump prefs\ndump panels\ndump label Canvas/LevelText\ndump tag Level\n"
                 "click Canvas/Start/Play\ndump panels\n",
                 {{"prefs", R"("Control":{"type":"int","value":0},"Level":{"type":"int","value":0},)"
                            R"("LevelText":{"type":"int","value":1},"LoseType":{"type":"int","value":0}})"},
                  {"panels", kStartPanel},
                  {"label Canvas/LevelText", R"("text":"1")"},
                  {"tag Level", R"("objects":[{"path":"First")"},
                  {"panels", kPlayPanel}}},
        FlowCase{"jump",
                 "frames 1\ncall UIManager.LevelGameUI\nclick Canvas/LevelPanel/Jump\nframes 2\n"
                 "dump tag Level\ndump label Canvas/LevelText\ndump panels\ndump log\n",
                 {{"tag Level", R"("objects":[{"path":"Second")"},
                  {"label Canvas/LevelText", R"("text":"2")"},
                  {"panels", kStartPanel},
                  {"log", R"("errors":[])"}}},
        FlowCase{
            "reset",
            "pref int Level 1\npref int LevelText 12\nframes 1\ncall UIManager.LevelGameUI\n"
            "click Canvas/LevelPanel/Reset\nframes 2\ndump tag Level\ndump label Canvas/LevelText\n",
            {{"tag Level", R"("objects":[{"path":"First")"}, {"label Canvas/LevelText", R"("text":"12")"}}},
        FlowCase{
            "outside",
            "pref int Level 2\nframes 1\ndump log\ndump tag Level\ndump panels\nclick Canvas/Start/Play\n"
            "frames 1\ndump panels\n",
            {{"log", "GameManager.start: index out of range"},
             {"tag Level", R"("objects":[])"},
             {"panels", kStartPanel},
             {"panels", kPlayPanel}}},
        // Every loss asks for the interstitial, also with a lose panel already showing; a reload after
        // each close makes every ask visible as a show.
        FlowCase{
            "interstitial_every_loss",
            "ads interstitial fill\nframes 5\ncall UIManager.LoseGameUI 0\nframes 120\n"
            "call UIManager.LoseGameUI 0\nframes 120\ncall UIManager.LoseGameUI 2\ndump ads\ndump panels\n",
            {{"ads", R"("interstitial":{"loaded":false,"loads":3,"failures":0,"shows":3})"},
             {"panels", R"("loseScreen":true,"loseScreen2":false)"}}},
        FlowCase{"win_state",
                 "frames 1\ncall GameManager.StartGame\nuntil state Playing max 1\ncall GameManager.WinGame\n"
                 "until state Win max 400\ndump component GameManager\n",
                 {{"component GameManager", R"("_gameState":5)"}}}),
    [](const auto& info) { return std::string(info.param.name); });
