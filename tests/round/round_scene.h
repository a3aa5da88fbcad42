// The throwing round's corner of the level scene, built in code: the panels and their switcher, the
// progress slider and counters, the gift bar, the player character with its aim line, the result
// character's animator, and the ball carrying Shooting and HitBall. Targets are added per test under
// a level root.
#pragma once

#include <string>
#include <vector>

#include "flow/GoogleAdMobController.h"
#include "flow/UIManager.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/line_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/CharacterControl.h"
#include "rewards/BoxBar.h"
#include "round/HitBall.h"
#include "round/Shooting.h"
#include "round_world.h"

namespace roundtest {

class RoundScene : public RoundWorld {
protected:
    void SetUp() override {
        RoundWorld::SetUp();
        rt::setPrefs(rt::makeMemoryPrefs());
        rt::installPhysics(engine);
        buildPanels();
        buildGiftBar();
        buildCharacters();
        buildBall();
        level = &object("Level", "Level");
        frames(); // wake-ups and first frames: the start panel is showing
    }

    // A target of the given tag, resting without gravity, under the level root (or `parent`).
    rt::GameObject& target(const std::string& tag, rt::Vec3 at = {}, rt::GameObject* parent = nullptr) {
        rt::GameObject& t = object(tag + std::to_string(targetCount++), tag, parent ? parent : level);
        t.setPosition(at);
        auto& body = t.addComponent<rt::Rigidbody>();
        body.useGravity = false;
        t.addComponent<rt::BoxCollider>().size = {4, 4, 4};
        return t;
    }
    // A contact of the ball with `other`, delivered as the physics step does.
    void hit(rt::GameObject& other) {
        for (rt::Component* c : std::vector<rt::Component*>(ballObject->components()))
            if (c->isActiveAndEnabled())
                rt::Engine::contained(*c, "onCollisionEnter", [&] { c->onCollisionEnter(other); });
    }
    bool showing(const rt::ObjectRef& panel) const { return panel->activeSelf(); }
    float progress() const { return slider->value(); }

    UIManager* ui = nullptr;
    rt::Slider* slider = nullptr;
    rt::Text *sliderText = nullptr, *ballsText = nullptr, *hitsText = nullptr;
    BoxBar* giftBar = nullptr;
    CharacterControl* character = nullptr;
    rt::LineRenderer* aimLine = nullptr;
    rt::Animator* result = nullptr;
    rt::GameObject* ballObject = nullptr;
    Shooting* shooting = nullptr;
    HitBall* hitBall = nullptr;
    rt::GameObject* level = nullptr;
    int targetCount = 0;

private:
    rt::Text& label(const std::string& name, rt::GameObject* parent) {
        return object(name, "Untagged", parent).addComponent<rt::Text>();
    }
    void buildPanels() {
        rt::GameObject& canvas = object("Canvas");
        ui = &canvas.addComponent<UIManager>();
        for (auto [panel, name] : {std::pair{&UIManager::loadingScreen, "Loading"},
                                   {&UIManager::startScreen, "Start"},
                                   {&UIManager::playScreen, "Play"},
                                   {&UIManager::winScreen, "Win"},
                                   {&UIManager::loseScreen, "Lose"},
                                   {&UIManager::loseScreen2, "Lose2"},
                                   {&UIManager::chestScreen, "Chest"},
                                   {&UIManager::levelScreen, "LevelPanel"}})
            ui->*panel = &object(name, "Untagged", &canvas);
        ui->totalCoinText = &label("Coins", &canvas);
        // Every loss asks for an interstitial; the controller is never started, so none is loaded.
        rt::GameObject& ads = object("Ads");
        ads.setActive(false);
        GoogleAdMobController::adControl = &ads.addComponent<GoogleAdMobController>();
        rt::GameObject& cont = object("Continue", "Untagged", &*ui->winScreen);
        ui->contBut = &cont.addComponent<rt::Button>();
        slider = &object("Progress", "Untagged", &*ui->playScreen).addComponent<rt::Slider>();
        sliderText = &label("ProgressText", &*ui->playScreen);
        ballsText = &label("Balls", &*ui->playScreen);
        hitsText = &label("Hits", &*ui->playScreen);
    }
    void buildGiftBar() {
        rt::GameObject& o = object("GiftBar", "Untagged", &ui->gameObject());
        o.addComponent<rt::Image>();
        giftBar = &o.addComponent<BoxBar>();
        giftBar->Bar = &object("Fill", "Untagged", &o).addComponent<rt::Image>();
        giftBar->percentText = &label("Percent", &o);
        giftBar->OpenBox = &object("OpenBox", "Untagged", &o);
    }
    void buildCharacters() {
        // The player character is switched off here: only its aim line, its flags and the routines it
        // runs for the round matter.
        rt::GameObject& player = object("Player", "Player");
        aimLine = &player.addComponent<rt::LineRenderer>();
        aimLine->material = "active";
        character = &player.addComponent<CharacterControl>();
        character->setEnabled(false);
        character->linemat = "idle";
        character->linemat2 = "active";
        character->allowShooting = true;
        CharacterControl::characterControl = character;

        rt::GameObject& onStage = object("ResultCharacter");
        result = &animatorOn(
            onStage, {{"Win", rt::AnimatorParameterType::Bool}, {"Lose", rt::AnimatorParameterType::Bool}});
    }
    void buildBall() {
        ballObject = &object("Ball");
        ballObject->setPosition({0, 0, 50});
        auto& body = ballObject->addComponent<rt::Rigidbody>();
        body.useGravity = false;
        ballObject->addComponent<rt::SphereCollider>().radius = 1;
        shooting = &ballObject->addComponent<Shooting>();
        hitBall = &ballObject->addComponent<HitBall>();
        shooting->player = &result->gameObject();
        setField(*shooting, "sliderT", rt::Value(slider->gameObject().id()));
        shooting->sliderText = sliderText;
        shooting->ballsText = ballsText;
        shooting->hitsText = hitsText;
    }
};

} // namespace roundtest
