// What a portal is told while the bot plays: loading over once, gameplay started and stopped around
// every attempt, a happy moment for each win and none for a loss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/UIManager.h"
#include "host/bot.h"
#include "host/game_setup.h"
#include "host/game_view.h"
#include "host/moments.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

// Plays the level scene one fixed step at a time and collects in `told`, in order, the name of
// each moment the watch reports.
class Moments : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setLogEcho(false);
        // An empty store goes in before the engine is made, so the game does not start from values
        // an earlier test saved.
        rt::setPrefs(rt::makeMemoryPrefs());
        rt::host::GameOptions options;
        options.firstScene = "gLevelScene";
        engine = rt::host::makeGameEngine(options);
        ASSERT_TRUE(engine);
        bot = std::make_unique<rt::host::Bot>(*engine);
    }
    // The echo is a global setting, so it is put back for the tests that follow.
    void TearDown() override { rt::setLogEcho(true); }

    // Plays with the bot until `done` holds or `frames` have run.
    template <class Done> void play(int frames, Done done) {
        // `done` is asked before each step. Running out of frames is not reported here, so callers
        // check `told` or the state afterwards.
        rt::host::GameView view(*engine);
        for (int i = 0; i < frames && !done(view); ++i) step(true);
    }
    // The bot acts before the frame, so that frame sees its input; the watch looks after it.
    void step(bool botPlays) {
        if (botPlays) bot->act();
        engine->frame(1.0 / 60);
        for (rt::host::Moment m : watch.look(*engine)) told.push_back(rt::host::momentName(m));
    }

    std::unique_ptr<rt::Engine> engine;
    // Declared after the engine, so it is destroyed before the engine it was built on.
    std::unique_ptr<rt::host::Bot> bot;
    rt::host::MomentWatch watch;
    std::vector<std::string> told;
};

TEST_F(Moments, AWonLevelThenTheNextOne) {
    play(60 * 90, [](auto& view) { return view.panelShown("winScreen"); });
    ASSERT_EQ(told,
              (std::vector<std::string>{"loadingFinished", "gameplayStart", "gameplayStop", "happyMoment"}));
    play(60 * 30, [](auto& view) { return view.panelShown("playScreen") && !view.panelShown("winScreen"); });
    // Leaves a few frames for the start to be reported after the panels change.
    for (int i = 0; i < 10; ++i) step(true);
    EXPECT_EQ(told.back(), "gameplayStart") << "the next level is played again";
    // Five in all: the second level adds only its start, with no second loadingFinished.
    EXPECT_EQ(told.size(), 5u);
}

TEST_F(Moments, ALostRunStopsGameplayWithoutAHappyMoment) {
    play(60 * 20,
         [](auto& view) { return view.panelShown("playScreen") && !view.panelShown("startScreen"); });
    for (int i = 0; i < 30; ++i) step(true);
    ASSERT_EQ(told, (std::vector<std::string>{"loadingFinished", "gameplayStart"}));
    ASSERT_TRUE(UIManager::ui);
    // The loss is called directly, and the bot stays idle afterwards so that it cannot start
    // another attempt.
    UIManager::ui->LoseGameUI(0);
    for (int i = 0; i < 30; ++i) step(false);
    EXPECT_EQ(told, (std::vector<std::string>{"loadingFinished", "gameplayStart", "gameplayStop"}));
}

} // namespace
