// Switches the full-screen panels of the level scene, keeps the coin total on screen, and runs the
// continue-after-a-win and replay-after-a-loss flows.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace rt {
class Text;
class Button;
} // namespace rt

class UIManager : public rt::Component {
public:
    static inline rt::Ref<UIManager> ui;

    rt::Ref<rt::Text> levelNo;
    rt::ObjectRef startScreen;
    rt::ObjectRef playScreen;
    rt::ObjectRef winScreen;
    rt::ObjectRef loseScreen;  // lost while running ("LoseType" 0)
    rt::ObjectRef loseScreen2; // lost while throwing ("LoseType" 1)
    rt::ObjectRef chestScreen;
    rt::ObjectRef levelScreen;
    rt::ObjectRef playShootScreen;
    rt::ObjectRef loadingScreen;
    rt::Ref<rt::Text> totalCoinText;
    rt::ObjectRef starAnim;
    rt::ObjectRef starFX;
    rt::Ref<rt::Button> contBut;
    rt::Ref<rt::Button> adButton1;
    rt::Ref<rt::Button> adButton2;
    rt::Ref<rt::Button> adButton3;
    std::vector<rt::ObjectRef> wastedd;

    void awake() override;
    void start() override;
    void update() override;

    // Each shows its panel and hides the other switched ones.
    void StartGameUI();
    void LoadGameUI();
    void PlayGameUI();
    void WinGameUI();
    // Hides every panel but the two lose panels, asks for an interstitial advert, then shows the lose
    // panel of `losetype` (0 run, 1 throwing; any other shows none).
    void LoseGameUI(int losetype);
    void ChestGameUI();
    void LevelGameUI();
    // After a win: the next level is built and played 2 seconds later.
    void NextScene();
    // After a loss: the same level again, at once.
    void Replay();

private:
    using Panel = rt::ObjectRef UIManager::*;
    // Shows `shown` and hides every other switched panel, in the fixed panel order.
    void switchTo(Panel shown);
    rt::Routine NextLevelRoutine();
};
