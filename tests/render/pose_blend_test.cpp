// Drawing between two game steps: a moved object is drawn between its pose before the last step and
// its pose now; one that jumped (a reset), one not recorded, or any at a blend of 1 is drawn as it is.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"
#include "render/pose_blend.h"

namespace {

struct BlendCase {
    const char* name;
    rt::Vec3 moveBy;
    double blend;
    rt::Vec3 drawnAt; // from the start at the origin
};

class PoseBlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(PoseBlendTest, AMovedObjectIsDrawnBetweenItsTwoPoses) {
    const BlendCase& c = GetParam();
    rt::Engine engine;
    rt::GameObject& box = engine.world().createObject("Box");
    box.addComponent<rt::MeshRenderer>();
    rt::render::PoseBlend poses;
    poses.record(engine.world());
    box.setPosition(c.moveBy);
    poses.setBlend(c.blend);
    EXPECT_LT((poses.position(box) - c.drawnAt).length(), 1e-4f) << poses.position(box).z;
}

INSTANTIATE_TEST_SUITE_P(Blends, PoseBlendTest,
                         ::testing::Values(BlendCase{"halfway", {0, 0, -2}, 0.5, {0, 0, -1}},
                                           BlendCase{"before", {4, 0, 0}, 0, {0, 0, 0}},
                                           BlendCase{"now", {4, 0, 0}, 1, {4, 0, 0}},
                                           BlendCase{"aThrownBall", {0, 10, -30}, 0.25, {0, 2.5f, -7.5f}},
                                           BlendCase{"aReset", {0, 0, 400}, 0.5, {0, 0, 400}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoseBlend, TheCameraTurnsBetweenItsTwoPosesAndNewObjectsStandWhereTheyAre) {
    rt::Engine engine;
    rt::GameObject& eye = engine.world().createObject("Eye");
    eye.addComponent<rt::Camera>();
    rt::render::PoseBlend poses;
    poses.record(engine.world());
    eye.setRotation(rt::Quat::euler(0, 90, 0));
    rt::GameObject& fresh = engine.world().createObject("Fresh");
    fresh.addComponent<rt::MeshRenderer>();
    fresh.setPosition({5, 0, 0});
    poses.setBlend(0.5);
    EXPECT_NEAR(poses.rotation(eye).eulerAngles().y, 45, 1e-3);
    EXPECT_LT((poses.position(fresh) - rt::Vec3{5, 0, 0}).length(), 1e-6f);
}

} // namespace
