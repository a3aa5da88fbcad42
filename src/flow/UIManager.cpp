#include "flow/UIManager.h"

#include "flow/PrefKeys.h"
#include "platform/core/registry.h"
#include "platform/prefs/prefs.h"

RT_CLASS(UIManager) {
    // The level build of GameManager's first frame switches to the play panel; this component's first
    // frame comes after it, so the start panel is what the player sees first.
    cls.executionOrder(1);
    cls.staticInstance(UIManager::ui);
    cls.field("startScreen", &UIManager::startScreen);
    cls.field("playScreen", &UIManager::playScreen);
    cls.field("winScreen", &UIManager::winScreen);
    cls.field("loseScreen", &UIManager::loseScreen);
    cls.field("loseScreen2", &UIManager::loseScreen2);
    cls.field("chestScreen", &UIManager::chestScreen);
    cls.field("levelScreen", &UIManager::levelScreen);
    cls.field("playShootScreen", &UIManager::playShootScreen);
    cls.field("loadingScreen", &UIManager::loadingScreen);
    cls.field("starAnim", &UIManager::starAnim);
    cls.field("starFX", &UIManager::starFX);
    cls.field("wastedd", &UIManager::wastedd);
    cls.op("StartGameUI", &UIManager::StartGameUI);
    cls.op("LoadGameUI", &UIManager::LoadGameUI);
    cls.op("PlayGameUI", &UIManager::PlayGameUI);
    cls.op("WinGameUI", &UIManager::WinGameUI);
    cls.op("LoseGameUI", &UIManager::LoseGameUI);
    cls.op("ChestGameUI", &UIManager::ChestGameUI);
    cls.op("LevelGameUI", &UIManager::LevelGameUI);
    cls.op("NextScene", &UIManager::NextScene);
    cls.op("Replay", &UIManager::Replay);
}

namespace {

// Every switch walks the panels in this order; an unset panel stops it there.
constexpr rt::ObjectRef UIManager::*kSwitchedPanels[] = {
    &UIManager::loadingScreen, &UIManager::startScreen, &UIManager::playScreen,  &UIManager::winScreen,
    &UIManager::loseScreen,    &UIManager::loseScreen2, &UIManager::chestScreen, &UIManager::levelScreen,
};

constexpr double kNextLevelDelay = 2;

} // namespace

void UIManager::awake() { ui = this; }

void UIManager::start() { StartGameUI(); }

void UIManager::update() {}

void UIManager::switchTo(Panel shown) {
    for (Panel p : kSwitchedPanels) (this->*p)->setActive(p == shown);
}

void UIManager::StartGameUI() { switchTo(&UIManager::startScreen); }

void UIManager::LoadGameUI() { switchTo(&UIManager::loadingScreen); }

void UIManager::PlayGameUI() { switchTo(&UIManager::playScreen); }

void UIManager::WinGameUI() { switchTo(&UIManager::winScreen); }

void UIManager::ChestGameUI() { switchTo(&UIManager::chestScreen); }

void UIManager::LevelGameUI() { switchTo(&UIManager::levelScreen); }

void UIManager::LoseGameUI(int losetype) {
    // The lose panels are only ever shown here, never hidden, so both may end up visible.
    startScreen->setActive(false);
    playScreen->setActive(false);
    winScreen->setActive(false);
    loadingScreen->setActive(false);
    chestScreen->setActive(false);
    levelScreen->setActive(false);
    if (losetype == 1) loseScreen2->setActive(true);
    if (losetype == 0) loseScreen->setActive(true);
}

void UIManager::NextScene() { startRoutine(NextLevelRoutine()); }

rt::Routine UIManager::NextLevelRoutine() {
    co_await rt::waitSeconds(kNextLevelDelay);
    starAnim->setActive(false);
    starFX->setActive(false);
    rt::prefs().setInt(prefKeys::Control, 1);
    winScreen->setActive(false);
    PlayGameUI();
}

void UIManager::Replay() {
    PlayGameUI();
    rt::prefs().setInt(prefKeys::Control, 0);
}
