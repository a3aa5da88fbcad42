// A small level scene built in code around the player's character: the panels and their switcher,
// the bars and labels, the overlays, the aim curve, the ball with its round, the opponent runner and
// the camera rig. Frames run at 50 per second, one physics step each.
#pragma once

#include <string>

#include "flow/UIManager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/line_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/BezierCurve.h"
#include "player/CharacterControl.h"
#include "round/BotControl.h"
#include "round/Shooting.h"

class PlayerScene {
public:
    static constexpr double kFps = 50;
    static constexpr float kDt = 1.0f / 50;

    // `engels` obstacles tagged "Engel" stand far off the course when the character starts.
    explicit PlayerScene(int engels = 4);
    ~PlayerScene();

    void frames(int n = 1);
    // Runs the first frame and switches to the play panel, as the start button does.
    void play();
    void hold(float x = 540, float y = 600) { engine.input().pointerDown(x, y); }
    void move(float x, float y) { engine.input().pointerMove(x, y); }
    void release() { engine.input().pointerUp(); }
    // An object with a tag, placed far from everything else.
    rt::GameObject& tagged(const std::string& tag, rt::Vec3 at = {5000, 0, 5000});
    bool shown(const rt::GameObject* panel) const { return panel->activeInHierarchy(); }
    float health() const { return healthBar->value(); }
    // Crosses the finish line and runs one frame of the throw side.
    void finish();

    rt::Engine engine;
    rt::GameObject* player = nullptr;
    CharacterControl* character = nullptr;
    rt::Animator* animator = nullptr;
    rt::LineRenderer* aimLine = nullptr;
    rt::BoxCollider* body = nullptr;
    rt::Camera* camera = nullptr;
    rt::Slider* progress = nullptr;
    rt::Slider* healthBar = nullptr;
    rt::Text* healthText = nullptr;
    rt::Text* progressText = nullptr;
    rt::GameObject* warning = nullptr;
    rt::CanvasGroup* warningGroup = nullptr;
    rt::GameObject* reborn = nullptr;
    UIManager* ui = nullptr;
    rt::GameObject *startScreen = nullptr, *playScreen = nullptr, *winScreen = nullptr, *loseScreen = nullptr,
                   *loseScreen2 = nullptr, *loadingScreen = nullptr;
    rt::GameObject* ball = nullptr;
    rt::Rigidbody* ballBody = nullptr;
    Shooting* round = nullptr;
    rt::Text* ballsText = nullptr;
    rt::GameObject* ballBot = nullptr;
    BezierCurve* curve = nullptr;
    rt::GameObject* bot = nullptr;
    BotControl* botControl = nullptr;
    rt::BoxCollider* botBody = nullptr;
    rt::Animator* botAnimator = nullptr;

private:
    rt::GameObject& panel(const char* name, rt::GameObject& canvas);
};
