/*
 * Drives the opponent runner by itself. While no finish has been crossed and neither panel is
 * shown, update lets LookAhead set the speed, moves the body along world z and passes the speed to
 * the animator. The trigger callbacks change what update works with: the finish flag, the swimming
 * state and speedrun. Rearm clears the finish flag for another race.
 */
#include "round/BotControl.h"

#include "flow/SceneNames.h"
#include "flow/UIManager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "player/CharacterControl.h"

rt::Ref<BotControl> BotControl::botControl;

struct BotControlRegistration {
    static void fill(rt::ClassBuilder<BotControl>& cls) {
        cls.field("playerModel", &BotControl::playerModel);
        cls.field("animator", &BotControl::animator);
        cls.field("velocity", &BotControl::velocity);
        cls.field("acceleration", &BotControl::acceleration);
        cls.field("decelaration", &BotControl::decelaration);
        cls.field("VelocityHash", &BotControl::VelocityHash);
        cls.field("speedrun", &BotControl::speedrun);
        cls.field("finishControl", &BotControl::finishControl);
        cls.op("Rearm", &BotControl::Rearm);
        cls.staticInstance(BotControl::botControl);
    }
};

RT_CLASS(BotControl) { BotControlRegistration::fill(cls); }

namespace {

constexpr float kLookAhead = 40;

bool shown(const rt::ObjectRef& panel) { return panel->activeInHierarchy(); }

// What the runner may run into without stopping: the water it swims in and the floor it runs on.
bool passable(const rt::GameObject& ahead) {
    return ahead.compareTag(tags::SwimIn) || ahead.compareTag(tags::SwimOut) ||
           ahead.compareTag(tags::Water) || ahead.compareTag(tags::Floor);
}

} // namespace

void BotControl::awake() { botControl = this; }

void BotControl::start() {
    animator = getComponent<rt::Animator>();
    VelocityHash = rt::Animator::stringToHash(animParams::Velocity);
}

void BotControl::update() {
    if (finishControl) {
        animator->setFloat(VelocityHash, 0);
        return;
    }
    UIManager& ui = *UIManager::ui;
    if (shown(ui.startScreen) || shown(ui.loadingScreen)) return;
    // Must come before the move: a runner that finds its way blocked gets velocity 0 and takes no
    // step in this frame.
    LookAhead();
    rt::GameObject& self = gameObject();
    rt::Vec3 p = self.position();
    // At velocity 0.3 this is 2.7 units a frame with speedrun 9, and 1.8 with speedrun 6.
    self.setPosition({p.x, p.y, p.z - velocity * static_cast<float>(speedrun)});
    animator->setFloat(VelocityHash, velocity);
}

void BotControl::LookAhead() {
    rt::GameObject& self = gameObject();
    rt::RaycastHit hit;
    // The order matters: hit.object is read only once the ray has struck something.
    bool blocked = rt::raycast(self.position(), self.forward(), kLookAhead, &hit) && !passable(*hit.object);
    if (!blocked) {
        // From a standstill, a gain of 0.4 per second reaches the top speed of 0.3 in 0.75
        // seconds; a step past it is cut back on the next unblocked call.
        if (velocity < CharacterControl::kTopVelocity) {
            velocity += rt::deltaTime() * acceleration;
        } else if (velocity > CharacterControl::kTopVelocity) {
            velocity = CharacterControl::kTopVelocity;
        }
    } else {
        velocity = 0;
        animator->setFloat(VelocityHash, 0);
    }
}

void BotControl::onTriggerEnter(rt::GameObject& other) {
    rt::GameObject& self = gameObject();
    if (other.compareTag(tags::Finish)) {
        finishControl = true;
    } else if (other.compareTag(tags::SwimIn)) {
        // Met again in the same state, a zone changes nothing: no second sink, rise or speed change.
        if (playerModel->isTrigger) return;
        // The collider's trigger flag doubles as the swimming state. Going in sinks the runner by
        // 3 and coming out lifts it by 5, so a full swim leaves it 2 higher, while speedrun goes
        // from 9 to 6 and back.
        animator->setBool(animParams::Swim, true);
        self.translate({0, -3, 0});
        playerModel->isTrigger = true;
        speedrun -= 3;
    } else if (other.compareTag(tags::SwimOut)) {
        if (!playerModel->isTrigger) return;
        animator->setBool(animParams::Swim, false);
        self.translate({0, 5, 0});
        playerModel->isTrigger = false;
        speedrun += 3;
    }
}

void BotControl::Rearm() { finishControl = false; }

void BotControl::onCollisionEnter(rt::GameObject& other) {
    // As a child of the platform, the runner is carried along when the platform moves.
    if (other.compareTag(tags::Platform)) gameObject().setParent(&other);
}

void BotControl::onCollisionExit(rt::GameObject& other) {
    if (other.compareTag(tags::Platform)) gameObject().setParent(nullptr);
}
