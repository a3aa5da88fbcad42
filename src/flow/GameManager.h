// The spine of the level scene: restores the saved level progress, builds the current level from its
// list of templates, moves along the level sequence after a win, and keeps the game state.
#pragma once

#include <vector>

#include "flow/GameState.h"
#include "platform/core/component.h"
#include "platform/core/world.h"

namespace rt {
class Text;
}

class GameManager : public rt::Component {
public:
    // Raised with (new state, previous state) on every change of the game state.
    static inline GameStateEvent GameStateChanged;
    static inline rt::Ref<GameManager> GameControl;

    float timeRemaining = 10;
    float currentTime = 0; // seconds of game time when the game was last started or restarted
    rt::Ref<rt::Text> levNo;
    int pHold = 0; // candidate template index of the random choice
    rt::ObjectRef existingLevel;
    rt::ObjectRef player;
    std::vector<rt::TemplateRef> levels; // indexed by the saved "Level"
    std::vector<rt::ObjectRef> wastedObjects;
    bool reset = false; // a manual jump to `levelNo` is due
    int levelNo = 0;
    ::GameState _gameState = ::GameState::Prepare;

    ::GameState GameState() const { return _gameState; }
    // Stores a new value and raises GameStateChanged; writing the current value does nothing.
    void setGameState(::GameState value);

    void awake() override;
    void start() override;
    void update() override;

    // Builds the level; advances along the level sequence first when `winLose` is 1.
    void SetLevel(int winLose);
    // Jumps to level `lev` through a reload of the level scene.
    void SetLevelManual(int lev);
    // Starts the templates again from the first one (the shown number keeps counting) and reloads.
    void ResetSavedLevels();
    void StartGame();
    void GameOver();
    // The state becomes Win 5 seconds later; every call waits on its own.
    void WinGame();
    void RestartGame(float delay);
    // Freezes the player in its idle pose and removes the course platforms.
    void NextLevel();
    void LoadScene();
    void BackLoadGame();
    void LoadSameScene();

private:
    rt::Routine WinDelay();
    void advanceLevel();
    void rearmOpponent();
};
