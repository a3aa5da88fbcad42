// Knocks a struck target away by its kind: "Obstacle" sideways and loose, "MobileObstacle" sideways
// on its moving holder, "HangingObstacle" backwards and falling. Sits on the player's ball beside
// Shooting; it must see a target's tag before Shooting retags it.
#pragma once

#include <memory>

#include "flow/UIManager.h"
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
    // A panel switcher of no scene object; nothing reads it.
    std::shared_ptr<UIManager> uim = std::make_shared<UIManager>();

public:
    void onCollisionEnter(rt::GameObject& other) override;
    // Pushes `target` by the kind its tag names. A Shooting on the same ball calls this before it
    // retags what it counts, so the push never depends on which of the two hears a contact first.
    void Strike(rt::GameObject& target);

private:
    friend struct HitBallRegistration;
};
