/*
 * Checks which contacts and trigger entries are reported, to whom and in what order. Scenes are
 * built from the fixture's objects, frames are run, and the text each ContactLog collected is
 * compared with what is expected. The tables cover the kinds of body, the collider shapes and the
 * speeds. Other tests move objects between frames, by their object or by their body, and check
 * what is met on the way. The last one builds its own engines and compares two whole runs.
 */
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

enum class Body { None, Kinematic, Dynamic };

// One pair of overlapping boxes and the log each side must end up with. Only A can be a trigger,
// and an empty list means that side is told nothing.
struct RuleCase {
    const char* name;
    bool aTrigger;
    Body a, b;
    std::vector<std::string> seenByA, seenByB;
};

class EventRules : public Physics, public ::testing::WithParamInterface<RuleCase> {
protected:
    // The fixture's box has neither a body nor a log, so both are added here, and Body::None
    // leaves a static collider. Gravity is off so that the pair stays where it was placed.
    rt::GameObject& place(const char* name, rt::Vec3 at, bool trigger, Body kind) {
        auto& o = box(name, at, {1, 1, 1}, trigger);
        w().addComponent<ContactLog>(o);
        if (kind != Body::None) {
            auto& b = w().addComponent<rt::Rigidbody>(o);
            b.useGravity = false;
            b.isKinematic = kind == Body::Kinematic;
        }
        return o;
    }
};

TEST_P(EventRules, TellBothSidesWhoTouchedThem) {
    const RuleCase& c = GetParam();
    auto& a = place("A", {0, 0, 0}, c.aTrigger, c.a);
    // The boxes are 1 wide and their centres 0.5 apart, so they overlap from the first step.
    auto& b = place("B", {0.5f, 0, 0}, false, c.b);
    frames(1);
    EXPECT_EQ(seen(a), c.seenByA);
    EXPECT_EQ(seen(b), c.seenByB);
}

