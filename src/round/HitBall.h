// Knocks a struck target away by its kind: "Obstacle" sideways and loose, "MobileObstacle" sideways
// on its moving holder, "HangingObstacle" backwards and falling. Sits on the player's ball beside
// Shooting; it must see a target's tag before Shooting retags it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rt {
class Animator;
}

class HitBall : public rt::Component {
public:
    int speed = 100;

private:
    rt::Ref<rt::Animator> animator;

public:
    int totalShot = 0;

private:
    bool winControl = false;

public:
    void onCollisionEnter(rt::GameObject& other) override;

private:
    friend struct HitBallRegistration;
};
