/*
 * Puts one moving component on a plain object, advances the engine and compares the object's
 * transform with values worked out by hand. The Animations tests count in frames, since each frame
 * moves or turns a prop by a tenth of its speed, 0.7 by default. The Rotator and path tests count
 * in time, so their step depends on the frame rate. Props are configured after the component is
 * added but before the first frame, when the start position is recorded.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/rect_transform.h"
#include "rewards/Animations.h"
#include "rewards/CoinMovement.h"
#include "rewards/FollowThePath.h"
#include "rewards/Rotator.h"
#include "rewards_fixture.h"

namespace {

using rt::Vec3;

class PropsTest : public RewardsTest {
protected:
    // The object is placed before the component is added, so the start position taken in the first
    // frame is the one given here.
    Animations& prop(const std::string& type, Vec3 position = {}, Vec3 euler = {}) {
        auto& o = object("Prop");
        o.setPosition(position);
        o.setEulerAngles(euler);
        auto& a = o.addComponent<Animations>();
        a.type = type;
        return a;
    }
};

// 57 steps of 0.7 reach 39.9, still short of the distance; step 58 reaches 40.6 and sets the flag.
// The way back takes 58 steps, and the flag clears in the frame that arrives at the start, so the
// next one rises again.
TEST_F(PropsTest, UpDownRisesByDistanceTurnsInFrame58AndComesBack) {
    auto& a = prop("updown");
    rt::GameObject& o = a.gameObject();
    frames(57);
    EXPECT_NEAR(o.position().y, 39.9f, 1e-3f);
    EXPECT_FALSE(a.upOrDown);
    frames(1);
    EXPECT_NEAR(o.position().y, 40.6f, 1e-3f);
    EXPECT_TRUE(a.upOrDown);
    frames(1);
    EXPECT_NEAR(o.position().y, 39.9f, 1e-3f);
    frames(57);
    EXPECT_NEAR(o.position().y, 0, 1e-3f);
    EXPECT_FALSE(a.upOrDown);
    frames(1);
    EXPECT_NEAR(o.position().y, 0.7f, 1e-3f);
}

TEST_F(PropsTest, SlidesMoveOnlyTheirAxisAndFirstGoTheNamedWay) {
    struct Case {
        const char* type;
        Vec3 firstStep;
        // The direction flag this type uses: false on the way out, true on the way back.
        bool Animations::*flag;
    };
    const Case cases[] = {
        {"updown", {0, 0.7f, 0}, &Animations::upOrDown},
        {"downup", {0, -0.7f, 0}, &Animations::downOrUp},
        {"leftright", {-0.7f, 0, 0}, &Animations::leftOrRight},
        {"rightleft", {0.7f, 0, 0}, &Animations::rightOrLeft},
    };
    const Vec3 start{3, -2, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto& a = prop(c.type, start);
        a.distance = 2;
        frames(1);
        EXPECT_EQ(a.firstPos, start);
        EXPECT_EQ(a.gameObject().position(), start + c.firstStep);
        frames(2); // 2.1 from the start: the bound is passed by less than a step and the slide turns
        EXPECT_TRUE(a.*c.flag);
        // Three steps back undo the three steps out, which ends at the start with the flag
        // cleared, ready for the next round.
        frames(3);
        EXPECT_EQ(a.gameObject().position(), start);
        EXPECT_FALSE(a.*c.flag);
        engine.world().destroy(a.gameObject());
    }
}

// Type names are matched exactly, including case, so "UpDown" is as unknown as "spin". The start
// has a position and a turn so that either kind of movement would show.
TEST_F(PropsTest, UnknownOrEmptyTypesLeaveThePropStill) {
    for (const char* type : {"", "UpDown", "spin"}) {
        auto& a = prop(type, {1, 2, 3}, {0, 30, 0});
        frames(10);
        EXPECT_EQ(a.gameObject().position(), (Vec3{1, 2, 3})) << type;
        EXPECT_NEAR(a.gameObject().eulerAngles().y, 30, 1e-3f) << type;
    }
}

TEST_F(PropsTest, SwingsTurnBetweenTwoDegreesAboveTheStartAndTheirDegree) {
    for (const char* type : {"rotatereversez", "rotatereversey", "rotatereversex"}) {
        SCOPED_TRACE(type);
        // The axis letter follows the 13 letters of "rotatereverse", so 'x', 'y' and 'z' become 0,
        // 1 and 2.
        const int axis = type[13] - 'x';
        auto& a = prop(type);
        a.degree = type[13] == 'x' ? 80 : 90; // x angles read back only up to 90
        float low = 1000, high = -1000;
        // At 0.7 degrees a frame, 1000 frames cover 700 degrees, which is several swings up and
        // down for either limit.
        for (int f = 0; f < 1000; ++f) {
            frames(1);
            const Vec3 e = a.gameObject().eulerAngles();
            const float angle = axis == 0 ? e.x : axis == 1 ? e.y : e.z;
            // The swing starts at 0, below its lower turning point, so the first frames are left
            // out; by then the angle is past 8 degrees and the lowest reading is a real turn.
            if (f > 10) low = std::min(low, angle);
            high = std::max(high, angle);
        }
        // A turn happens up to one step of 0.7 past the limit, hence the tolerance of 0.8.
        EXPECT_NEAR(high, a.degree, 0.8f);
        EXPECT_NEAR(low, 2, 0.8f);
        engine.world().destroy(a.gameObject());
    }
}

// With its default degree the swing never reads an angle that makes it turn back, because the
// reading wraps to 0 at 360. It therefore has to stay level with the endless spin and keep rotateZ
// set.
TEST_F(PropsTest, ASwingUpToTheFullTurnSpinsOnLikeTheEndlessSpin) {
    auto& swing = prop("rotatereversez");
    auto& spin = prop("rotatefullz");
    float previous = 0;
    int wraps = 0;
    for (int f = 0; f < 1200; ++f) {
        frames(1);
        const float z = swing.gameObject().eulerAngles().z;
        if (z < previous) ++wraps;
        previous = z;
        EXPECT_NEAR(z, spin.gameObject().eulerAngles().z, 1e-2f);
    }
    // 840 is two full turns of 360 and 120 degrees more.
    EXPECT_EQ(wraps, 2); // 840 degrees in 1200 frames
    EXPECT_TRUE(swing.rotateZ);
}

TEST_F(PropsTest, EndlessSpinsTurnOneAxisBySpeedTimesATenthPerFrame) {
    for (const char* type : {"rotatefullx", "rotatefully", "rotatefullz"}) {
        auto& a = prop(type);
        a.speed = 20;
        frames(10);
        const Vec3 e = a.gameObject().eulerAngles();
        // The axis letter follows the 10 letters of "rotatefull".
        const int axis = type[10] - 'x';
        EXPECT_NEAR(axis == 0 ? e.x : axis == 1 ? e.y : e.z, 20, 1e-3f) << type;
        // Speed 20 gives 2 degrees a frame, so 20 after ten frames. The sum being 20 as well shows
        // that the other two axes did not turn.
        EXPECT_NEAR(e.x + e.y + e.z, 20, 1e-3f) << type;
        engine.world().destroy(a.gameObject());
    }
}

TEST_F(PropsTest, RotatorTurnsTwentyDegreesASecondAboutItsOwnYWhateverTheFrameRate) {
    const rt::Quat tilted = rt::Quat::euler(90, 0, 0);
    // Multiplying on the right turns about the object's own Y. The tilt of 90 degrees sets that
    // axis apart from the world's Y, so a turn about the wrong one would fail.
    const rt::Quat expected = tilted * rt::Quat::axisAngle(Vec3::up(), 20);
    frames(1); // the engine's first frame takes no time
    for (double fps : {30.0, 60.0, 144.0}) {
        auto& o = object("Wheel");
        o.setRotation(tilted);
        o.addComponent<Rotator>();
        // As many frames as the rate per second make one second, so each rate must end at the same
        // 20 degrees.
        frames(static_cast<int>(fps), fps);
        EXPECT_LT(rt::angleBetween(o.rotation(), expected), 0.01f) << fps;
        engine.world().destroy(o);
    }
}

class PathTest : public PropsTest {
protected:
    // Builds the element and its waypoints under one canvas. The element starts at (9, 9, 9), away
    // from the waypoints used here, so that a jump to the first one, or no movement at all, can be
    // told apart.
    FollowThePath& pathThrough(const std::vector<Vec3>& points, float moveSpeed) {
        auto& canvas = object("Canvas");
        element = &object("Element", &canvas);
        element->setPosition({9, 9, 9});
        auto& path = element->addComponent<FollowThePath>();
        for (size_t p = 0; p < points.size(); ++p) {
            auto& w = object("Waypoint" + std::to_string(p), &canvas);
            w.setPosition(points[p]);
            path.waypoints.push_back(&w.addComponent<rt::RectTransform>());
        }
        path.moveSpeed = moveSpeed;
        return path;
    }
    rt::GameObject* element = nullptr;
};

TEST_F(PathTest, ItVisitsEveryWaypointInTurnAndStopsOnTheLast) {
    auto& path = pathThrough({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, 6);
    std::vector<int> arrivals;
    for (int f = 1; f <= 120; ++f) {
        const int before = path.waypointIndex;
        frames(1);
        // The element began at z 9, so this also shows that the first frame already puts it on the
        // plane.
        EXPECT_EQ(element->position().z, 0) << "frame " << f;
        if (path.waypointIndex != before) arrivals.push_back(f);
    }
    // At 0.1 a frame: on the first waypoint at once, 30 frames to the second, 40 more to the third.
    EXPECT_EQ(arrivals, (std::vector<int>{1, 31, 71}));
    // An index equal to the number of waypoints means the path is finished.
    EXPECT_EQ(path.waypointIndex, 3);
    EXPECT_EQ(element->position(), (Vec3{3, 4, 0}));
}

// The element keeps z 0 while the second waypoint has z 5, so the two positions never match and
// the index stays at 1. At 1 unit a frame, 60 frames would otherwise be plenty to reach the third.
TEST_F(PathTest, AWaypointOffThePlaneIsHeldInXAndYButNeverReached) {
    auto& path = pathThrough({{0, 0, 0}, {1, 2, 5}, {3, 4, 0}}, 60);
    frames(60);
    EXPECT_EQ(path.waypointIndex, 1);
    EXPECT_EQ(element->position(), (Vec3{1, 2, 0}));
}

TEST_F(PathTest, WithoutWaypointsNothingMoves) {
    auto& path = pathThrough({}, 60);
    frames(10);
    EXPECT_EQ(path.waypointIndex, 0);
    // Even z keeps its 9, so an empty path does not flatten the element onto the plane.
    EXPECT_EQ(element->position(), (Vec3{9, 9, 9}));
    EXPECT_EQ(loggedProblems(), 0u);
}

TEST_F(PropsTest, CoinMovementIsPlacedButDoesNothing) {
    auto& o = object("Coin");
    o.setPosition({1, 1, 1});
    o.addComponent<CoinMovement>();
    frames(5);
    EXPECT_EQ(o.position(), (Vec3{1, 1, 1}));
}

} // namespace