using V = std::vector<std::string>;
// A solid pair is reported only if at least one side is dynamic. A trigger pair needs just one
// body, kinematic or dynamic, on either side.
INSTANTIATE_TEST_SUITE_P(
    Table, EventRules,
    ::testing::Values(
        RuleCase{"SolidStaticStatic", false, Body::None, Body::None, {}, {}},
        RuleCase{"SolidStaticKinematic", false, Body::None, Body::Kinematic, {}, {}},
        RuleCase{"SolidKinematicKinematic", false, Body::Kinematic, Body::Kinematic, {}, {}},
        RuleCase{"SolidStaticDynamic", false, Body::None, Body::Dynamic, V{"begin:B"}, V{"begin:A"}},
        RuleCase{"SolidKinematicDynamic", false, Body::Kinematic, Body::Dynamic, V{"begin:B"}, V{"begin:A"}},
        RuleCase{"SolidDynamicDynamic", false, Body::Dynamic, Body::Dynamic, V{"begin:B"}, V{"begin:A"}},
        RuleCase{"TriggerStaticStatic", true, Body::None, Body::None, {}, {}},
        RuleCase{"TriggerStaticKinematic", true, Body::None, Body::Kinematic, V{"enter:B"}, V{"enter:A"}},
        RuleCase{"TriggerStaticDynamic", true, Body::None, Body::Dynamic, V{"enter:B"}, V{"enter:A"}},
        RuleCase{"TriggerKinematicStatic", true, Body::Kinematic, Body::None, V{"enter:B"}, V{"enter:A"}},
        RuleCase{"TriggerDynamicDynamic", true, Body::Dynamic, Body::Dynamic, V{"enter:B"}, V{"enter:A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, AChildColliderSpeaksForItsBody) {
    auto& target = w().createObject("Target");
    target.setPosition({0, 0, -5});
    w().addComponent<rt::Rigidbody>(target).useGravity = false;
    w().addComponent<ContactLog>(target);
    auto& part = w().createObject("Part", &target);
    w().addComponent<rt::BoxCollider>(part);
    w().addComponent<ContactLog>(part);
    auto& gate = box("Gate", {0, 0, 5}, {4, 4, 1}, true);
    w().addComponent<ContactLog>(gate);
    // The part's near face is at z = -4.5 and the ball reaches to -4.6, so they overlap by 0.1 at
    // once.
    auto& b = ball("Ball", {0, 0, -4.1f}, 0.5f, false);
    frames(1);
    // The collision names the body's object, to the collider's object and to the body's.
    EXPECT_EQ(seen(b), V{"begin:Target"});
    EXPECT_EQ(seen(target), V{"begin:Ball"});
    EXPECT_EQ(seen(part), V{"begin:Ball"});
    // A trigger entry names the collider's own object.
    target.setPosition({0, 0, 5});
    // The ball leaves while the target enters the gate, which puts both changes into the target's
    // log. At x = 20 the ball is also clear of the gate, whose log must hold the part alone.
    b.setPosition({20, 0, 0});
    frames(2);
    EXPECT_EQ(seen(gate), V{"enter:Part"});
    EXPECT_EQ(seen(target), (V{"begin:Ball", "enter:Gate", "end:Ball"}));
}

TEST_F(Physics, TeleportedAwayAndBackBeginsAndEndsInPairs) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& b = ball("Ball", {0, 0.5f, 0}, 0.5f);
    frames(5);
    b.setPosition({0, 10, 0});
    // Five steps of falling from 10 cover about 0.06, so the ball is still far from the floor when
    // it is put back.
    frames(5);
    b.setPosition({0, 0.5f, 0});
    frames(5);
    EXPECT_EQ(seen(b), (V{"begin:Floor", "end:Floor", "begin:Floor"}));
}

TEST_F(Physics, ACollidersTriggerFlagSwitchesItsContacts) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& b = ball("Ball", {0, 0.5f, 0}, 0.5f);
    frames(5);
    b.getComponent<rt::SphereCollider>()->isTrigger = true;
    frames(100);
    EXPECT_LT(b.position().y, -2); // falls through what it only senses
    // The solid contact ends and the trigger one begins (in whichever step it first overlaps).
    const V& log = seen(b);
    // Two seconds of falling cover nearly 20 units and the floor's underside is at -1, so the ball
    // has left the trigger as well and the exit is in the log.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log.front(), "begin:Floor");
    EXPECT_TRUE((V{log[1], log[2]} == V{"end:Floor", "enter:Floor"}) ||
                (V{log[1], log[2]} == V{"enter:Floor", "end:Floor"}));
    EXPECT_EQ(log.back(), "exit:Floor");
}

struct KindCase {
    const char* name;
    // The test uses this kind for the lower body and sets each of the three kinds on top of it in
    // turn.
    int falling; // 0 box, 1 sphere, 2 capsule
};

class ColliderKinds : public Physics, public ::testing::WithParamInterface<KindCase> {
protected:
    // Exactly one collider is added for a kind from 0 to 2; any other number would leave a body
    // without a shape. Position and components are set before the first frame steps the object.
    rt::GameObject& shape(const char* name, int kind, rt::Vec3 at) {
        auto& o = w().createObject(name);
        o.setPosition(at);
        if (kind == 0) w().addComponent<rt::BoxCollider>(o);
        if (kind == 1) w().addComponent<rt::SphereCollider>(o);
        if (kind == 2) w().addComponent<rt::CapsuleCollider>(o).direction = 2;
        w().addComponent<rt::Rigidbody>(o);
        w().addComponent<ContactLog>(o);
        return o;
    }
};

TEST_P(ColliderKinds, RestOnEveryKindOfBody) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    int below = GetParam().falling;
    for (int above = 0; above < 3; ++above) {
        float x = above * 5.0f;
        auto& base = shape("Base", below, {x, 0.5f, 0});
        // Both bodies share the same x and z, so even a round shape on a round one has no sideways
        // offset to start it rolling.
        auto& top = shape("Top", above, {x, 1.6f, 0});
        frames(60);
        EXPECT_NE(std::find(seen(top).begin(), seen(top).end(), "begin:Base"), seen(top).end()) << above;
        EXPECT_GT(top.position().y, base.position().y + 0.6f) << above;
        w().destroy(base);
        w().destroy(top);
        // Destroyed objects stay until a frame ends, so this frame clears the pair away before the
        // next one is made.
        frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ColliderKinds,
                         ::testing::Values(KindCase{"Box", 0}, KindCase{"Sphere", 1}, KindCase{"Capsule", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
    float speed;
    bool targetMoves;
};

class FastBall : public Physics, public ::testing::WithParamInterface<SpeedCase> {};

// One step carries the ball 2 units at speed 100 and 20 units at speed 1000, many times the
// target's thickness of 0.2 and the ball's own width of 0.5.
TEST_P(FastBall, CannotFlyThroughAThinTarget) {
    auto& target = box("Target", {0, 0, -40}, {2, 2, 0.2f});
    w().addComponent<ContactLog>(target);
    // With a body the target can be knocked back, so the last check compares the ball with where
    // the target is by then, not with z = -40.
    if (GetParam().targetMoves) w().addComponent<rt::Rigidbody>(target).useGravity = false;
    auto& b = ball("Ball", {0, 0, 0}, 0.25f, false);
    body(b).addForce({0, 0, -GetParam().speed}, rt::ForceMode::VelocityChange);
    frames(40);
    ASSERT_FALSE(seen(b).empty());
    EXPECT_EQ(seen(b).front(), "begin:Target");
    EXPECT_GT(b.position().z, target.position().z); // still on its own side
}

INSTANTIATE_TEST_SUITE_P(Table, FastBall,
                         ::testing::Values(SpeedCase{100, false}, SpeedCase{1000, false},
                                           SpeedCase{1000, true}),
                         [](const auto& info) {
                             // Speed 1000 occurs twice, and GoogleTest needs distinct names within
                             // a suite, so the suffix tells the two apart.
                             return "Speed" + std::to_string(static_cast<int>(info.param.speed)) +
                                    (info.param.targetMoves ? "AtAMovingTarget" : "");
                         });

TEST_F(Physics, ABallMovedAlongACurveByCodeMeetsTheTarget) {
    auto& target = box("Target", {0, 0, -60}, {1, 1, 1});
    w().addComponent<ContactLog>(target);
    w().addComponent<rt::Rigidbody>(target).useGravity = false;
    auto& b = ball("Ball", {0, 0, 0}, 0.3f, false);
    // 30 units a frame along an arc that passes through the target between two frames.
    for (int i = 1; i <= 4; ++i) {
        float z = -30.0f * i;
        // The height is 0.18 at z = -30, 0 at the target's z = -60 and -0.54 at -90. Each place is
        // worked out from i, so a push from the target does not change the later ones.
        float y = 0.02f * z * (z + 60) * -0.01f;
        b.setPosition({0, y, z});
        frames(1);
    }
    ASSERT_FALSE(seen(target).empty());
    EXPECT_EQ(seen(target).front(), "begin:Ball");
}

// A runner put back to the start of its course must not meet the obstacles and triggers it would
// cross if it travelled there: only moving its object sweeps the way.
TEST_F(Physics, ABodyPlacedThroughItsBodyMeetsNothingOnTheWay) {
    box("Wall", {0, 0, -50}, {10, 10, 2});
    box("Water", {0, 0, -80}, {10, 10, 2}, true);
    struct Case {
        bool throughBody;
        std::vector<std::string> seen;
    };
    // The moved runner travels from z = -100 to 0, so it meets the water at -80 before the wall at
    // -50, and its log must keep that order.
    for (const Case& c : {Case{true, {}}, Case{false, {"enter:Water", "begin:Wall"}}}) {
        SCOPED_TRACE(c.throughBody);
        auto& runner = ball(c.throughBody ? "Placed" : "Moved", {0, 0, -100}, 1, false);
        w().addComponent<ContactLog>(runner);
        frames(1);
        if (c.throughBody)
            body(runner).setPosition({0, 0, 0});
        else
            runner.setPosition({0, 0, 0});
        frames(1);
        EXPECT_EQ(seen(runner), c.seen);
        // The placed runner stands at the origin, where the next one is headed, so it has to be
        // gone before that case starts.
        w().destroy(runner);
        frames(1);
    }
}

TEST_F(Physics, TheSameKnockGivesBitIdenticalBoxes) {
    auto run = [] {
        rt::Engine e;
        rt::installPhysics(e);
        auto& floor = e.world().createObject("Floor");
        floor.setPosition({0, -0.5f, 0});
        floor.setLocalScale({40, 1, 40});
        e.world().addComponent<rt::BoxCollider>(floor);
        std::vector<rt::GameObject*> boxes;
        for (int i = 0; i < 6; ++i) {
            auto& b = e.world().createObject("B");
            // Two layers of three: i = 4 gives x = 1.1 and y = 1.55, the middle box of the upper
            // layer. That is the one knocked at frame 30, with a neighbour 0.1 away on each side.
            b.setPosition({(i % 3) * 1.1f, 0.5f + (i / 3) * 1.05f, 0});
            e.world().addComponent<rt::BoxCollider>(b);
            e.world().addComponent<rt::Rigidbody>(b);
            boxes.push_back(&b);
        }
        for (int i = 0; i < 150; ++i) {
            if (i == 30)
                boxes[4]->getComponent<rt::Rigidbody>()->addForce({100, 0, 0}, rt::ForceMode::VelocityChange);
            // A frame of 1/60 s is shorter than the 0.02 s step the fixture uses, so the time
            // carried over between frames has to repeat as well.
            e.frame(1.0 / 60);
        }
        std::vector<float> out;
        for (auto* b : boxes)
            for (float f : {b->position().x, b->position().y, b->position().z, b->rotation().w})
                out.push_back(f);
        return out;
    };
    // The floats are compared without a tolerance: any difference in order or rounding between the
    // runs fails the test.
    EXPECT_EQ(run(), run());
}

} // namespace
