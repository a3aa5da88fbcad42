// Bodies sent or put past the edge of the world stop there, with a warning, and leave the rest of the
// scene stepping normally.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {

// NaN and both infinities fail this check, so passing it means the position is an ordinary number
// on all three axes.
bool finite(rt::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(WorldBound, ABodyPastTheWorldBoundIsStoppedWithAWarningAndTheRestStepsOn) {
    rt::setLogEcho(false);
    const float inf = INFINITY, nan = NAN;
    const struct {
        const char* name;
        rt::Vec3 at, velocity;
    } cases[] = {
        {"placed near the float limit", {3e38f, 0, -3e38f}, {}},
        {"flung near the float limit", {0, 5, 0}, {0, 3e38f, 0}},
        {"flung at infinite speed", {0, 5, 0}, {inf, 0, 0}},
        {"given a velocity that is not a number", {0, 5, 0}, {0, 0, nan}},
    };
    for (const auto& c : cases) {
        // Each case gets its own engine, so a body stopped in one case cannot affect the next.
        rt::Engine fresh;
        rt::installPhysics(fresh);
        auto& far = fresh.world().createObject("Far");
        fresh.world().addComponent<rt::SphereCollider>(far);
        auto& farBody = fresh.world().addComponent<rt::Rigidbody>(far);
        far.setPosition(c.at);
        farBody.velocity = c.velocity;
        auto& near = fresh.world().createObject("Near");
        fresh.world().addComponent<rt::SphereCollider>(near);
        auto& nearBody = fresh.world().addComponent<rt::Rigidbody>(near);
        near.setPosition({10, 100, 0});
        // Emptying the log after the setup means the count below covers only what the frames
        // report.
        rt::takeKeptLog();
        // The expected fall speed is 50 steps of gravity, 50 * 0.02 * 9.81 = 9.81, one step fewer
        // than the 51 frames run.
        for (int i = 0; i < 51; ++i) fresh.frame(0.02);

        int warnings = 0;
        // A line counts only if it is a warning that names Far and the bounds. A total of exactly
        // 1 means the stop is reported once, not again on each later frame.
        for (const rt::LogLine& line : rt::takeKeptLog())
            warnings += line.level == rt::LogLevel::Warning && line.text.find("Far") != std::string::npos &&
                        line.text.find("beyond the bounds of the world") != std::string::npos;
        EXPECT_EQ(warnings, 1) << c.name;
        EXPECT_TRUE(farBody.isSleeping()) << c.name;
        EXPECT_EQ(farBody.velocity, rt::Vec3{}) << c.name;
        EXPECT_TRUE(finite(far.position())) << c.name;
        EXPECT_NEAR(nearBody.velocity.y, -9.81f, 1e-3f) << c.name;
    }
}

} // namespace
