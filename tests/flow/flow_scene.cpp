/*
 * Builds a small level scene in code and gives the flow tests short ways to run and read it. The
 * constructor puts in-memory preferences in place, registers build() as the maker of the level
 * scene and opens that scene. build() makes the level templates, the player, the round, the gift
 * bar and the panels, and last the GameManager, filling in the references between them. Tests then
 * step the engine with frames() and read the result through panels(), label(), pref() and
 * errors().
 */
#include "flow_scene.h"

#include <cstdio>
#include <utility>

#include "flow/GoogleAdMobController.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/camera.h"
#include "platform/scene/line_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/CharacterControl.h"
#include "rewards/BoxBar.h"
#include "round/BotControl.h"
#include "round/Shooting.h"

namespace {

// The order gives panels() its meaning: character i of its result belongs to entry i. Tests
// compare with literal strings such as "00100000" for playScreen, so moving or inserting an entry
// means changing those strings too.
const std::pair<const char*, rt::ObjectRef UIManager::*> kPanels[] = {
    {"loadingScreen", &UIManager::loadingScreen}, {"startScreen", &UIManager::startScreen},
    {"playScreen", &UIManager::playScreen},       {"winScreen", &UIManager::winScreen},
    {"loseScreen", &UIManager::loseScreen},       {"loseScreen2", &UIManager::loseScreen2},
    {"chestScreen", &UIManager::chestScreen},     {"levelScreen", &UIManager::levelScreen},
};

// The cast is valid because the component is requested from the registry by the same type T that
// it is cast to.
template <class T> T& add(rt::World& w, rt::GameObject& o) {
    return static_cast<T&>(w.addComponentDormant(o, rt::Registry::of<T>()));
}

// What the character's first frame, run side and reset reach: bars, labels, overlays, body, camera,
// ball and the opponent runner.
void addCharacterParts(rt::World& w, rt::GameObject& player, CharacterControl& character) {
    rt::GameObject& hud = w.createObject("PlayerHud");
    character.sliderT = &add<rt::Slider>(w, w.createObject("Progress", &hud));
    character.healthBar = &add<rt::Slider>(w, w.createObject("Health", &hud));
    character.sliderText = &add<rt::Text>(w, w.createObject("ProgressText", &hud));
    character.healthText = &add<rt::Text>(w, w.createObject("HealthText", &hud));
    rt::GameObject& warning = w.createObject("Warning", &hud);
    add<rt::CanvasGroup>(w, warning);
    character.warningImage = &warning;
    character.rebornImage = &w.createObject("Reborn", &hud);
    // The collider sits on the player object itself, not on a child; the opponent below is set up
    // the same way.
    character.playerModel = &add<rt::BoxCollider>(w, player);
    character.camera = &add<rt::Camera>(w, w.createObject("Camera", &player));
    character.ball = &w.createObject("ThrownBall");
    rt::GameObject& opponent = w.createObject("Opponent");
    auto& bot = add<BotControl>(w, opponent);
    bot.playerModel = &add<rt::BoxCollider>(w, opponent);
    bot.animator = &add<rt::Animator>(w, opponent);
}

} // namespace

FlowScene::FlowScene(FlowSceneRecipe recipe) : recipe_(recipe) {
    rt::setLogEcho(false);
    // Empties the kept log, so that errors() does not report lines from an earlier test.
    rt::takeKeptLog();
    // New preferences for each scene keep values from leaking from one test into the next. They
    // are set before the scene opens, so that code running during the opening already uses them.
    rt::setPrefs(rt::makeMemoryPrefs());
    // The builder holds this object's address, so the FlowScene must stay where it is for as long
    // as the engine may open the scene.
    engine.registerScene("gLevelScene", [this](rt::World& w) { return build(w); });
    engine.openScene("gLevelScene");
}

// The echo setting does not belong to the engine, so it has to be switched back on for whatever
// runs next.
FlowScene::~FlowScene() { rt::setLogEcho(true); }

