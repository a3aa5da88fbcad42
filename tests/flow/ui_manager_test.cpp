/*
 * Tests the screen flow on a built scene: switching between the eight panels, the coin label, and
 * the Replay and NextScene operations that combine a panel switch with a level build. Panels are
 * compared as a string of digits in one fixed order, which the helper, the tables and the scene
 * share. Operations are mostly called by name, so a failure inside one comes back as false and a
 * logged error. A frame has to run before the first operation, so that the start panel set by the
 * flow's own start does not overwrite the result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "flow/PrefKeys.h"
#include "flow_scene.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "player/CharacterControl.h"
#include "round/Shooting.h"

using namespace prefKeys;

namespace {

// Puts the panels into a given state directly, without going through an operation. The array must
// keep the order that FlowScene::panels() prints, and the pattern may have at most eight
// characters, one for each entry.
void showAll(FlowScene& scene, const std::string& pattern) {
    UIManager& ui = scene.ui();
    rt::ObjectRef UIManager::*panels[] = {
        &UIManager::loadingScreen, &UIManager::startScreen, &UIManager::playScreen,  &UIManager::winScreen,
        &UIManager::loseScreen,    &UIManager::loseScreen2, &UIManager::chestScreen, &UIManager::levelScreen};
    for (size_t i = 0; i < pattern.size(); ++i) (ui.*panels[i])->setActive(pattern[i] == '1');
}

// INT_MIN marks a missing argument because 0 and negative numbers are real arguments in the table,
// such as -3.
constexpr int kNoArgument = INT_MIN;

// Panels in the fixed order, '1' on, '0' off, 'k' kept as it was.
struct SwitchCase {
    const char* op;
    int arg; // kNoArgument: the operation takes none
    const char* panels;
};

// Fills in the kept panels from the state before the switch: "00001k00" after "10101010" becomes
// "00001000", and after "11111111" it becomes "00001100". Both strings need the same length.
std::string expect(const char* table, const std::string& before) {
    std::string out = table;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == 'k') out[i] = before[i];
    return out;
}

} // namespace

class UIManagerSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(UIManagerSwitch, ShowsItsPanelsAndHidesTheOthers) {
    const SwitchCase& c = GetParam();
    // Starting with all panels on proves the hiding, all off proves the showing, and a kept panel
    // has to follow whichever state it had.
    for (std::string before : {"11111111", "00000000", "10101010"}) {
        FlowScene scene;
        scene.frames(1);
        showAll(scene, before);
        rt::Value arg(c.arg);
        ASSERT_TRUE(scene.ui().call(c.op, c.arg == kNoArgument ? nullptr : &arg));
        EXPECT_EQ(scene.panels(), expect(c.panels, before)) << c.op << " " << c.arg << " from " << before;
        EXPECT_TRUE(scene.errors().empty());
    }
}

// LoseGameUI shows the first lose panel for 0 and the second for 1, leaving the other one as it
// was. Other values, here 2 and -3, hide the remaining six panels and touch neither lose panel.
INSTANTIATE_TEST_SUITE_P(
    Table, UIManagerSwitch,
    ::testing::Values(SwitchCase{"StartGameUI", kNoArgument, "01000000"},
                      SwitchCase{"LoadGameUI", kNoArgument, "10000000"},
                      SwitchCase{"PlayGameUI", kNoArgument, "00100000"},
                      SwitchCase{"WinGameUI", kNoArgument, "00010000"},
                      SwitchCase{"LoseGameUI", 0, "00001k00"}, SwitchCase{"LoseGameUI", 1, "0000k100"},
                      SwitchCase{"LoseGameUI", 2, "0000kk00"}, SwitchCase{"LoseGameUI", -3, "0000kk00"},
                      SwitchCase{"ChestGameUI", kNoArgument, "00000010"},
                      SwitchCase{"LevelGameUI", kNoArgument, "00000001"}),
    [](const auto& info) {
        // Test names may not contain a minus sign, so LoseGameUI with -3 is named
        // "LoseGameUIMinus3".
        const SwitchCase& c = info.param;
        if (c.arg == kNoArgument) return std::string(c.op);
        return std::string(c.op) + (c.arg < 0 ? "Minus" : "") + std::to_string(c.arg < 0 ? -c.arg : c.arg);
    });

// The panels are switched in their fixed order. Loading, start and play are already hidden when
// the unset fourth is reached, and the chest panel's turn never comes.
TEST(UIManager, AnUnsetPanelStopsTheSwitchWhereItIsReached) {
    FlowScene scene;
    scene.frames(1);
    showAll(scene, "11111111");
    scene.ui().winScreen.reset();
    EXPECT_FALSE(scene.ui().call("ChestGameUI"));
    std::vector<std::string> errors = scene.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UIManager.ChestGameUI: missing reference"), std::string::npos) << errors[0];
    scene.ui().winScreen = scene.world().findPath("Canvas/winScreen")->ref();
    EXPECT_EQ(scene.panels(), "00011111") << "the panels before the unset one are switched, the rest kept";
}

namespace {

// Switches to the play panel on its first frame, as the round does when the first level build hands
// it the targets.
class PlaysOnFirstFrame : public rt::Component {
public:
    void start() override { UIManager::ui->PlayGameUI(); }
};

} // namespace

RT_CLASS(PlaysOnFirstFrame) {}

// The component switches to the play panel in its own first frame, so the start panel can only be
// showing if the screen flow starts after it. The three further frames would reveal a late switch.
TEST(UIManager, FirstFrameLeavesTheStartPanelAfterTheLevelBuild) {
    FlowScene scene;
    // Made after the canvas, so only the class order puts the screen flow's first frame after it.
    scene.world().addComponent<PlaysOnFirstFrame>(scene.world().createObject("Round"));
    scene.frames(1);
    EXPECT_EQ(scene.builtLevel(), "Level00");
    EXPECT_EQ(scene.panels(), "01000000");
    scene.frames(3);
    EXPECT_EQ(scene.panels(), "01000000");
}

TEST(UIManager, CoinLabelFollowsTheWalletEveryFrame) {
    FlowScene scene;
    scene.frames(1);
    EXPECT_EQ(scene.label("Canvas/Coins"), "0");
    // The label takes the number as it is, with no lower limit at zero: -40 reads "-40".
    for (int coins : {5, 125, -40}) {
        scene.setPref(TotalCoin, coins);
        scene.frames(1);
        EXPECT_EQ(scene.label("Canvas/Coins"), std::to_string(coins));
    }
}

// Everything Replay has to restore is first moved away from its expected value. The panels, the
// character and the buttons are checked right after the call, the rebuilt level one frame later.
TEST(UIManagerFlow, ReplayRebuildsTheSameLevelOnThePlayPanel) {
    FlowScene scene;
    scene.setPref(Level, 3);
    scene.setPref(LevelText, 4);
    scene.frames(1);
    CharacterControl& character = *CharacterControl::characterControl;
    scene.ui().LoseGameUI(0);
    character.velocity = 0.25f;
    character.loseControl = true;
    scene.ui().adButton1->gameObject().setActive(false);
    scene.ui().adButton2->gameObject().setActive(false);
    // A Control left at 1 would advance the level, so Level03 and the label "4" below depend on
    // Replay clearing it.
    scene.setPref(Control, 1);

    ASSERT_TRUE(scene.ui().call("Replay"));
    EXPECT_EQ(scene.panels(), "00100000");
    EXPECT_EQ(character.velocity, 0);
    EXPECT_FALSE(character.loseControl);
    EXPECT_TRUE(scene.ui().adButton1->gameObject().activeSelf());
    EXPECT_TRUE(scene.ui().adButton2->gameObject().activeSelf());
    EXPECT_EQ(scene.pref(Control), 0);
    scene.frames(1);
    EXPECT_EQ(scene.builtLevel(), "Level03");
    EXPECT_EQ(scene.label("Canvas/LevelText"), "4");
    EXPECT_TRUE(scene.errors().empty());
}

namespace {

// Stands in for the round's win sequence: while the round is won, each frame schedules a switch to
// the win panel two seconds later.
class PendingWinPanel : public rt::Component {
public:
    // Starts a new routine in every won frame, not just one, so after two seconds about 120 of
    // them are waiting at any time. Clearing the win flag stops new ones but does not cancel those
    // already waiting.
    void update() override {
        if (Shooting::shooting->win) startRoutine(switchLater());
    }
    rt::Routine switchLater() {
        co_await rt::waitSeconds(2);
        UIManager::ui->WinGameUI();
    }
};

} // namespace

RT_CLASS(PendingWinPanel) {}

// NextScene has to outlast the win switches still pending when it is called. The youngest was
// started in the frame just before, so it comes due at about the same time as NextScene's own
// switch. The play panel must come after it, or the win panel would cover the new level.
TEST(UIManagerFlow, NextSceneBuildsTheNextLevelTwoSecondsLaterAfterThePendingWinSwitches) {
    FlowScene scene;
    scene.setPref(Level, 3);
    scene.setPref(LevelText, 4);
    scene.frames(1);
    scene.world().addComponent<PendingWinPanel>(scene.world().createObject("Round"));
    UIManager& ui = scene.ui();
    CharacterControl& character = *CharacterControl::characterControl;
    Shooting::shooting->win = true;
    // Three seconds, so that the first delayed switches have already happened and later ones are
    // still waiting.
    scene.seconds(3);
    ASSERT_EQ(scene.panels(), "00010000");
    ui.starAnim->setActive(true);
    ui.starFX->setActive(true);
    ui.adButton3->gameObject().setActive(false);
    character.velocity = 0.3f;
    character.animator->setBool("Win", true);
    character.animator->setBool("Alive", false);

    ASSERT_TRUE(ui.call("NextScene"));
    EXPECT_EQ(character.velocity, 0);
    EXPECT_FALSE(Shooting::shooting->win);
    // The wait is 2 seconds, or 120 frames: 119 of them must still show the win panel and the old
    // level, and the next one switches.
    for (int frame = 1; frame < 120; ++frame) {
        scene.frames(1);
        ASSERT_EQ(scene.panels(), "00010000") << "frame " << frame << " after NextScene";
        ASSERT_EQ(scene.builtLevel(), "Level03");
    }
    scene.frames(1);
    EXPECT_EQ(scene.panels(), "00100000");
    EXPECT_FALSE(ui.starAnim->activeSelf());
    EXPECT_FALSE(ui.starFX->activeSelf());
    EXPECT_TRUE(ui.adButton3->gameObject().activeSelf());
    EXPECT_FALSE(character.animator->getBool("Win"));
    EXPECT_TRUE(character.animator->getBool("Alive"));
    EXPECT_EQ(scene.pref(Control), 0);
    EXPECT_EQ(scene.pref(LevelText), 5);
    EXPECT_EQ(scene.label("Canvas/LevelText"), "5");
    // 150 frames are longer than the two-second delay, so a win switch still waiting would have
    // shown itself by now.
    scene.frames(150);
    EXPECT_EQ(scene.builtLevel(), "Level04");
    EXPECT_EQ(scene.panels(), "00100000") << "no win switch is left over";
    EXPECT_TRUE(scene.errors().empty());
}
