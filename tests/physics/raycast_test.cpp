#include <string>

#include "physics_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

struct RayCase {
    const char* name;
    int kind; // 0 box of size 2, 1 sphere of radius 1, 2 capsule of radius 0.5 lying along x
    float distance;
};

class RayKinds : public Physics, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayKinds, ReportDistancePointAndNormal) {
    auto& o = w().createObject("Thing");
    o.setPosition({0, 0, -10});
    int kind = GetParam().kind;
    if (kind == 0) w().addComponent<rt::BoxCollider>(o).size = {2, 2, 2};
    if (kind == 1) w().addComponent<rt::SphereCollider>(o).radius = 1;
    if (kind == 2) {
        auto& c = w().addComponent<rt::CapsuleCollider>(o);
        c.radius = 0.5f;
        c.height = 4;
        c.direction = 0;
    }
    rt::RaycastHit hit;
    ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -2}, 50, &hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-4f);
    EXPECT_EQ(hit.point, (rt::Vec3{0, 0, -GetParam().distance}));
    EXPECT_EQ(hit.normal, (rt::Vec3{0, 0, 1}));
    EXPECT_EQ(hit.object->name(), "Thing");
    EXPECT_EQ(&hit.collider->gameObject(), &o);
    // Just short of it, or beside it: nothing.
    EXPECT_FALSE(rt::raycast({0, 0, 0}, {0, 0, -1}, GetParam().distance - 0.01f, &hit));
    EXPECT_FALSE(rt::raycast({3, 0, 0}, {0, 0, -1}, 50, &hit));
}

INSTANTIATE_TEST_SUITE_P(Table, RayKinds,
                         ::testing::Values(RayCase{"Box", 0, 9}, RayCase{"Sphere", 1, 9},
                                           RayCase{"Capsule", 2, 9.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, RaysSeeTheSceneAsCodeLeftIt) {
    auto& wall = box("Wall", {0, 0, -10}, {4, 4, 1});
    EXPECT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 20));
    wall.setPosition({10, 0, -10});
    EXPECT_FALSE(rt::raycast({0, 0, 0}, {0, 0, -1}, 20));
    wall.setActive(false);
    EXPECT_FALSE(rt::raycast({10, 0, 0}, {0, 0, -1}, 20));
}

// Changes made between two rays of the same step, each moving the wall's near face from 9.5 to the
// case's distance (0 when the ray should miss).
struct RayChange {
    std::string name;
    float distance;
};

class RayChanges : public Physics, public ::testing::WithParamInterface<RayChange> {};

