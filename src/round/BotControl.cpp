#include "round/BotControl.h"

#include "platform/core/registry.h"

rt::Ref<BotControl> BotControl::botControl;

struct BotControlRegistration {
    static void fill(rt::ClassBuilder<BotControl>& cls) {
        cls.field("velocity", &BotControl::velocity);
        cls.field("acceleration", &BotControl::acceleration);
        cls.field("decelaration", &BotControl::decelaration);
        cls.field("VelocityHash", &BotControl::VelocityHash);
        cls.field("speedrun", &BotControl::speedrun);
        cls.field("finishControl", &BotControl::finishControl);
        cls.staticInstance(BotControl::botControl);
    }
};

RT_CLASS(BotControl) { BotControlRegistration::fill(cls); }

void BotControl::awake() { botControl = this; }

void BotControl::start() {}

void BotControl::update() {}

void BotControl::LookAhead() {}

void BotControl::onTriggerEnter(rt::GameObject&) {}

void BotControl::onCollisionEnter(rt::GameObject&) {}

void BotControl::onCollisionExit(rt::GameObject&) {}
