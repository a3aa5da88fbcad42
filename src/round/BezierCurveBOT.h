// The opponent's aim curve: a quadratic Bezier curve through three control points, bent by the
// opponent character's drag measure while its aim is live. It is sampled but never drawn.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class BezierCurveBOT : public rt::Component {
public:
    // The opponent's curve of the level scene; unset until its component's first frame.
    static rt::Ref<BezierCurveBOT> bezierbot;

    rt::ObjectRef Ball;
    rt::ObjectRef point0; // start
    rt::ObjectRef point1; // bend
    rt::ObjectRef point2; // end

private:
    rt::ObjectRef point1x;
    int numPoints = 50;
    std::vector<rt::Vec3> positions = std::vector<rt::Vec3>(50);

public:
    rt::Vec3 pos{}; // point2's position before each bend

private:
    rt::Vec3 gizmosPosition{};

public:
    float pointposY = 0; // base height of the end point
    float pointposX = 0; // offset subtracted from the x of both moved points

    void start() override;
    void update() override;

    // The curve point for parameter t (not clamped).
    static rt::Vec3 CalculateQuadraticBezierPoint(float t, rt::Vec3 p0, rt::Vec3 p1, rt::Vec3 p2);

private:
    friend struct BezierCurveBOTRegistration;
    void SampleCurve();
};
