// The frame leaves out shapes wholly outside the camera's view: only those, never one that could
// reach the picture, at any edge of the view.
#include <gtest/gtest.h>

#include <cmath>

#include "render/view_volume.h"

namespace {

using rt::Quat;
using rt::Vec3;
using rt::render::Mat4;

TEST(ViewVolume, LeavesOutOnlyWhatIsWhollyOutside) {
    // At the origin looking along +z, 60 degrees high and wide, seeing from 0.1 to 100.
    const Mat4 camera = Mat4::perspective(60, 1, 0.1f, 100) * Mat4::view({}, Quat::identity());
    const auto volume = rt::render::viewVolumeOf(camera);
    struct Case {
        Vec3 centre;
        float radius;
        bool shows;
    };
    const float edge = 10 * std::tan(30 * 3.14159265f / 180); // the view's half width 10 ahead
    const Case cases[] = {
        {{0, 0, 10}, 1, true},             // ahead
        {{0, 0, -10}, 1, false},           // behind
        {{0, 0, -0.5f}, 1, true},          // around the eye
        {{edge + 0.5f, 0, 10}, 1, true},   // over the right edge
        {{edge + 1.5f, 0, 10}, 1, false},  // just past it
        {{0, -edge - 0.5f, 10}, 1, true},  // over the bottom edge
        {{-edge - 1.5f, 0, 10}, 1, false}, // past the left edge
        {{0, 0, 100.5f}, 1, true},         // over the far plane
        {{0, 0, 150}, 1, false},           // beyond it
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::render::mayShow(volume, c.centre, c.radius), c.shows)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

TEST(ViewVolume, AShapesReachCoversItsCornersUnderAnyPlacement) {
    const Mat4 stretched = Mat4::trs({1, 2, 3}, Quat::axisAngle({0, 1, 0}, 30), {3, 1, 0.5f});
    // A limb turned under a parent scaled unevenly: the result is sheared.
    const Mat4 sheared = Mat4::trs({}, Quat::identity(), {4, 1, 1}) *
                         Mat4::trs({0, 1, 0}, Quat::axisAngle({0, 0, 1}, 40), {1, 2, 1});
    const float cubeReach = std::sqrt(0.75f);
    for (const Mat4& m : {stretched, sheared}) {
        const Vec3 centre = m.transformPoint({});
        const float reach = rt::render::worldReach(m, cubeReach);
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f})
                    EXPECT_LE((m.transformPoint({x, y, z}) - centre).length(), reach + 1e-4f);
    }
}

} // namespace
