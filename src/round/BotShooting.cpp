#include "round/BotShooting.h"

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
    }
};

RT_CLASS(BotShooting) { BotShootingRegistration::fill(cls); }

void BotShooting::start() {}

void BotShooting::update() {}

void BotShooting::Shoot() {}
