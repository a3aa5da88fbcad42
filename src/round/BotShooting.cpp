#include "round/BotShooting.h"

#include <algorithm>

#include "flow/SceneNames.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

struct BotShootingRegistration {
    static void fill(rt::ClassBuilder<BotShooting>& cls) {
        cls.field("botCharacter", &BotShooting::botCharacter);
        cls.field("speed", &BotShooting::speed);
        cls.field("ball", &BotShooting::ball);
        cls.field("obstacles", &BotShooting::obstacles);
        cls.field("obstacleCount", &BotShooting::obstacleCount);
        cls.field("control", &BotShooting::control);
        cls.op("Shoot", &BotShooting::Shoot);
        cls.op("Rearm", &BotShooting::Rearm);
    }
};

RT_CLASS(BotShooting) { BotShootingRegistration::fill(cls); }

namespace {

constexpr float kShotLine = -1196; // the opponent's z at which it shoots
constexpr size_t kTarget = 3;      // the fourth target found

// The level that a build replaces is still found by tag until the end of the frame.
bool leaving(const rt::GameObject& o) {
    for (const rt::GameObject* p = &o; p; p = p->parent())
        if (p->destroyed()) return true;
    return false;
}

} // namespace

void BotShooting::start() {
    ballStart = ball->position();
    gatherTargets();
}

void BotShooting::gatherTargets() {
    obstacles.clear();
    for (rt::GameObject* o : rt::world().findAllWithTag(tags::BotObstacle))
        if (!leaving(*o)) obstacles.push_back(o->ref());
    obstacleCount = static_cast<int>(obstacles.size());
}

void BotShooting::Rearm() {
    if (!started()) return; // its own first frame gathers the targets
    control = false;
    stopAllRoutines();
    ball->setActive(false);
    ball->setPosition(ballStart);
    gatherTargets();
}

void BotShooting::update() {
    if (control || botCharacter->position().z > kShotLine) return;
    control = true;
    ball->setActive(true);
    if (obstacles.size() > kTarget) startRoutine(Travel(obstacles[kTarget]));
}

void BotShooting::Shoot() {}

// One step a frame, so the ball is seen flying; the travel ends where the ball reaches the target's z,
// or when the target has gone with its level (a replay or the next level built mid-flight).
rt::Routine BotShooting::Travel(rt::ObjectRef target) {
    while (target) {
        rt::Vec3 at = ball->position();
        float remaining = at.z - target->position().z;
        if (remaining <= 0 || speed <= 0) co_return;
        float step = std::min(speed, remaining);
        ball->setPosition({at.x, at.y, at.z - step});
        gameObject().translate({0, 0, -step}, rt::Space::World);
        co_await rt::nextFrame();
    }
}
