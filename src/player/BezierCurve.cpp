#include "player/BezierCurve.h"

#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/scene/line_renderer.h"
#include "player/CharacterControl.h"

rt::Ref<BezierCurve> BezierCurve::bezier;

RT_CLASS(BezierCurve) {
    cls.field("lineRenderer", &BezierCurve::lineRenderer);
    cls.field("point0", &BezierCurve::point0);
    cls.field("point1", &BezierCurve::point1);
    cls.field("point2", &BezierCurve::point2);
    cls.field("numPoints", &BezierCurve::numPoints);
    cls.field("positions", &BezierCurve::positions);
    cls.field("pointposX", &BezierCurve::pointposX);
    cls.field("pointposY", &BezierCurve::pointposY);
    cls.op("DrawQuadraticCurve", &BezierCurve::DrawQuadraticCurve);
    cls.staticInstance(BezierCurve::bezier);
}

void BezierCurve::start() {
    bezier = this;
    lineRenderer->setPositionCount(numPoints);
    DrawQuadraticCurve();
}

void BezierCurve::update() {
    // Drawn before the points move, so the line shows where they stood after the previous frame.
    DrawQuadraticCurve();
    // Before the character's first frame there is nothing to follow, as if the aim were not live.
    CharacterControl* character = CharacterControl::characterControl.get();
    if (!character || !character->throwAccess || !character->allowShooting) return;
    rt::Vec3 d = character->difference;
    rt::Vec3 bend = point1->position();
    point1->setPosition({d.x * -20 - pointposX, bend.y, bend.z});
    rt::Vec3 end = point2->position();
    point2->setPosition({-pointposX - d.x * 5, pointposY + d.y * 5, end.z});
}

rt::Vec3 BezierCurve::CalculateQuadraticBezierPoint(float t, rt::Vec3 p0, rt::Vec3 p1, rt::Vec3 p2) {
    return rt::quadraticBezier(p0, p1, p2, t);
}

void BezierCurve::DrawQuadraticCurve() {
    rt::Vec3 p0 = point0->position();
    rt::Vec3 p1 = point1->position();
    rt::Vec3 p2 = point2->position();
    for (int i = 1; i <= numPoints; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(numPoints);
        // A numPoints beyond the buffer is a scene fault: it ends the frame's drawing with a logged error.
        rt::at(positions, i - 1) = CalculateQuadraticBezierPoint(t, p0, p1, p2);
    }
    rt::LineRenderer& line = *lineRenderer;
    int count = line.positionCount();
    for (int i = 0; i < count && i < static_cast<int>(positions.size()); ++i)
        line.setPosition(i, positions[i]);
}