TEST_P(RayChanges, ARaySeesWhatChangedSinceTheLastOne) {
    auto& holder = w().createObject("Holder");
    auto& wall = w().createObject("Wall", &holder);
    wall.setPosition({0, 0, -10});
    auto& collider = w().addComponent<rt::BoxCollider>(wall);
    auto& other = w().createObject("Other");
    other.setPosition({0, 0, -20});
    rt::RaycastHit hit;
    ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 30, &hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    const std::string& what = GetParam().name;
    if (what == "HolderMoved") holder.setPosition({0, 0, 5});
    if (what == "HolderMovedAside") holder.setLocalPosition({3, 0, 0});
    if (what == "HolderTurned") holder.setLocalEulerAngles({0, 90, 0});
    if (what == "HolderScaled") holder.setLocalScale({1, 1, 0.5f});
    if (what == "WallRolled") wall.rotate({0, 0, 45});
    if (what == "SizeChanged") collider.size = {1, 1, 3};
    if (what == "CentreChanged") collider.center = {0, 0, 2};
    if (what == "MovedUnderAnother") wall.setParent(&other, false);
    if (what == "HolderHidden") holder.setActive(false);
    if (what == "Disabled") collider.setEnabled(false);

    bool expected = GetParam().distance > 0;
    ASSERT_EQ(rt::raycast({0, 0, 0}, {0, 0, -1}, 30, &hit), expected);
    if (expected) {
        EXPECT_NEAR(hit.distance, GetParam().distance, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RayChanges,
                         ::testing::Values(RayChange{"HolderMoved", 4.5f}, RayChange{"HolderMovedAside", 0},
                                           RayChange{"HolderTurned", 0}, RayChange{"HolderScaled", 4.75f},
                                           RayChange{"WallRolled", 9.5f}, RayChange{"SizeChanged", 8.5f},
                                           RayChange{"CentreChanged", 7.5f},
                                           RayChange{"MovedUnderAnother", 29.5f},
                                           RayChange{"HolderHidden", 0}, RayChange{"Disabled", 0}),
                         [](const auto& info) { return info.param.name; });

// Rays find what they may meet through a tree of the colliders that stand still and a list of those
// that move: whatever moves into a ray's path between two rays must still be met. A row of walls
// beside the path keeps the tree deep enough to matter; each case moves `Mover`, which starts 6 to
// the side of the path, and names what the second ray should hit.
struct PathCase {
    const char* name;
    const char* hit; // "" for nothing
};

class RayPaths : public Physics, public ::testing::WithParamInterface<PathCase> {};

TEST_P(RayPaths, WhatMovesIntoThePathIsMet) {
    for (int i = 0; i < 40; ++i) box("Row", {8, 0, -2.0f * i}, {1, 1, 1});
    box("Far", {0, 0, -40}, {4, 4, 1});
    auto& holder = w().createObject("Holder");
    auto& mover = w().createObject("Mover", &holder);
    const std::string what = GetParam().name;
    // Hung from a holder that stands on the path, or that is turned a quarter about the vertical.
    if (what == "BodyOnAHolderTurnedIntoThePath") holder.setPosition({0, 0, -10});
    if (what == "BodyInATurnedHoldersAxesMovedIntoThePath") holder.setLocalEulerAngles({0, 90, 0});
    mover.setPosition({6, 0, -10});
    mover.setLocalScale({1, 1, 1});
    auto& collider = w().addComponent<rt::BoxCollider>(mover);
    collider.size = {2, 2, 2};
    // Turned about its own place above the path, its collider swings from higher up onto it.
    if (what == "TurnedIntoThePath") {
        mover.setPosition({0, 6, -10});
        collider.center = {0, 6, 0};
    }
    // Its collider lies far to one side of its object, off the path, until the object is moved or
    // turned so that the collider, not the object, stands on it.
    if (what == "BodyFarFromItsObjectMovedIntoThePath") {
        mover.setPosition({26, 0, -10});
        collider.center = {-20, 0, 0};
    }
    if (what == "BodyTurnedAboutItsObjectIntoThePath") {
        mover.setPosition({0, 0, -10});
        collider.center = {6, 0, 0};
    }
    // A long bar lying above the path, turned about its middle to stand across it: the box it was
    // measured in, carried to where its middle is, would still lie above the path.
    if (what == "BodyLongTurnedAcrossThePath") {
        mover.setPosition({0, 3, -10});
        collider.size = {10, 0.2f, 0.2f};
    }
    if (what.rfind("Body", 0) == 0 || what == "TurnedIntoThePath")
        w().addComponent<rt::Rigidbody>(mover).useGravity = false;
    // Carried upwards by the step between the rays, then put by code where it is met.
    if (what == "BodyCarriedThenMovedIntoThePath") mover.getComponent<rt::Rigidbody>()->velocity = {0, 1, 0};
    frames(1);
    rt::RaycastHit hit;
    ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 60, &hit));
    ASSERT_EQ(hit.object->name(), "Far");

    if (what == "MovedIntoThePath" || what == "BodyMovedIntoThePath") mover.setPosition({0, 0, -10});
    if (what == "BodyCarriedThenMovedIntoThePath") {
        frames(1);
        mover.setPosition({0, 0, -10});
    }
    // Moved off the path's line along a diagonal: the ray passes just by its corner, or meets it.
    if (what == "BodyMovedBesideThePathsCorner") mover.setPosition({1.05f, 1.05f, -10});
    if (what == "BodyMovedOntoThePathsCorner") mover.setPosition({0.95f, 0.95f, -10});
    if (what == "BodyMovedFarBesideThePathsCorner") mover.setPosition({1.5f, 1.5f, -10});
    if (what == "HolderMovedIntoThePath") holder.setPosition({-6, 0, 0});
    if (what == "BodyFarFromItsObjectMovedIntoThePath") mover.setPosition({20, 0, -10});
    if (what == "BodyTurnedAboutItsObjectIntoThePath") mover.setLocalEulerAngles({0, 90, 0});
    if (what == "BodyLongTurnedAcrossThePath") mover.setLocalEulerAngles({0, 0, 90});
    // The holder swings the body round onto the path: it has not only moved along.
    if (what == "BodyOnAHolderTurnedIntoThePath") holder.setLocalEulerAngles({0, 90, 0});
    // Moved along the holder's own axes, which run across the world's.
    if (what == "BodyInATurnedHoldersAxesMovedIntoThePath")
        mover.setLocalPosition(mover.localPosition() + rt::Vec3{0, 0, -6});
    // The holder takes it half way, a ray passes beside it, then it moves the rest of the way itself:
    // two objects of its chain have moved since it was last measured.
    // Grown where it stands, seen by a step and a ray, then moved by code so that only the grown
    // part lies on the path: its reach is measured anew for its new size.
    if (what == "BodyGrownThenMovedIntoThePath") {
        // Moved only by code, so the step leaves it where it is.
        mover.getComponent<rt::Rigidbody>()->isKinematic = true;
        collider.size = {6, 2, 2};
        frames(1);
        ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 60, &hit));
        ASSERT_EQ(hit.object->name(), "Far");
        mover.setPosition({2.5f, 0, -10});
    }
    if (what == "BodyOnAHolderMovedThenMovedItself") {
        holder.setPosition({-3, 0, 0});
        ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 60, &hit));
        ASSERT_EQ(hit.object->name(), "Far");
        mover.setLocalPosition(mover.localPosition() + rt::Vec3{-3, 0, 0});
    }
    if (what == "TurnedIntoThePath") mover.setLocalEulerAngles({180, 0, 0});
    if (what == "Removed") {
        w().destroy(*w().findPath("Far"));
        frames(1);
    }
    if (what == "AddedInThePath") box("Added", {0, 0, -20}, {2, 2, 2});
    if (what == "GrownIntoThePathSeenAfterAStep") {
        collider.size = {14, 2, 2};
        frames(1);
    }
    if (what == "MovedEveryFrame")
        for (int i = 0; i < 100; ++i) {
            mover.setPosition({i % 2 ? 0.0f : 6.0f, 0, -10});
            frames(1);
            ASSERT_EQ(rt::raycast({0, 0, 0}, {0, 0, -1}, 60, &hit) && hit.object->name() == "Mover",
                      i % 2 == 1);
        }

    std::string expected = GetParam().hit;
    ASSERT_EQ(rt::raycast({0, 0, 0}, {0, 0, -1}, 60, &hit), !expected.empty());
    if (!expected.empty()) {
        EXPECT_EQ(hit.object->name(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RayPaths,
    ::testing::Values(
        PathCase{"MovedIntoThePath", "Mover"}, PathCase{"HolderMovedIntoThePath", "Mover"},
        PathCase{"BodyMovedIntoThePath", "Mover"}, PathCase{"BodyCarriedThenMovedIntoThePath", "Mover"},
        PathCase{"BodyMovedBesideThePathsCorner", "Far"}, PathCase{"BodyMovedOntoThePathsCorner", "Mover"},
        PathCase{"BodyMovedFarBesideThePathsCorner", "Far"}, PathCase{"TurnedIntoThePath", "Mover"},
        PathCase{"BodyFarFromItsObjectMovedIntoThePath", "Mover"},
        PathCase{"BodyTurnedAboutItsObjectIntoThePath", "Mover"},
        PathCase{"BodyLongTurnedAcrossThePath", "Mover"}, PathCase{"BodyOnAHolderTurnedIntoThePath", "Mover"},
        PathCase{"BodyInATurnedHoldersAxesMovedIntoThePath", "Mover"},
        PathCase{"BodyOnAHolderMovedThenMovedItself", "Mover"},
        PathCase{"BodyGrownThenMovedIntoThePath", "Mover"}, PathCase{"Removed", ""},
        PathCase{"AddedInThePath", "Added"}, PathCase{"GrownIntoThePathSeenAfterAStep", "Mover"},
        PathCase{"MovedEveryFrame", "Mover"}),
    [](const auto& info) { return std::string(info.param.name); });

// An obstacle that code slides to and fro settles in one box that rays far from it skip; whatever
// it then does, each ray meets it where it stands: back on the path, just beside it, swung round,
// carried by its holder, or sent far off and brought back. Each step moves it (or its holder) and
// names what the next ray hits.
TEST_F(Physics, WhatSlidesToAndFroIsMetWhereItStands) {
    for (int i = 0; i < 40; ++i) box("Row", {8, 0, -2.0f * i}, {1, 1, 1});
    box("Far", {0, 0, -40}, {4, 4, 1});
    auto& holder = w().createObject("Holder");
    auto& mover = w().createObject("Mover", &holder);
    mover.setPosition({6, 0, -10});
    auto& collider = w().addComponent<rt::BoxCollider>(mover);
    collider.size = {2, 2, 2};
    // Off to one side of its object: turning the object swings it.
    collider.center = {0, 3, 0};
    w().addComponent<rt::Rigidbody>(mover).isKinematic = true;
    frames(1);
    struct Step {
        float x;          // where the mover is put across the path
        const char* what; // "" to put it there, or what else is done first
        const char* hit;
    };
    const Step steps[] = {
        // Above the path.
        {6, "", "Far"},
        {4, "", "Far"},
        {6, "", "Far"},
        {4, "step", "Far"},
        {0, "", "Far"},
        {6, "low", "Far"},
        // Its edge just beside the path, then just on it.
        {1.05f, "", "Far"},
        {0.95f, "", "Mover"},
        {6, "", "Far"},
        {0, "", "Mover"},
        {6, "step", "Far"},
        {0, "", "Mover"},
        {500, "", "Far"},
        {0, "", "Mover"},
        // Turned half round about its object, its collider comes down onto the path from above.
        {0, "high", "Far"},
        {0, "turned", "Mover"},
        {0, "", "Mover"},
        {6, "", "Far"},
        {6, "carried", "Mover"},
        {6, "", "Mover"},
        {3, "", "Far"},
    };
    rt::RaycastHit hit;
    for (const Step& step : steps) {
        const std::string what = step.what;
        if (what == "step") frames(1);
        if (what == "low") mover.setLocalPosition({mover.localPosition().x, -3, -10});
        if (what == "high") mover.setLocalPosition({mover.localPosition().x, 3, -10});
        if (what == "turned") mover.setLocalEulerAngles({180, 0, 0});
        if (what == "carried") holder.setPosition({-6, 0, 0});
        mover.setLocalPosition({step.x, mover.localPosition().y, -10});
        ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 60, &hit)) << step.x << " " << what;
        EXPECT_EQ(hit.object->name(), step.hit) << step.x << " " << what;
    }
}

