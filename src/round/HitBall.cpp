#include "round/HitBall.h"

#include "platform/core/registry.h"

struct HitBallRegistration {
    static void fill(rt::ClassBuilder<HitBall>& cls) {
        cls.field("speed", &HitBall::speed);
        cls.field("totalShot", &HitBall::totalShot);
        cls.field("winControl", &HitBall::winControl);
    }
};

RT_CLASS(HitBall) { HitBallRegistration::fill(cls); }

void HitBall::onCollisionEnter(rt::GameObject&) {}
