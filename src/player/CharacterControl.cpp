#include "player/CharacterControl.h"

#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/scene/camera.h"
#include "platform/scene/line_renderer.h"

rt::Ref<CharacterControl> CharacterControl::characterControl;
float CharacterControl::finalHealth = 0;

RT_CLASS(CharacterControl) {
    cls.field("warningImage", &CharacterControl::warningImage);
    cls.field("rebornImage", &CharacterControl::rebornImage);
    cls.field("camera", &CharacterControl::camera);
    cls.field("linemat", &CharacterControl::linemat);
    cls.field("linemat2", &CharacterControl::linemat2);
    cls.field("velocity", &CharacterControl::velocity);
    cls.field("acceleration", &CharacterControl::acceleration);
    cls.field("decelaration", &CharacterControl::decelaration);
    cls.field("VelocityHash", &CharacterControl::VelocityHash);
    cls.field("speedrun", &CharacterControl::speedrun);
    cls.field("healthReduce", &CharacterControl::healthReduce);
    cls.field("finishControl", &CharacterControl::finishControl);
    cls.field("loseControl", &CharacterControl::loseControl);
    cls.field("damageControl", &CharacterControl::damageControl);
    cls.field("firstPosition", &CharacterControl::firstPosition);
    cls.field("engelCount", &CharacterControl::engelCount);
    cls.field("InputCurrent", &CharacterControl::InputCurrent);
    cls.field("allowShooting", &CharacterControl::allowShooting);
    cls.field("allowRelease", &CharacterControl::allowRelease);
    cls.field("throwAccess", &CharacterControl::throwAccess);
    cls.field("_inputStartPose", &CharacterControl::_inputStartPose);
    cls.field("_inputEndPose", &CharacterControl::_inputEndPose);
    cls.field("_inputPositionCurrent", &CharacterControl::_inputPositionCurrent);
    cls.field("difference", &CharacterControl::difference);
    cls.field("ParaNormalize", &CharacterControl::ParaNormalize);
    cls.field("ball", &CharacterControl::ball);
    cls.field("ballBot", &CharacterControl::ballBot);
    cls.field("tParam", &CharacterControl::tParam);
    cls.field("speed", &CharacterControl::speed);
    cls.field("ballpos", &CharacterControl::ballpos);
    cls.field("coroutineAllowed", &CharacterControl::coroutineAllowed);
    cls.op("Run", &CharacterControl::Run);
    cls.op("StopAnim", &CharacterControl::StopAnim);
    cls.op("WaitDamage", &CharacterControl::WaitDamage);
    cls.op("WaitBallFunc", &CharacterControl::WaitBallFunc);
    cls.op("Reset", &CharacterControl::Reset);
    cls.staticInstance(CharacterControl::characterControl);
}

void CharacterControl::start() {
    aimLine().setEnabled(false);
    characterControl = this;
    finishControl = false;
    loseControl = false;
    tParam = 0;
    speed = 1;
    coroutineAllowed = true;
}

void CharacterControl::update() {}

void CharacterControl::onTriggerEnter(rt::GameObject& other) { (void)other; }

void CharacterControl::onCollisionEnter(rt::GameObject& other) { (void)other; }

void CharacterControl::onCollisionExit(rt::GameObject& other) { (void)other; }

void CharacterControl::Run() {}

void CharacterControl::RayHit() {}

void CharacterControl::StopAnim() {}

rt::Routine CharacterControl::WaitScene() { co_await rt::waitSeconds(1); }

void CharacterControl::WaitDamage() { startRoutine(WaitScene()); }

rt::Routine CharacterControl::ThrowRoute() { co_return; }

rt::Routine CharacterControl::WaitBall() { co_await rt::waitSeconds(2); }

void CharacterControl::WaitBallFunc() { startRoutine(WaitBall()); }

void CharacterControl::Reset() {}

void CharacterControl::runSide() {}

void CharacterControl::throwSide() {}

void CharacterControl::readTouch() {}

void CharacterControl::releaseThrow() {}

void CharacterControl::throwBall() {}

void CharacterControl::lose() {}

void CharacterControl::hit(float fadeOutDelay) { (void)fadeOutDelay; }

void CharacterControl::showHealth() {}

void CharacterControl::showProgress() {}

void CharacterControl::setLineMaterial(const std::string& material) { aimLine().material = material; }

bool CharacterControl::panelShowing(const rt::ObjectRef& panel) const { return panel->activeInHierarchy(); }

void CharacterControl::endSwimming() {}

rt::LineRenderer& CharacterControl::aimLine() const {
    auto* line = getComponent<rt::LineRenderer>();
    if (!line) throw rt::MissingReference("the aim line (a LineRenderer) on " + gameObject().name());
    return *line;
}