// A gate sliding to and fro carries a stop that then moves on its own, off the gate's sway: the
// gate's next move, inside the span it has kept to, still carries the stop onto the path.
TEST_F(Physics, WhatHangsOnASlidingGateIsMetAfterItMovedOnItsOwn) {
    box("Far", {0, 0, -40}, {4, 4, 1});
    auto& gate = w().createObject("Gate");
    gate.setPosition({6, 0, -10});
    w().addComponent<rt::BoxCollider>(gate).size = {2, 2, 2};
    w().addComponent<rt::Rigidbody>(gate).isKinematic = true;
    auto& stop = w().createObject("Stop", &gate);
    stop.setLocalPosition({0, 0, -5});
    w().addComponent<rt::BoxCollider>(stop).size = {2, 2, 2};
    frames(1);
    rt::RaycastHit hit;
    auto first = [&] {
        return rt::raycast({0, 0, 0}, {0, 0, -1}, 60, &hit) ? hit.object->name() : std::string();
    };
    for (float x : {6.0f, 4.0f, 6.0f, 4.0f, 6.0f}) {
        gate.setPosition({x, 0, -10});
        ASSERT_EQ(first(), "Far") << x;
    }
    stop.setLocalPosition({-4, 0, -5});
    ASSERT_EQ(first(), "Far");
    gate.setPosition({4, 0, -10});
    EXPECT_EQ(first(), "Gate");
}

