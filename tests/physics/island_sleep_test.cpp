// Bodies resting on one another fall asleep together, stay where they fell asleep with their contacts
// kept, and wake together.
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

class Stack : public Physics {
protected:
    // Four crates stacked by hand on a floor, each a little above and beside the one below.
    void SetUp() override {
        box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        for (int i = 0; i < 4; ++i) {
            std::string name = "Crate" + std::to_string(i);
            crates.push_back(&crate(name.c_str(), {i % 2 ? 0.08f : -0.08f, 0.52f + 1.02f * i, 0}, {1, 1, 1}));
        }
    }
    int sleeping() {
        int n = 0;
        for (rt::GameObject* c : crates) n += body(*c).isSleeping();
        return n;
    }
    std::vector<rt::GameObject*> crates;
};

TEST_F(Stack, FallsAsleepTogetherWithinTwoSecondsAndStaysStill) {
    int frame = 0;
    for (; frame < 100 && sleeping() == 0; ++frame) frames(1);
    ASSERT_EQ(sleeping(), 4) << "asleep one by one, or not within 2 s";
    std::vector<rt::Vec3> at;
    for (rt::GameObject* c : crates) at.push_back(c->position());
    frames(200);
    EXPECT_EQ(sleeping(), 4);
    for (size_t i = 0; i < crates.size(); ++i) {
        EXPECT_EQ(crates[i]->position(), at[i]) << crates[i]->name();
        // Asleep, the contacts are kept: nothing ended.
        for (const std::string& s : seen(*crates[i])) EXPECT_EQ(s.rfind("end:", 0), std::string::npos) << s;
    }
}

// Each case disturbs the sleeping stack; the whole stack is awake afterwards, and the top crate has
// moved.
struct Disturbance {
    const char* name;
    int frames; // allowed for the disturbance to reach the top
};

class StackWakes : public Stack, public ::testing::WithParamInterface<Disturbance> {};

TEST_P(StackWakes, AsOne) {
    frames(150);
    ASSERT_EQ(sleeping(), 4);
    rt::Vec3 top = crates.back()->position();
    const std::string what = GetParam().name;
    if (what == "BallStrikesTheTop") {
        auto& b = ball("Ball", {-4, top.y, 0}, 0.3f, false);
        body(b).addForce({30, 0, 0}, rt::ForceMode::VelocityChange);
    }
    if (what == "FloorTakenAway") w().findPath("Floor")->setPosition({0, -0.5f, 100});
    if (what == "BottomPushed") body(*crates.front()).addForce({0, 0, 3}, rt::ForceMode::VelocityChange);
    for (int i = 0; i < GetParam().frames && sleeping() > 0; ++i) frames(1);
    EXPECT_EQ(sleeping(), 0);
    frames(15);
    EXPECT_GT(rt::distance(crates.back()->position(), top), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, StackWakes,
                         ::testing::Values(Disturbance{"BallStrikesTheTop", 20},
                                           Disturbance{"FloorTakenAway", 2}, Disturbance{"BottomPushed", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stack, AColliderMadeAgainstASleepingCrateIsMet) {
    frames(150);
    ASSERT_EQ(sleeping(), 4);
    box("Wall", {1, 0.5f, 0}, {1.2f, 1, 1});
    frames(1);
    EXPECT_EQ(seen(*crates.front()).back(), "begin:Wall");
}

} // namespace
