/*
 * Pushes a struck object in a direction chosen by its tag. A contact reaches Strike from this
 * component's own collision handler or, when an active Shooting shares the object, from that
 * component instead.
 */
#include "round/HitBall.h"

#include "flow/SceneNames.h"
#include "platform/anim/animator.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"
#include "round/Shooting.h"

struct HitBallRegistration {
    static void fill(rt::ClassBuilder<HitBall>& cls) {
        cls.field("speed", &HitBall::speed);
        cls.field("animator", &HitBall::animator);
        cls.field("totalShot", &HitBall::totalShot);
        cls.field("winControl", &HitBall::winControl);
    }
};

RT_CLASS(HitBall) { HitBallRegistration::fill(cls); }

namespace {

constexpr float kPush = 100; // units per second, whatever the target's mass

rt::Rigidbody& bodyOf(rt::GameObject& target) {
    return rt::required<rt::Rigidbody>(target, "the rigid body");
}

} // namespace

void HitBall::onCollisionEnter(rt::GameObject& other) {
    const Shooting* round = getComponent<Shooting>();
    // An active Shooting calls Strike from its own handler, so carrying on here could push the
    // same target twice for one contact.
    if (round && round->isActiveAndEnabled()) return;
    Strike(other);
}

// Objects with other tags are left alone, including targets already retagged as Waste.
// VelocityChange ignores mass, so light and heavy targets gain the same speed.
void HitBall::Strike(rt::GameObject& other) {
    if (other.compareTag(tags::Obstacle)) {
        bodyOf(other).addForce(other.right() * kPush, rt::ForceMode::VelocityChange);
        other.setParent(nullptr);
    } else if (other.compareTag(tags::MobileObstacle)) {
        bodyOf(other).addForce(other.right() * kPush, rt::ForceMode::VelocityChange);
    } else if (other.compareTag(tags::HangingObstacle)) {
        other.setParent(nullptr);
        rt::Rigidbody& body = bodyOf(other);
        body.addForce(-other.forward() * kPush, rt::ForceMode::VelocityChange);
        body.useGravity = true;
    }
}