// A runner's own look-ahead starts inside its collider, which it never hits; once the runner has
// slid on, or its collider has been made thinner, the same place lies outside and a ray from there
// towards it hits it. For a capsule (radius 1) and a box (2 wide) alike.
class RayFromInside : public Physics, public ::testing::WithParamInterface<const char*> {};

TEST_P(RayFromInside, MissesWhatSlidesAlongOnlyWhileInside) {
    box("Wall", {0, 0, -40}, {40, 40, 1});
    auto& runner = w().createObject("Runner");
    runner.setPosition({6, 0, -10});
    const std::string kind = GetParam();
    rt::CapsuleCollider* capsule = nullptr;
    rt::BoxCollider* block = nullptr;
    if (kind == "Capsule") {
        capsule = &w().addComponent<rt::CapsuleCollider>(runner);
        capsule->radius = 1;
        capsule->height = 4;
    } else {
        block = &w().addComponent<rt::BoxCollider>(runner);
        block->size = {2, 4, 2};
    }
    w().addComponent<rt::Rigidbody>(runner).isKinematic = true;
    frames(1);
    rt::RaycastHit hit;
    auto first = [&](rt::Vec3 from, rt::Vec3 towards) {
        return rt::raycast(from, towards, 60, &hit) ? hit.object->name() : std::string();
    };
    for (float x : {5.0f, 6.0f, 5.0f, 6.0f}) {
        runner.setPosition({x, 0, -10});
        ASSERT_EQ(first({x, 0, -10}, {0, 0, -1}), "Wall") << x;
    }
    // Slid on along the way it looks: where it stood lies behind it.
    runner.setPosition({6, 0, -7});
    EXPECT_EQ(first({6, 0, -10}, {0, 0, 1}), "Runner");
    // Just outside its side, slid there and back again.
    runner.setPosition({5, 0, -10});
    runner.setPosition({6, 0, -10});
    EXPECT_EQ(first({7.03f, 0, -10}, {-1, 0, 0}), "Runner");
    ASSERT_EQ(first({6.6f, 0, -10}, {0, 0, -1}), "Wall");
    // Thinner, then slid to and fro: the same place is outside it.
    if (capsule) capsule->radius = 0.2f;
    if (block) block->size = {0.4f, 4, 0.4f};
    runner.setPosition({5, 0, -10});
    runner.setPosition({6, 0, -10});
    EXPECT_EQ(first({6.6f, 0, -10}, {-1, 0, 0}), "Runner");
}

