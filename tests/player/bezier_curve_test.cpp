/*
 * Checks the aim curve by running engine frames and comparing the line's points with values
 * computed from the three control points. A live aim, made of two flags and a drag on the
 * character reached through a static pointer, moves the bend and the end point, while the start
 * point stays put. The line is drawn from the points as they stood before that frame's move, so
 * the order of the two steps within a frame matters to the tests. The fixture sets and clears the
 * static pointer around each test.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/line_renderer.h"
#include "player/BezierCurve.h"
#include "player/CharacterControl.h"

namespace {

using rt::Vec3;

// The aim curve object with its three points, and a character that is never started, standing in for
// the player whose drag the curve follows.
class BezierCurveTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setLogEcho(false);
        rt::takeKeptLog();
        auto& w = engine.world();
        auto& curveObject = w.createObject("AimCurve");
        p0 = &w.createObject("Point0", &curveObject);
        p1 = &w.createObject("Point1", &curveObject);
        p2 = &w.createObject("Point2", &curveObject);
        p0->setPosition({0, 100, 0});
        p1->setPosition({40, 200, -50});
        p2->setPosition({10, 80, -100});
        line = &curveObject.addComponent<rt::LineRenderer>();
        curve = &curveObject.addComponent<BezierCurve>();
        curve->lineRenderer = line;
        curve->point0 = p0;
        curve->point1 = p1;
        curve->point2 = p2;
        auto& player = w.createObject("Player");
        // The player is made inactive before the character component is added, so frames never
        // start it. That is why the static pointer has to be set by hand below.
        player.setActive(false);
        character = &player.addComponent<CharacterControl>();
        CharacterControl::characterControl = character;
    }
    void TearDown() override {
        // The static pointer outlives the fixture's engine, so it is cleared before the character
        // it refers to is destroyed.
        CharacterControl::characterControl.reset();
        rt::setLogEcho(true);
    }
    void frame() { engine.frame(1.0 / 60); }
    // Both flags are needed for the curve to follow the drag. This only sets the state; the points
    // move on the next frame.
    void aim(Vec3 difference) {
        character->throwAccess = true;
        character->allowShooting = true;
        character->difference = difference;
    }

    rt::Engine engine;
    rt::GameObject *p0, *p1, *p2;
    rt::LineRenderer* line;
    BezierCurve* curve;
    CharacterControl* character;
};

// At t = 0.5 the weights (1-t)^2, 2t(1-t) and t^2 are 0.25, 0.5 and 0.25, which gives (4, 4, 0)
// for these points.
TEST(BezierPoint, MidpointWeighsTheBendTwiceAsMuchAsTheEnds) {
    Vec3 a{0, 0, 0}, b{4, 8, -2}, c{8, 0, 4};
    EXPECT_EQ(BezierCurve::CalculateQuadraticBezierPoint(0.5f, a, b, c), a * 0.25f + b * 0.5f + c * 0.25f);
    EXPECT_EQ(BezierCurve::CalculateQuadraticBezierPoint(0, a, b, c), a);
    EXPECT_EQ(BezierCurve::CalculateQuadraticBezierPoint(1, a, b, c), c);
    // Past the end the curve continues instead of stopping at the last point.
    EXPECT_NE(BezierCurve::CalculateQuadraticBezierPoint(1.05f, a, b, c), c);
}

// Sample i is taken at t = i/n and stored at index i - 1. With n = 4 the values are 0.25, 0.5,
// 0.75 and 1, so the first control point is never drawn, and with n = 1 the line holds just the
// end point.
TEST_F(BezierCurveTest, SamplesStartOneStepInAndEndOnTheLastPoint) {
    for (int n : {50, 4, 1}) {
        SCOPED_TRACE(n);
        curve->numPoints = n;
        curve->start();
        ASSERT_EQ(line->positionCount(), n);
        for (int i = 1; i <= n; ++i) {
            Vec3 expected = BezierCurve::CalculateQuadraticBezierPoint(
                static_cast<float>(i) / n, p0->position(), p1->position(), p2->position());
            EXPECT_EQ(line->getPosition(i - 1), expected) << "sample " << i;
        }
        EXPECT_EQ(line->getPosition(n - 1), p2->position());
    }
    // The buffer keeps its 50 entries whatever numPoints was; only the line's own count follows
    // numPoints.
    EXPECT_EQ(curve->positions.size(), 50u);
    EXPECT_EQ(BezierCurve::bezier.get(), curve);
}

// Zero samples must also pass without a log entry, so the division by the sample count must not
// surface as an error.
TEST_F(BezierCurveTest, NoSamplesLeaveTheLineEmpty) {
    curve->numPoints = 0;
    frame();
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_TRUE(rt::takeKeptLog().empty());
}

TEST_F(BezierCurveTest, MoreSamplesThanTheBufferIsALoggedErrorNotAnOverrun) {
    // One more than the 50 entries of the buffer is the smallest count that does not fit.
    curve->numPoints = 51;
    frame();
    auto log = rt::takeKeptLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].text.find("BezierCurve"), std::string::npos) << log[0].text;
    EXPECT_EQ(curve->positions.size(), 50u);
}

struct FollowCase {
    const char* name;
    Vec3 difference;
    float pointposX, pointposY;
    Vec3 bend, end; // expected world positions of point1 and point2
};

class BezierFollowTest : public BezierCurveTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(BezierFollowTest, LiveAimMovesTheBendAndTheEnd) {
    const FollowCase& c = GetParam();
    curve->pointposX = c.pointposX;
    curve->pointposY = c.pointposY;
    // This frame runs before any aim is set, so the curve has started and the drag is applied by
    // the second frame alone.
    frame();
    aim(c.difference);
    frame();
    EXPECT_EQ(p1->position(), c.bend);
    EXPECT_EQ(p2->position(), c.end);
    EXPECT_EQ(p0->position(), (Vec3{0, 100, 0}));
}

// The expected values fit end x = -5 * dx - pointposX, end y = 5 * dy + pointposY and bend x = -20
// * dx - pointposX. For UpAndToTheSide that is -50 - 235 = -285, 100 + 115 = 215 and -200 - 235 =
// -435. The bend's height and both depths keep their starting values.
INSTANTIATE_TEST_SUITE_P(
    Drags, BezierFollowTest,
    ::testing::Values(
        // No drag yet: the resting measure pushes the bend far to the side.
        FollowCase{"NoDragYet", {-100, 0, 0}, 0, 0, {2000, 200, -50}, {500, 0, -100}},
        FollowCase{"UpAndToTheSide", {10, 20, 0}, 235, 115, {-435, 200, -50}, {-285, 215, -100}},
        FollowCase{"SmallDragDown", {0, -4, 0}, -10, 50, {10, 200, -50}, {10, 30, -100}}),
    [](const auto& info) { return std::string(info.param.name); });

// Either flag alone must leave the points where they are. The end point is moved by hand so that a
// redrawn line can be told from a stale one: its last sample, index 49, has to show the new place
// in the same frame.
TEST_F(BezierCurveTest, PointsStayUnlessTheAimIsLiveButTheLineIsRedrawn) {
    frame();
    for (auto [access, shooting] : {std::pair{true, false}, std::pair{false, true}}) {
        character->throwAccess = access;
        character->allowShooting = shooting;
        character->difference = {5, 5, 0};
        p2->setPosition({70, 90, -100});
        frame();
        EXPECT_EQ(p1->position(), (Vec3{40, 200, -50}));
        EXPECT_EQ(p2->position(), (Vec3{70, 90, -100}));
        EXPECT_EQ(line->getPosition(49), p2->position());
    }
}

TEST_F(BezierCurveTest, TheLineShowsWhereThePointsStoodAfterThePreviousFrame) {
    frame();
    aim({1, 1, 0});
    frame();
    Vec3 before{10, 80, -100};
    EXPECT_EQ(line->getPosition(49), before);
    // Ending the aim freezes the points, so the next frame draws them where the aimed frame left
    // them and the line catches up.
    character->throwAccess = false;
    frame();
    EXPECT_EQ(line->getPosition(49), p2->position());
    EXPECT_NE(p2->position(), before);
}

TEST_F(BezierCurveTest, WithoutAStartedCharacterThePointsStay) {
    CharacterControl::characterControl.reset();
    frame();
    frame();
    EXPECT_EQ(p1->position(), (Vec3{40, 200, -50}));
    EXPECT_TRUE(rt::takeKeptLog().empty());
}

} // namespace
