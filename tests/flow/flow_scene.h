// A level scene built in code for the game-flow tests: the level templates, the game manager, the
// canvas with the eight switched panels and the screen flow. Registered as "gLevelScene", so scene
// reloads rebuild it from the same recipe.
#pragma once

#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/core/engine.h"

struct FlowSceneRecipe {
    int templates = 20; // named "Level00", "Level01", ...
};

class FlowScene {
public:
    explicit FlowScene(FlowSceneRecipe recipe = {});
    ~FlowScene();
    FlowScene(const FlowScene&) = delete;
    FlowScene& operator=(const FlowScene&) = delete;

    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    rt::World& world() { return engine.world(); }
    GameManager& manager();
    UIManager& ui();
    // Name of the one live level instance, or "" when there is none.
    std::string builtLevel();
    // Panels in the fixed switching order, '1' shown and '0' hidden ("01000000": the start panel).
    std::string panels();
    std::string label(const char* path);
    int pref(const char* key) const;
    void setPref(const char* key, int value);
    // Error lines logged since the last call.
    std::vector<std::string> errors();

    rt::Engine engine;

private:
    bool build(rt::World& w);
    FlowSceneRecipe recipe_;
};
