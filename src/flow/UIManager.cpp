#include "flow/UIManager.h"

#include "flow/GameManager.h"
#include "flow/GoogleAdMobController.h"
#include "flow/PrefKeys.h"
#include "flow/SceneNames.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "player/CharacterControl.h"
#include "rewards/ChestUI.h"
#include "rewards/WinCoinScript.h"
#include "round/Shooting.h"

RT_CLASS(UIManager) {
    // The level build of GameManager's first frame switches to the play panel; this component's first
    // frame comes after it, so the start panel is what the player sees first.
    cls.executionOrder(1);
    cls.staticInstance(UIManager::ui);
    cls.field("levelNo", &UIManager::levelNo);
    cls.field("startScreen", &UIManager::startScreen);
    cls.field("playScreen", &UIManager::playScreen);
    cls.field("winScreen", &UIManager::winScreen);
    cls.field("loseScreen", &UIManager::loseScreen);
    cls.field("loseScreen2", &UIManager::loseScreen2);
    cls.field("chestScreen", &UIManager::chestScreen);
    cls.field("levelScreen", &UIManager::levelScreen);
    cls.field("playShootScreen", &UIManager::playShootScreen);
    cls.field("loadingScreen", &UIManager::loadingScreen);
    cls.field("totalCoinText", &UIManager::totalCoinText);
    cls.field("starAnim", &UIManager::starAnim);
    cls.field("starFX", &UIManager::starFX);
    cls.field("contBut", &UIManager::contBut);
    cls.field("adButton1", &UIManager::adButton1);
    cls.field("adButton2", &UIManager::adButton2);
    cls.field("adButton3", &UIManager::adButton3);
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

void UIManager::update() {
    // While the win reward or the chest counts on the wallet label, the label shows the count; the
    // chest has paid the store in full before its count, so the stored total would jump ahead of it.
    const rt::Text& wallet = *totalCoinText;
    const WinCoinScript* win = WinCoinScript::winCoinScript.get();
    const ChestUI* chest = ChestUI::chestUI.get();
    if ((win && win->countsOn(wallet)) || (chest && chest->countsOn(wallet))) return;
    totalCoinText->text = rt::formatInt(rt::prefs().getInt(prefKeys::TotalCoin));
}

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
    GoogleAdMobController::adControl->ShowInterstitialAd();
    if (losetype == 1) loseScreen2->setActive(true);
    if (losetype == 0) loseScreen->setActive(true);
}

void UIManager::NextScene() {
    CharacterControl::characterControl->velocity = 0;
    // The win-panel switches the round started before this still fall due, all before the routine.
    Shooting::shooting->win = false;
    startRoutine(NextLevelRoutine());
}

rt::Routine UIManager::NextLevelRoutine() {
    co_await rt::waitSeconds(kNextLevelDelay);
    starAnim->setActive(false);
    starFX->setActive(false);
    rt::prefs().setInt(prefKeys::Control, 1);
    adButton3->gameObject().setActive(true);
    winScreen->setActive(false);
    CharacterControl& character = *CharacterControl::characterControl;
    character.animator->setBool(animParams::Win, false);
    character.animator->setBool(animParams::Alive, true);
    character.Reset();
    GameManager::GameControl->SetLevel(rt::prefs().getInt(prefKeys::Control));
    PlayGameUI();
}

void UIManager::Replay() {
    CharacterControl& character = *CharacterControl::characterControl;
    character.velocity = 0;
    adButton1->gameObject().setActive(true);
    adButton2->gameObject().setActive(true);
    PlayGameUI();
    character.loseControl = false;
    rt::prefs().setInt(prefKeys::Control, 0);
    character.Reset();
    GameManager::GameControl->SetLevel(rt::prefs().getInt(prefKeys::Control));
}