bool FlowScene::build(rt::World& w) {
    std::vector<rt::TemplateRef> levels;
    for (int i = 0; i < recipe_.templates; ++i) {
        char name[16];
        // Gives Level00, Level01 and so on. Five letters, at most ten digits and the terminator
        // come to 16 bytes, so any int index fits.
        std::snprintf(name, sizeof name, "Level%02d", i);
        rt::GameObject& root = w.createObject(name);
        // builtLevel() finds levels by this tag.
        root.setTag("Level");
        w.createObject("Target", &root).setTag("Obstacle");
        levels.push_back(w.makeTemplate(root));
    }
    rt::GameObject& player = w.createObject("Player");
    player.setTag("Player");
    add<rt::LineRenderer>(w, player);
    auto& animator = add<rt::Animator>(w, player);
    for (const char* name : {"Win", "Alive"}) animator.addParameter(name, rt::AnimatorParameterType::Bool);
    animator.states = {{"Run", "", ""}, {"Idle", "", ""}};
    auto& character = add<CharacterControl>(w, player);
    character.animator = &animator;
    addCharacterParts(w, player, character);
    rt::GameObject& ball = w.createObject("Ball");
    auto& round = add<Shooting>(w, ball);
    round.player = &player;
    round.ballsText = &add<rt::Text>(w, w.createObject("Balls", &ball));
    round.hitsText = &add<rt::Text>(w, w.createObject("Hits", &ball));
    // The round's win sequence hands its progress to the gift bar.
    rt::GameObject& giftBar = w.createObject("GiftBar");
    add<rt::Image>(w, giftBar);
    auto& bar = add<BoxBar>(w, giftBar);
    bar.Bar = &add<rt::Image>(w, w.createObject("Fill", &giftBar));
    bar.percentText = &add<rt::Text>(w, w.createObject("Percent", &giftBar));
    bar.OpenBox = w.createObject("OpenBox", &giftBar).ref();
    // No advertising network runs here: the controller only has to be there, so it never starts.
    add<GoogleAdMobController>(w, w.createObject("Ads")).setEnabled(false);

    rt::GameObject& canvas = w.createObject("Canvas");
    auto& flow = add<UIManager>(w, canvas);
    // The table supplies both the object's name and the UIManager field that receives it, so a
    // panel added there is created and wired here without further code.
    for (auto [name, member] : kPanels) flow.*member = w.createObject(name, &canvas).ref();
    flow.starAnim = w.createObject("StarAnim", &canvas).ref();
    flow.starFX = w.createObject("StarFX", &canvas).ref();
    flow.totalCoinText = &add<rt::Text>(w, w.createObject("Coins", &canvas));
    for (auto [name, member] :
         {std::pair{"Ad1", &UIManager::adButton1}, std::pair{"Ad2", &UIManager::adButton2},
          std::pair{"Ad3", &UIManager::adButton3}, std::pair{"Continue", &UIManager::contBut}})
        flow.*member = &add<rt::Button>(w, w.createObject(name, &canvas));

    // The manager comes last because it takes the finished level templates and a label under the
    // canvas.
    rt::GameObject& manager = w.createObject("Manager");
    auto& gm = add<GameManager>(w, manager);
    gm.levels = levels;
    gm.levNo = &add<rt::Text>(w, w.createObject("LevelText", &canvas));
    return true;
}

void FlowScene::frames(int n) {
    // Each step is 1/60 of a second, so frames(60) stands for one second.
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
}

// Usable only once the scene has a GameManager that has set GameControl; ui() depends on
// UIManager::ui in the same way.
GameManager& FlowScene::manager() { return *GameManager::GameControl; }

UIManager& FlowScene::ui() { return *UIManager::ui; }

// Levels that are already destroyed but still found by tag are skipped. One live level gives its
// name, none gives an empty string, and two would give both names run together, so a level that
// was not removed shows up in a comparison.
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

std::string FlowScene::label(const char* path) {
    // The path must lead to an object that carries a Text.
    return world().findPath(path)->getComponent<rt::Text>()->text;
}

int FlowScene::pref(const char* key) const { return rt::prefs().getInt(key); }

void FlowScene::setPref(const char* key, int value) { rt::prefs().setInt(key, value); }

// Reading takes the lines out of the kept log: a second call returns only later errors, and lines
// of other levels are discarded on the way.
std::vector<std::string> FlowScene::errors() {
    std::vector<std::string> out;
    for (const rt::LogLine& line : rt::takeKeptLog())
        if (line.level == rt::LogLevel::Error) out.push_back(line.text);
    return out;
}
