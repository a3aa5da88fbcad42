#include "flow/NewBehaviourScript.h"

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

RT_CLASS(NewBehaviourScript) { cls.field("screen", &NewBehaviourScript::screen); }

namespace {

// Share of the way covered per second of frame time; the factor is clamped to 1.
constexpr float kFollowRate = 100;

} // namespace

void NewBehaviourScript::update() {
    rt::GameObject& self = gameObject();
    // Positions swing as vectors from the origin: direction by angle, length linearly.
    self.setPosition(
        rt::slerp(self.position(), screen->position(), rt::clamp01(rt::deltaTime() * kFollowRate)));
}
