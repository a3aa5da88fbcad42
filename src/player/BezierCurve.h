// The player's aim line: a quadratic Bezier curve through three control points, sampled into a line
// renderer every frame. While the aim is live the bend and the end follow the drag of the character.
// The ball's flight evaluates the same curve on the same points.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rt {
class LineRenderer;
}

class BezierCurve : public rt::Component {
public:
    // The curve most recently started; unset before its first frame.
    static rt::Ref<BezierCurve> bezier;

    rt::Ref<rt::LineRenderer> lineRenderer; // receives the sampled points
    rt::ObjectRef point0;                   // start of the curve, never moved
    rt::ObjectRef point1;                   // the bend: its x follows the drag
    rt::ObjectRef point2;                   // the end: its x and y follow the drag
    int numPoints = 50;                     // samples drawn; at most the size of positions
    std::vector<rt::Vec3> positions = std::vector<rt::Vec3>(50);
    float pointposX = 0; // subtracted from the x of both moved points
    float pointposY = 0; // base height of the end point

    void start() override;
    void update() override;

    // The curve point for parameter t (not clamped).
    static rt::Vec3 CalculateQuadraticBezierPoint(float t, rt::Vec3 p0, rt::Vec3 p1, rt::Vec3 p2);
    // Samples the curve at t = i / numPoints, i = 1..numPoints, into the line renderer.
    void DrawQuadraticCurve();
};
