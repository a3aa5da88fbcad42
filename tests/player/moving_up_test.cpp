#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "player/MovingUp.h"

namespace {

using rt::Vec3;

// A character standing at the origin and facing +z, with the foot ray origin at 0.05 and the upper one
// lifted to 0.3 when it wakes. One physics step of 0.02 s per frame.
class StepClimbTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setLogEcho(false);
        rt::installPhysics(engine);
        auto& w = engine.world();
        character = &w.createObject("Character");
        body = &character->addComponent<rt::Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        lower = &w.createObject("StepRayLower", character);
        lower->setLocalPosition({0, 0.05f, 0});
        upper = &w.createObject("StepRayUpper", character);
        upper->setLocalPosition({0, 2, 0});
    }
    void TearDown() override { rt::setLogEcho(true); }
    void wake() {
        auto& climb = character->addComponent<MovingUp>();
        climb.stepRayLower = lower;
        climb.stepRayUpper = upper;
        climb.awake();
    }
    // A narrow static box of the given height whose near face lies `ahead` units along the heading.
    void box(Vec3 heading, float ahead, float height) {
        auto& o = engine.world().createObject("Box");
        Vec3 d = heading.normalized();
        o.setPosition(d * (ahead + 0.5f) + Vec3{0, height / 2, 0});
        o.setRotation(rt::Quat::lookRotation(d));
        o.addComponent<rt::BoxCollider>().size = {0.1f, height, 1};
    }
    float climbed(int steps) {
        float y = body->position().y;
        for (int i = 0; i < steps; ++i) engine.frame(0.02);
        return body->position().y - y;
    }

    rt::Engine engine;
    rt::GameObject *character, *lower, *upper;
    rt::Rigidbody* body;
};

TEST_F(StepClimbTest, WakingSetsTheUpperOriginToTheStepHeight) {
    wake();
    EXPECT_FLOAT_EQ(upper->position().y, 0.3f);
}

struct StepCase {
    const char* name;
    std::vector<Vec3> headings; // one low step in each
    float height;               // of the steps
    float liftPerStep;
};

class StepCaseTest : public StepClimbTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepCaseTest, LiftsOncePerDirectionThatFindsAFreeStep) {
    const StepCase& c = GetParam();
    for (Vec3 h : c.headings) box(h, 0.05f, c.height);
    wake();
    engine.frame(0.02);
    EXPECT_NEAR(climbed(1), c.liftPerStep, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Probes, StepCaseTest,
    ::testing::Values(StepCase{"Wall", {{0, 0, 1}}, 5, 0}, StepCase{"StepAhead", {{0, 0, 1}}, 0.2f, 0.04f},
                      StepCase{"Corner", {{0, 0, 1}, {1.5f, 0, 1}, {-1.5f, 0, 1}}, 0.2f, 0.12f},
                      StepCase{"Nothing", {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
