/*
 * Compares what the panels show now with the flags kept from the previous look and reports the
 * differences, so a state that lasts many frames is told once. One look can return several
 * moments, and the order of the checks sets their order. The scene name and a pending load gate
 * all of it.
 */
#include "host/moments.h"

#include "host/game_view.h"

namespace rt::host {

namespace {

constexpr const char* kLevelScene = "gLevelScene";
// Panels over which nobody plays: the level is not running behind them.
constexpr const char* kStopPanels[] = {"startScreen", "loadingScreen", "winScreen",  "loseScreen",
                                       "loseScreen2", "chestScreen",   "levelScreen"};

} // namespace

const char* momentName(Moment m) {
    switch (m) {
    case Moment::LoadingFinished:
        return "loadingFinished";
    case Moment::GameplayStart:
        return "gameplayStart";
    case Moment::GameplayStop:
        return "gameplayStop";
    case Moment::HappyMoment:
        return "happyMoment";
    }
    return "";
}

std::vector<Moment> MomentWatch::look(Engine& engine) {
    std::vector<Moment> moments;
    const bool inLevel = engine.sceneName() == kLevelScene && !engine.sceneLoadPending();
    GameView view(engine);
    if (inLevel && !loaded_ && view.panelShown("startScreen")) {
        loaded_ = true;
        moments.push_back(Moment::LoadingFinished);
    }
    bool playing = inLevel && (view.panelShown("playScreen") || view.panelShown("playShootScreen"));
    // One stop panel is enough to end play, even while playScreen stays up beneath it.
    for (const char* panel : kStopPanels) playing = playing && !view.panelShown(panel);
    if (playing != playing_) moments.push_back(playing ? Moment::GameplayStart : Moment::GameplayStop);
    playing_ = playing;
    const bool won = inLevel && view.panelShown("winScreen");
    // When winScreen comes up during play, GameplayStop is already in the list and HappyMoment
    // follows it.
    if (won && !won_) moments.push_back(Moment::HappyMoment);
    won_ = won;
    return moments;
}

} // namespace rt::host
