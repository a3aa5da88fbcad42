#include "flow_scene.h"

#include <cstdio>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/prefs/prefs.h"

namespace {

const std::pair<const char*, rt::ObjectRef UIManager::*> kPanels[] = {
    {"loadingScreen", &UIManager::loadingScreen}, {"startScreen", &UIManager::startScreen},
    {"playScreen", &UIManager::playScreen},       {"winScreen", &UIManager::winScreen},
    {"loseScreen", &UIManager::loseScreen},       {"loseScreen2", &UIManager::loseScreen2},
    {"chestScreen", &UIManager::chestScreen},     {"levelScreen", &UIManager::levelScreen},
};

} // namespace

FlowScene::FlowScene(FlowSceneRecipe recipe) : recipe_(recipe) {
    rt::setLogEcho(false);
    rt::takeKeptLog();
    rt::setPrefs(rt::makeMemoryPrefs());
    engine.registerScene("gLevelScene", [this](rt::World& w) { return build(w); });
    engine.openScene("gLevelScene");
}

FlowScene::~FlowScene() { rt::setLogEcho(true); }

bool FlowScene::build(rt::World& w) {
    std::vector<rt::TemplateRef> levels;
    for (int i = 0; i < recipe_.templates; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Level%02d", i);
        rt::GameObject& root = w.createObject(name);
        root.setTag("Level");
        w.createObject("Target", &root).setTag("Obstacle");
        levels.push_back(w.makeTemplate(root));
    }
    w.createObject("Player").setTag("Player");

    rt::GameObject& canvas = w.createObject("Canvas");
    auto& flow = static_cast<UIManager&>(w.addComponentDormant(canvas, rt::Registry::of<UIManager>()));
    for (auto [name, member] : kPanels) flow.*member = w.createObject(name, &canvas).ref();
    flow.starAnim = w.createObject("StarAnim", &canvas).ref();
    flow.starFX = w.createObject("StarFX", &canvas).ref();

    rt::GameObject& manager = w.createObject("Manager");
    auto& gm = static_cast<GameManager&>(w.addComponentDormant(manager, rt::Registry::of<GameManager>()));
    gm.levels = levels;
    return true;
}

void FlowScene::frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
}

GameManager& FlowScene::manager() { return *GameManager::GameControl; }

UIManager& FlowScene::ui() { return *UIManager::ui; }

std::string FlowScene::builtLevel() {
    std::string name;
    for (rt::GameObject* level : world().findAllWithTag("Level"))
        if (!level->destroyed()) name += level->name();
    return name;
}

std::string FlowScene::panels() {
    std::string out;
    for (auto [name, member] : kPanels) out += (ui().*member)->activeSelf() ? '1' : '0';
    return out;
}

int FlowScene::pref(const char* key) const { return rt::prefs().getInt(key); }

void FlowScene::setPref(const char* key, int value) { rt::prefs().setInt(key, value); }

std::vector<std::string> FlowScene::errors() {
    std::vector<std::string> out;
    for (const rt::LogLine& line : rt::takeKeptLog())
        if (line.level == rt::LogLevel::Error) out.push_back(line.text);
    return out;
}