INSTANTIATE_TEST_SUITE_P(Table, RayFromInside, ::testing::Values("Capsule", "Box"),
                         [](const auto& info) { return std::string(info.param); });

// Far out, a ray a tenth long is short beside the room left about it for rounding: a few cast from
// one place share what was found for the first while nothing moves or changes shape.
TEST_F(Physics, ShortRaysFromOnePlaceMeetWhatStandsOrMovesBesideThem) {
    const rt::Vec3 at{500, 0, 0}, elsewhere{500, 0, 40};
    box("Wall", at + rt::Vec3{0.55f, 0, 0}, {1, 1, 1});
    box("Post", elsewhere + rt::Vec3{0, 0.55f, 0}, {1, 1, 1});
    auto& runner = crate("Runner", at + rt::Vec3{0, 0, 5}, {0.1f, 0.1f, 0.1f});
    body(runner).useGravity = false;
    frames(1);
    auto name = [](const rt::RaycastHit& hit) { return hit.object ? hit.object->name() : std::string(); };
    rt::RaycastHit hit;
    ASSERT_TRUE(rt::raycast(at, {1, 0, 0}, 0.1f, &hit));
    EXPECT_EQ(name(hit), "Wall");
    EXPECT_NEAR(hit.distance, 0.05f, 1e-4f);
    EXPECT_FALSE(rt::raycast(at, {0, 1, 0}, 0.1f, &hit));
    EXPECT_FALSE(rt::raycast(at, {-1, 0, 0}, 0.1f, &hit));
    // Another place: what stands there, not what was found about the first.
    ASSERT_TRUE(rt::raycast(elsewhere, {0, 1, 0}, 0.1f, &hit));
    EXPECT_EQ(name(hit), "Post");
    EXPECT_FALSE(rt::raycast(at, {0, 0, 1}, 0.1f, &hit));
    // Moved by code in the way of the next ray from the first place.
    runner.setPosition(at + rt::Vec3{0, 0, 0.1f});
    ASSERT_TRUE(rt::raycast(at, {0, 0, 1}, 0.1f, &hit));
    EXPECT_EQ(name(hit), "Runner");
}

