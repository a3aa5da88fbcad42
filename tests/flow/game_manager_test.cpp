/*
 * Exercises the manager that turns four saved ints into a built level: which template comes next,
 * what the level label shows and which flags are cleared. Keys written before the first frame are
 * what the manager finds at its start; afterwards a SetLevel call, the reset flag or
 * ResetSavedLevels brings about the next build. Most checks therefore advance the scene before
 * they read the live level's name, while the saved keys can already be read right after the call.
 * The remaining tests cover the state event, the delayed win and the NextLevel operation. Errors
 * are read as those logged since the last read, so one read covers one phase.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "flow/PrefKeys.h"
#include "flow_scene.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"

using namespace prefKeys;

namespace {

// Gives the name the scene recipe uses, padded to two digits: 5 becomes "Level05", seven
// characters in all, which builtIndex relies on.
std::string levelName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", index);
    return name;
}

// Reads the two digits back, "Level07" giving 7. With no live level the name is "", so the result
// is -1 and the range checks fail normally instead of std::stoi throwing.
int builtIndex(FlowScene& scene) {
    std::string name = scene.builtLevel();
    return name.size() == 7 ? std::stoi(name.substr(5)) : -1;
}

} // namespace

// No key is written before the first frame, so the defaults show: the template index counts from 0
// and the shown number from 1.
TEST(GameManagerStart, FreshInstallationCreatesTheKeysAndBuildsTheFirstTemplate) {
    FlowScene scene;
    scene.frames(1);
    EXPECT_EQ(scene.pref(Level), 0);
    EXPECT_EQ(scene.pref(LevelText), 1);
    EXPECT_EQ(scene.pref(Control), 0);
    EXPECT_EQ(scene.pref(LoseType), 0);
    EXPECT_EQ(scene.manager().levelNo, 0);
    EXPECT_EQ(scene.builtLevel(), "Level00");
    EXPECT_EQ(scene.manager().existingLevel->name(), "Level00");
    EXPECT_EQ(scene.label("Canvas/LevelText"), "1");
    EXPECT_TRUE(scene.errors().empty());
}

// Level and LevelText differ by one, the index counting from 0 and the label from 1. LoseType and
// levelNo get values unlike their defaults, so that the one being cleared and the other being left
// alone can both be seen.
TEST(GameManagerStart, SavedKeysRebuildTheSavedLevelAndClearTheLoseType) {
    FlowScene scene;
    scene.setPref(Level, 6);
    scene.setPref(LevelText, 7);
    scene.setPref(Control, 0);
    scene.setPref(LoseType, 1);
    scene.manager().levelNo = 9;
    scene.frames(1);
    EXPECT_EQ(scene.builtLevel(), "Level06");
    EXPECT_EQ(scene.pref(Level), 6);
    EXPECT_EQ(scene.pref(LevelText), 7);
    EXPECT_EQ(scene.pref(LoseType), 0);
    EXPECT_EQ(scene.manager().levelNo, 9) << "only a missing Level resets the jump target";
}

// The saved index runs one behind the shown number, so shown 2 expects Level01 and shown 20
// expects Level19, the last of the twenty templates. From 21 on the index is drawn at random,
// while LevelText goes on counting by one.
TEST(GameManagerSequence, InOrderUpToTwentyThenRandomFourToEighteenNeverTwiceRunning) {
    FlowScene scene;
    scene.frames(1);
    for (int shown = 2; shown <= 20; ++shown) {
        scene.manager().SetLevel(1);
        scene.frames(1);
        ASSERT_EQ(scene.builtLevel(), levelName(shown - 1)) << "level " << shown;
        ASSERT_EQ(scene.pref(LevelText), shown);
        ASSERT_EQ(scene.label("Canvas/LevelText"), std::to_string(shown));
        ASSERT_EQ(scene.pref(Control), 0);
    }
    std::set<int> seen;
    // The ordered part ended on index 19, so the first random draw is compared with that.
    int previous = 19;
    for (int shown = 21; shown <= 220; ++shown) {
        scene.manager().SetLevel(1);
        scene.frames(1);
        int index = builtIndex(scene);
        ASSERT_GE(index, 4) << "level " << shown;
        ASSERT_LE(index, 18) << "level " << shown;
        ASSERT_NE(index, previous) << "level " << shown;
        ASSERT_EQ(scene.pref(Level), index);
        ASSERT_EQ(scene.pref(LevelText), shown);
        seen.insert(index);
        previous = index;
    }
    // The indices 4 to 18 make 15 templates. With 200 draws, the chance that one of them never
    // comes up is tiny.
    EXPECT_EQ(seen.size(), 15u) << "every template of the random range comes up";
    EXPECT_TRUE(scene.errors().empty());
}

// Index 19 lies outside 4 to 18, so no draw can repeat it and a second draw is never needed. An
// index inside the range could need more draws, which would make the comparison below depend on
// luck.
TEST(GameManagerSequence, AnIndexOutsideTheRandomRangeNeedsExactlyOneDraw) {
    FlowScene scene;
    scene.frames(1);
    scene.setPref(Level, 19);
    scene.setPref(LevelText, 20);
    // A copy of the generator, taken before SetLevel so that both start from the same state. It
    // then predicts the draw without advancing the engine's own generator.
    rt::Random expected = scene.engine.random();
    scene.manager().SetLevel(1);
    // The upper bound of range is exclusive: 4 to 19 yields 4 to 18.
    EXPECT_EQ(scene.pref(Level), expected.range(4, 19));
    // Both generators must give the same next value, which shows that SetLevel advanced its own by
    // one draw. This call moves both on, so it has to come after the prediction.
    EXPECT_EQ(scene.engine.random().nextU64(), expected.nextU64()) << "one draw, no more";
    EXPECT_EQ(scene.pref(LevelText), 21);
}

// Any argument but 1 rebuilds the same level; every build clears the waste and both flags.
TEST(GameManagerSequence, RebuildKeepsTheLevelAndClearsWasteAndFlags) {
    for (int winLose : {0, 2, -1}) {
        FlowScene scene;
        scene.setPref(Level, 3);
        scene.setPref(LevelText, 4);
        scene.frames(1);
        for (const char* name : {"Struck", "LeftOver"}) scene.world().createObject(name).setTag("Waste");
        // Both flags are set after the first frame, because the build at the start clears LoseType
        // and takes a saved Control of 1 as an order to advance. Level staying at 3 below also
        // shows that the argument overrides that flag.
        scene.setPref(LoseType, 1);
        scene.setPref(Control, 1);
        scene.manager().SetLevel(winLose);
        // The two tagged objects are collected during the call itself; that they are gone from the
        // world is checked after a frame has run.
        EXPECT_EQ(scene.manager().wastedObjects.size(), 2u) << winLose;
        scene.frames(1);
        EXPECT_EQ(scene.builtLevel(), "Level03") << winLose;
        EXPECT_EQ(scene.pref(Level), 3);
        EXPECT_EQ(scene.pref(LevelText), 4);
        EXPECT_EQ(scene.pref(LoseType), 0);
        EXPECT_EQ(scene.pref(Control), 0);
        EXPECT_EQ(scene.world().findWithTag("Waste"), nullptr);
    }
}

// One jump through levelNo. The target counts from 0, so the shown number is lev + 1. Up to 19 the
// target is the template itself and both bounds are equal; from 20 on the template is random, as
// with lev 25, which shows 26 and builds one of 4 to 18.
struct JumpCase {
    const char* name;
    int lev;
    int firstIndex, lastIndex; // the template built after the reload lies in this range
    int shown;
};

class GameManagerJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(GameManagerJump, ResetFlagReloadsTheSceneAndBuildsTheChosenLevel) {
    const JumpCase& c = GetParam();
    FlowScene scene;
    scene.frames(1);
    scene.manager().levelNo = c.lev;
    scene.manager().reset = true;
    // Two frames leave time for the reload and for the first frame of the rebuilt scene. The
    // manager is fetched anew below because the reload replaces it, so a reference taken earlier
    // must not be used.
    scene.frames(2);
    int index = builtIndex(scene);
    EXPECT_GE(index, c.firstIndex);
    EXPECT_LE(index, c.lastIndex);
    EXPECT_EQ(scene.pref(LevelText), c.shown);
    EXPECT_EQ(scene.label("Canvas/LevelText"), std::to_string(c.shown));
    EXPECT_EQ(scene.pref(Control), 0);
    EXPECT_FALSE(scene.manager().reset) << "the reloaded manager does not jump again";
    EXPECT_TRUE(scene.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, GameManagerJump,
                         ::testing::Values(JumpCase{"Level5", 5, 5, 5, 6}, JumpCase{"Level1", 1, 1, 1, 2},
                                           JumpCase{"Level19", 19, 19, 19, 20},
                                           JumpCase{"Level20PicksAtRandom", 20, 4, 18, 21},
                                           JumpCase{"Level25PicksAtRandom", 25, 4, 18, 26}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level drops to 0 within the call, and the reload then builds the first template. LevelText is
// left alone, so the label reads 12 on Level00.
TEST(GameManagerReset, SavedLevelsStartAgainWhileTheShownNumberKeepsCounting) {
    FlowScene scene;
    scene.setPref(Level, 11);
    scene.setPref(LevelText, 12);
    scene.frames(1);
    scene.manager().ResetSavedLevels();
    EXPECT_EQ(scene.pref(Level), 0);
    scene.frames(2);
    EXPECT_EQ(scene.builtLevel(), "Level00");
    EXPECT_EQ(scene.pref(LevelText), 12);
    EXPECT_EQ(scene.label("Canvas/LevelText"), "12");
    EXPECT_TRUE(scene.errors().empty());
}

// Saved values that lead to a template index outside the list, with the number of templates the
// scene is made with.
struct OutsideCase {
    const char* name;
    int templates;
    int level, levelText, control; // saved before the scene starts
};

class GameManagerOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(GameManagerOutside, BuildStopsWithALoggedErrorAndTheSceneGoesOn) {
    const OutsideCase& c = GetParam();
    FlowScene scene({c.templates});
    scene.setPref(Level, c.level);
    scene.setPref(LevelText, c.levelText);
    scene.setPref(Control, c.control);
    // Stands for a level already present in the scene. Its absence afterwards shows that the old
    // level is removed before the bad index is reached.
    scene.world().createObject("Placed").setTag("Level");
    scene.frames(1);

    // This read also empties the list, so the last check of the test sees just the errors of the
    // jump.
    std::vector<std::string> errors = scene.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GameManager.start"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("index out of range"), std::string::npos) << errors[0];
    EXPECT_EQ(scene.builtLevel(), "") << "the placed level is removed and nothing replaces it";
    EXPECT_EQ(scene.pref(Control), c.control) << "the advance flag is kept";
    EXPECT_EQ(scene.panels(), "01000000") << "the screen flow still starts";

    // The manager keeps running: a jump to a level that exists works.
    scene.manager().levelNo = 3;
    scene.manager().reset = true;
    scene.frames(2);
    EXPECT_EQ(scene.builtLevel(), "Level03");
    EXPECT_TRUE(scene.errors().empty());
}

// Twenty templates have the indices 0 to 19, so 20 is the first one past the end. In the last row
// Control 1 advances from 4 to 5, while five templates end at index 4.
INSTANTIATE_TEST_SUITE_P(Table, GameManagerOutside,
                         ::testing::Values(OutsideCase{"LevelPastTheTemplates", 20, 20, 21, 0},
                                           OutsideCase{"NegativeLevel", 20, -1, 3, 0},
                                           OutsideCase{"LevelFarPastTheTemplates", 20, 25, 26, 0},
                                           // Too few templates: the in-order sequence runs past them.
                                           OutsideCase{"TooFewTemplatesForTheOrder", 5, 4, 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each pair is the new state followed by the one before. The repeated GameOver calls and the
// setter with an equal value add no pair. The second WinGame comes due after the state is already
// Win, so it adds none either.
TEST(GameManagerState, ChangesRaiseTheEventWithNewAndPreviousStateOnlyWhenTheValueChanges) {
    FlowScene scene;
    scene.frames(1);
    std::vector<std::pair<GameState, GameState>> seen;
    auto token =
        GameManager::GameStateChanged.add([&](GameState now, GameState was) { seen.emplace_back(now, was); });
    GameManager& gm = scene.manager();
    EXPECT_EQ(gm.GameState(), GameState::Prepare);
    gm.StartGame();
    EXPECT_FLOAT_EQ(gm.timeRemaining, 15);
    gm.GameOver();
    gm.GameOver();
    gm.setGameState(GameState::GameOver);
    gm.WinGame();
    scene.seconds(1);
    gm.WinGame();
    // The first WinGame is due after 5 seconds, or 300 frames: 60 have passed in the second above
    // and 239 more make 299, one short.
    scene.frames(239);
    EXPECT_EQ(gm.GameState(), GameState::GameOver) << "not before 5 seconds";
    scene.frames(1);
    EXPECT_EQ(gm.GameState(), GameState::Win);
    // The second WinGame was called 60 frames after the first and is due at frame 360. These 90
    // frames reach 390, so it has run before the pairs are compared.
    scene.seconds(1.5);
    // The event is static and outlives the scene, and the handler holds a reference to the local
    // vector, so it must be removed before the test returns. The one handler counted below is the
    // built-in one that does nothing.
    GameManager::GameStateChanged.remove(token);
    EXPECT_EQ(seen, (std::vector<std::pair<GameState, GameState>>{{GameState::Playing, GameState::Prepare},
                                                                  {GameState::GameOver, GameState::Playing},
                                                                  {GameState::Win, GameState::GameOver}}));
    EXPECT_EQ(GameManager::GameStateChanged.handlerCount(), 1u);
}

TEST(GameManagerNextLevel, FreezesThePlayerInItsIdlePoseAndRemovesThePlatforms) {
    for (bool withBody : {true, false}) {
        FlowScene scene;
        scene.frames(1);
        rt::GameObject& player = *scene.world().findPath("Player");
        rt::Rigidbody* body = withBody ? &scene.world().addComponent<rt::Rigidbody>(player) : nullptr;
        auto* animator = player.getComponent<rt::Animator>();
        // Leaves the idle pose first, so that a return to "Idle" can be told from never having
        // moved.
        animator->play("Run");
        for (const char* name : {"Floor", "Lift"}) scene.world().createObject(name).setTag("Platform");
        bool done = scene.manager().call("NextLevel");
        scene.frames(1);
        if (withBody) {
            EXPECT_TRUE(done);
            EXPECT_TRUE(body->isKinematic);
            EXPECT_EQ(animator->currentState(), "Idle");
            EXPECT_EQ(scene.world().findWithTag("Platform"), nullptr);
            EXPECT_TRUE(scene.errors().empty());
        } else {
            // Without a body the operation ends at once: the pose and the platforms stay.
            EXPECT_FALSE(done);
            EXPECT_EQ(animator->currentState(), "Run");
            EXPECT_NE(scene.world().findWithTag("Platform"), nullptr);
            ASSERT_EQ(scene.errors().size(), 1u);
        }
    }
}

// Control 1 makes the start advance, and INT_MAX plus one must come out as INT_MIN, in the key and
// in the label alike. Index 4 was the saved level and may not follow itself, so 5 to 18 is
// accepted.
TEST(GameManagerSequence, AShownNumberAtTheEndOfTheIntRangeWrapsAround) {
    FlowScene scene;
    scene.setPref(Level, 4);
    scene.setPref(LevelText, INT_MAX);
    scene.setPref(Control, 1);
    scene.frames(1);
    EXPECT_EQ(scene.pref(LevelText), INT_MIN);
    EXPECT_EQ(scene.label("Canvas/LevelText"), std::to_string(INT_MIN));
    int index = builtIndex(scene);
    EXPECT_TRUE(index >= 5 && index <= 18) << index;
    EXPECT_TRUE(scene.errors().empty());
}
