/*
 * Checks object placement first: directions, Euler angles, parenting, lookup by path, and the
 * version counters that tell other code when a placement has changed. Most of these tests build an
 * engine, create objects through rt::world(), change them and compare world values within a small
 * tolerance. The counters are compared exactly, against values read just before the change. Two
 * short tests at the end cover number text and the seeded random source, and need no engine.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/text.h"

namespace {

// The tolerance is absolute and applies to each component, so rounding from the trigonometry
// passes. Tests that need a tighter or looser match give their own.
void expectNear(rt::Vec3 a, rt::Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

// An unturned object faces +Z with +X to its right; half a turn about Y negates both.
TEST(Transform, RunnersTurnedHalfAboutYFaceMinusZ) {
    rt::Engine e;
    auto& o = rt::world().createObject("Runner");
    o.setEulerAngles({0, 180, 0});
    expectNear(o.forward(), {0, 0, -1});
    expectNear(o.right(), {-1, 0, 0});
    expectNear(o.eulerAngles(), {0, 180, 0});
}

// Angles come back wrapped into 0 up to but not including 360: -90 reads as 270, 370 as 10 and -5
// as 355.
TEST(Transform, EulerAnglesReadBackInRange) {
    const rt::Vec3 cases[] = {{0, -90, 0}, {30, 45, 10}, {-10, 370, -5}, {80, 200, 300}};
    const rt::Vec3 expected[] = {{0, 270, 0}, {30, 45, 10}, {350, 10, 355}, {80, 200, 300}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        rt::Vec3 e = rt::Quat::euler(cases[i]).eulerAngles();
        expectNear(e, expected[i], 1e-2f);
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(Transform, ReparentingKeepsWorldPlacement) {
    rt::Engine e;
    auto& w = rt::world();
    auto& platform = w.createObject("Platform");
    platform.setPosition({10, 0, -50});
    platform.setEulerAngles({0, 90, 0});
    auto& runner = w.createObject("Runner");
    runner.setPosition({11, 1, -50});
    // Passing true keeps the world placement, so the runner's local values must be worked out
    // again against the moved and turned platform.
    runner.setParent(&platform, true);
    expectNear(runner.position(), {11, 1, -50});
    // World space matters here: the platform is turned 90 degrees, so a move along its own Z would
    // shift X instead. The child follows, from -50 to -45 in Z.
    platform.translate({0, 0, 5}, rt::Space::World);
    expectNear(runner.position(), {11, 1, -45});
    runner.setParent(nullptr, true);
    expectNear(runner.position(), {11, 1, -45});
    // With no parent again, the runner is found by its bare name as a root.
    EXPECT_EQ(w.findPath("Runner"), &runner);
}

// World placements are kept between reads; after any change anywhere up the chain they must match
// a chain built afresh with the same local values.
TEST(Transform, WorldPlacementFollowsEveryChangeUpTheChain) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they reach the chain through the four references.
        void (*change)(rt::GameObject& top, rt::GameObject& middle, rt::GameObject& leaf,
                       rt::GameObject& other);
    };
    const Case cases[] = {
        {"top moved",
         [](auto& top, auto&, auto&, auto&) {
             top.setPosition({5, -2, 9});
         }},
        {"top turned",
         [](auto& top, auto&, auto&, auto&) {
             top.setEulerAngles({10, 70, -5});
         }},
        {"top scaled",
         [](auto& top, auto&, auto&, auto&) {
             top.setLocalScale({2, 0.5f, 3});
         }},
        {"middle moved locally",
         [](auto&, auto& middle, auto&, auto&) {
             middle.setLocalPosition({0, 4, 1});
         }},
        {"middle turned in world",
         [](auto&, auto& middle, auto&, auto&) {
             middle.rotate({0, 30, 0}, rt::Space::World);
         }},
        {"middle given another parent",
         [](auto&, auto& middle, auto&, auto& other) { middle.setParent(&other, false); }},
        {"middle made a root", [](auto&, auto& middle, auto&, auto&) { middle.setParent(nullptr, false); }},
        {"leaf translated",
         [](auto&, auto&, auto& leaf, auto&) {
             leaf.translate({1, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps one change from leaking into the next.
        rt::Engine e;
        auto& w = rt::world();
        auto& other = w.createObject("Other");
        other.setPosition({-7, 3, 2});
        other.setEulerAngles({0, -45, 20});
        auto& top = w.createObject("Top");
        top.setPosition({1, 2, 3});
        top.setEulerAngles({0, 90, 0});
        auto& middle = w.createObject("Middle", &top);
        middle.setLocalPosition({10, 0, 0});
        middle.setLocalEulerAngles({15, 0, 0});
        auto& leaf = w.createObject("Leaf", &middle);
        leaf.setLocalPosition({0, 0, 5});
        leaf.setLocalScale({1, 2, 1});
        (void)leaf.position(); // every placement up the chain is now kept
        c.change(top, middle, leaf, other);

        // The same chain, never read before.
        auto copy = [&w](const rt::GameObject& from, rt::GameObject* parent) -> rt::GameObject& {
            // Copies take local values only, so the world placement has to be worked out from the
            // new parent chain.
            auto& o = w.createObject("Copy", parent);
            o.setLocalPosition(from.localPosition());
            o.setLocalRotation(from.localRotation());
            o.setLocalScale(from.localScale());
            return o;
        };
        // The parent is read after the change, so it may be Top, Other or none. Both possible
        // parents are roots, which is why copying one level above the middle is enough.
        rt::GameObject* above = middle.parent() ? &copy(*middle.parent(), nullptr) : nullptr;
        auto& fresh = copy(leaf, &copy(middle, above));
        expectNear(leaf.position(), fresh.position(), 1e-5f);
        expectNear(leaf.lossyScale(), fresh.lossyScale(), 1e-6f);
        expectNear(leaf.forward(), fresh.forward(), 1e-6f);
        // A leaf's placement depends on its parent's, so its version may not lag behind. Otherwise
        // a change higher up would go unnoticed by code that compares the leaf's version.
        EXPECT_GE(leaf.placementVersion(), middle.placementVersion());
    }
}

// Versions stamp what is worked out from a placement; setting what is already there changes nothing,
// while every real change, -0 for 0 included (it can change the sign of what follows), is a change.
TEST(Transform, OnlyASetThatChangesAValueIsANewVersion) {
    enum Set { LocalPosition, Position, Angles, Scale };
    struct Case {
        const char* name;
        Set set;
        rt::Vec3 value;
        bool changes;
    };
    const Case cases[] = {
        {"same local position", LocalPosition, {1, 0, 3}, false},
        {"same world position", Position, {1, 0, 3}, false},
        {"same turn", Angles, {0, 90, 0}, false},
        {"same scale", Scale, {2, 2, 2}, false},
        {"moved", LocalPosition, {1, 0, 3.5f}, true},
        {"-0 for 0", LocalPosition, {1, -0.0f, 3}, true},
        {"turned", Angles, {0, 91, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Engine e;
        auto& o = rt::world().createObject("O");
        o.setLocalPosition({1, 0, 3});
        o.setLocalEulerAngles({0, 90, 0});
        o.setLocalScale({2, 2, 2});
        // The starting versions are read after the setup calls, since those change values too and
        // would hide whether the tested set did.
        uint64_t own = o.ownTransformVersion(), placement = o.placementVersion();
        uint64_t newest = rt::GameObject::newestTransformVersion();
        // O has no parent, so its local and world positions are the same and one starting value
        // serves both setters.
        if (c.set == LocalPosition) o.setLocalPosition(c.value);
        if (c.set == Position) o.setPosition(c.value);
        if (c.set == Angles) o.setLocalEulerAngles(c.value);
        if (c.set == Scale) o.setLocalScale(c.value);
        EXPECT_EQ(o.ownTransformVersion() != own, c.changes);
        EXPECT_EQ(o.placementVersion() != placement, c.changes);
        // This counter is shared by all objects, so it also shows that a set with no effect does
        // not raise it.
        EXPECT_EQ(rt::GameObject::newestTransformVersion() != newest, c.changes);
    }
}

// The count stands still while no watched object moves, whatever else does.
TEST(Transform, WatchedObjectsCountTheirMovesAndTheirChildrenDoNot) {
    rt::Engine e;
    auto& watched = rt::world().createObject("Watched");
    auto& child = rt::world().createObject("Child", &watched);
    auto& other = rt::world().createObject("Other");
    watched.watchTransform();
    uint64_t moves = rt::GameObject::watchedMoves();
    other.setPosition({1, 0, 0});
    child.setLocalPosition({0, 1, 0});
    watched.setPosition({0, 0, 0}); // where it already is
    EXPECT_EQ(rt::GameObject::watchedMoves(), moves);
    watched.setLocalEulerAngles({0, 45, 0});
    // One real change adds exactly one. The reparenting below is held only to a rise, not to an
    // exact amount.
    EXPECT_EQ(rt::GameObject::watchedMoves(), moves + 1);
    watched.setParent(&other);
    EXPECT_GT(rt::GameObject::watchedMoves(), moves + 1);
}

TEST(Transform, TranslateSelfMovesAlongOwnAxes) {
    rt::Engine e;
    auto& o = rt::world().createObject("O");
    o.setEulerAngles({0, 180, 0});
    // With no space given, the move follows the object's own axes: after half a turn its forward
    // is world -Z, so 2 ahead ends at Z = -2.
    o.translate({0, 0, 2});
    expectNear(o.position(), {0, 0, -2});
}

TEST(Transform, FindByPath) {
    rt::Engine e;
    auto& w = rt::world();
    auto& canvas = w.createObject("Canvas");
    auto& win = w.createObject("WinScreen", &canvas);
    auto& claim = w.createObject("Claim", &win);
    // A world path starts with the root's name, while a search from an object starts below it, so
    // "Canvas" is dropped in the next check. path() gives back the full form that findPath
    // accepts.
    EXPECT_EQ(w.findPath("Canvas/WinScreen/Claim"), &claim);
    EXPECT_EQ(canvas.find("WinScreen/Claim"), &claim);
    EXPECT_EQ(w.findPath("Canvas/Nope"), nullptr);
    EXPECT_EQ(claim.path(), "Canvas/WinScreen/Claim");
}

TEST(Text, NumbersReadAndWriteAsTheGameShowsThem) {
    EXPECT_EQ(rt::formatFloat(45.0f), "45");
    EXPECT_EQ(rt::formatFloat(-4.0f), "-4");
    EXPECT_EQ(rt::formatFloat(0.5f), "0.5");
    EXPECT_EQ(rt::formatFloat(0.1f), "0.1");
    EXPECT_EQ(rt::parseInt("150"), 150);
    EXPECT_EQ(rt::parseInt("-20"), -20);
    // The whole text must be one decimal integer that fits: spaces, a lone sign, fractions, hex
    // and out-of-range values throw instead of giving a partial or clamped result.
    for (const char* bad : {"", "12a", " 1", "1.5", "+", "99999999999", "0x10"})
        EXPECT_THROW(rt::parseInt(bad), rt::FormatError) << bad;
}

TEST(RandomSource, IntegerRangeExcludesUpperBoundAndRepeatsForASeed) {
    // Both sources share a seed and must be drawn from in step, once each per pass; an extra draw
    // from either would shift its sequence and break the comparison.
    rt::Random a(7), b(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(4, 19);
        EXPECT_EQ(v, b.range(4, 19));
        ASSERT_GE(v, 4);
        ASSERT_LT(v, 19);
        sawLow |= v == 4;
        sawHigh |= v == 18;
    }
    // The range holds 15 values, 4 to 18, so 2000 draws are ample to meet both ends.
    EXPECT_TRUE(sawLow && sawHigh);
}