TEST_F(Physics, OfCollidersMetAtTheSameDistanceTheFirstMadeIsHit) {
    for (int i = 0; i < 12; ++i) box("Row", {8, 0, -2.0f * i}, {1, 1, 1});
    box("First", {0, 0, -10}, {2, 2, 1});
    auto& second = crate("Second", {0, 0, -10}, {2, 2, 1});
    body(second).useGravity = false;
    box("Third", {0, 0, -10}, {2, 2, 1});
    rt::RaycastHit hit;
    ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 60, &hit));
    EXPECT_EQ(hit.object->name(), "First");
}

TEST_F(Physics, RaysPassMarkersThatIgnoreThemWhichStillTellOfEntries) {
    box("Wall", {0, 0, -30}, {4, 4, 1});
    auto& marker = box("Marker", {0, 0, -10}, {4, 4, 1}, true);
    rt::RaycastHit hit;
    ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 50, &hit));
    EXPECT_EQ(hit.object->name(), "Marker");

    marker.getComponent<rt::BoxCollider>()->ignoreRaycast = true;
    ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 50, &hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    EXPECT_FALSE(rt::raycast({0, 0, 0}, {0, 0, -1}, 20));

    auto& runner = crate("Runner", {0, 0, -10}, {1, 1, 1});
    body(runner).useGravity = false;
    frames(2);
    EXPECT_EQ(seen(runner), (std::vector<std::string>{"enter:Marker"}));
}

TEST_F(Physics, ARayWithoutLengthOrDirectionHitsNothing) {
    box("Wall", {0, 0, -10}, {4, 4, 1});
    EXPECT_FALSE(rt::raycast({0, 0, 0}, {0, 0, 0}, 20));
    EXPECT_FALSE(rt::raycast({0, 0, 0}, {0, 0, -1}, 0));
    EXPECT_FALSE(rt::raycast({0, 0, 0}, {0, 0, -1}, -5));
}

} // namespace
