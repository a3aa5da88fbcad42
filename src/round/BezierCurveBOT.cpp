#include "round/BezierCurveBOT.h"

#include "platform/core/registry.h"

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
    float u = 1 - t;
    return (2 * u) * t * p1 + u * u * p0 + t * t * p2;
}

void BezierCurveBOT::start() { bezierbot = this; }

void BezierCurveBOT::update() {}

void BezierCurveBOT::SampleCurve() {}
