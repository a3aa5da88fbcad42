// The opponent runner: runs its own course toward world -z without input, stops while something
// other than floor or water lies ahead, swims through water, rides platforms and stands still after
// its finish. It waits while the start or loading panel is shown.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rt {
class Animator;
class Collider;
} // namespace rt

class BotControl : public rt::Component {
public:
    rt::Ref<rt::Collider> playerModel; // body collider, a trigger while swimming
    rt::Ref<rt::Animator> animator;
    float velocity = 0;        // speed factor, 0 to 0.3
    float acceleration = 0.4f; // speed-factor gain per second
    float decelaration = 0.6f;

private:
    int VelocityHash = 0;

public:
    int speedrun = 9; // world units per frame = velocity * speedrun; 9 on land, 6 in water

private:
    bool finishControl = false;

public:
    // The opponent runner of the level scene; unset until its component wakes.
    static rt::Ref<BotControl> botControl;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(rt::GameObject& other) override;
    void onCollisionEnter(rt::GameObject& other) override;
    void onCollisionExit(rt::GameObject& other) override;
    // Ready to race the level just built: a finish crossed in an earlier level is forgotten. The
    // level build calls it after the reset has put the runner back at its start.
    void Rearm();

private:
    friend struct BotControlRegistration;
    // Casts the look-ahead ray and speeds up or stops.
    void LookAhead();
};
