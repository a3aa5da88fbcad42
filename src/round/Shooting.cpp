#include "round/Shooting.h"

#include "platform/core/registry.h"

rt::Ref<Shooting> Shooting::shooting;

struct ShootingRegistration {
    static void fill(rt::ClassBuilder<Shooting>& cls) {
        cls.field("allowIncrease", &Shooting::allowIncrease);
        cls.field("player", &Shooting::player);
        cls.field("shootingLimit", &Shooting::shootingLimit);
        cls.field("successfulHit", &Shooting::successfulHit);
        cls.field("obstacleCountStill", &Shooting::obstacleCountStill);
        cls.field("valueT", &Shooting::valueT);
        cls.field("reset", &Shooting::reset);
        cls.field("win", &Shooting::win);
        cls.field("obstacles", &Shooting::obstacles);
        cls.field("mobileObstacles", &Shooting::mobileObstacles);
        cls.field("unmobileObstacles", &Shooting::unmobileObstacles);
        cls.field("hangingObstacles", &Shooting::hangingObstacles);
        cls.field("obstacleCount", &Shooting::obstacleCount);
        cls.op("SetObstacles", &Shooting::SetObstacles);
        cls.op("SetObstacleCount", &Shooting::SetObstacleCount);
        cls.op("IncreaseBar", &Shooting::IncreaseBar);
        cls.op("WaitSceneLose", &Shooting::WaitSceneLose);
        cls.staticInstance(Shooting::shooting);
    }
};

RT_CLASS(Shooting) { ShootingRegistration::fill(cls); }

void Shooting::awake() { shooting = this; }

void Shooting::start() {}

void Shooting::update() { reset = false; }

void Shooting::onCollisionEnter(rt::GameObject&) { allowIncrease = true; }

void Shooting::SetObstacles() {}

void Shooting::SetObstacleCount(int value) { obstacleCount = value; }

void Shooting::IncreaseBar() {}

rt::Routine Shooting::WaitSceneLose() { co_return; }

rt::Routine Shooting::WaitSceneWin() { co_return; }
