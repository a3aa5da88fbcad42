/*
 * Keeps samples of a three-point curve and bends it with the opponent's aim. On each frame update
 * samples the points as they stand, then, while throwAccess is set, moves the bend and end points
 * by the character's difference, so the samples show a move one frame later.
 */
#include "round/BezierCurveBOT.h"

#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "round/CharacterControlBOT.h"

rt::Ref<BezierCurveBOT> BezierCurveBOT::bezierbot;

struct BezierCurveBOTRegistration {
    static void fill(rt::ClassBuilder<BezierCurveBOT>& cls) {
        using C = BezierCurveBOT;
        cls.field("Ball", &C::Ball);
        cls.field("point0", &C::point0);
        cls.field("point1", &C::point1);
        cls.field("point2", &C::point2);
        cls.field("point1x", &C::point1x);
        cls.field("numPoints", &C::numPoints);
        cls.field("positions", &C::positions);
        cls.field("pos", &C::pos);
        cls.field("gizmosPosition", &C::gizmosPosition);
        cls.field("pointposY", &C::pointposY);
        cls.field("pointposX", &C::pointposX);
        cls.staticInstance(C::bezierbot);
    }
};

RT_CLASS(BezierCurveBOT) { BezierCurveBOTRegistration::fill(cls); }

rt::Vec3 BezierCurveBOT::CalculateQuadraticBezierPoint(float t, rt::Vec3 p0, rt::Vec3 p1, rt::Vec3 p2) {
    return rt::quadraticBezier(p0, p1, p2, t);
}

void BezierCurveBOT::start() {
    bezierbot = this;
    point1x = point1;
    SampleCurve();
}

void BezierCurveBOT::update() {
    SampleCurve();
    // Before the opponent character's first frame there is no aim to follow.
    const CharacterControlBOT* bot = CharacterControlBOT::characterControlbot.get();
    if (!bot || !bot->throwAccess) return;
    rt::GameObject& bend = *point1;
    rt::GameObject& end = *point2;
    pos = end.position();
    // The new coordinates come from the drag and the base offsets, not from the last position, so
    // a steady drag holds the curve still. With d.x 0.5, d.y 2, pointposX 1 and pointposY 3, the
    // bend goes to x -11 and the end to x -3.5, y 13.
    rt::Vec3 d = bot->difference;
    rt::Vec3 b = bend.position();
    bend.setPosition({d.x * -20 - pointposX, b.y, b.z});
    rt::Vec3 e = end.position();
    end.setPosition({-pointposX - d.x * 5, pointposY + d.y * 5, e.z});
}

// Nothing draws these samples; they keep the curve's shape at hand as the player's curve does.
void BezierCurveBOT::SampleCurve() {
    rt::Vec3 p0 = point0->position();
    rt::Vec3 p1 = point1->position();
    rt::Vec3 p2 = point2->position();
    // Counting from 1 leaves out point0 and ends on point2: with 50 points, t runs from 0.02 to 1.
    // positions needs at least numPoints entries.
    for (int i = 1; i <= numPoints; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(numPoints);
        rt::at(positions, i - 1) = CalculateQuadraticBezierPoint(t, p0, p1, p2);
    }
}
