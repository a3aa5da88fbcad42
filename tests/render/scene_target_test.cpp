// The 3D view drawn at a capped resolution on dense screens: how much it is capped, and that the
// stretched picture is the same picture, the right way up, in the host's own framebuffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/scene_loader.h"
#include "host/shot_context.h"
#include "platform/core/engine.h"
#include "render/png_file.h"
#include "render/renderer.h"
#include "render/scene_target.h"

namespace {

TEST(SceneTarget, TheViewIsCappedAtTwoDevicePixelsToACssPixel) {
    struct Case {
        float ratio, scale;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {1.5f, 1}, {2, 1}, {3, 2.0f / 3}, {4, 0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(rt::render::sceneScale(c.ratio), c.scale) << c.ratio;
}

TEST(SceneTarget, ADenseScreenShowsTheSamePicture) {
    constexpr int kWidth = 180, kHeight = 320;
    std::string why;
    auto context = rt::host::makeOffscreenContext(kWidth, kHeight, why);
    ASSERT_NE(context, nullptr) << why;
    rt::Engine engine;
    auto report = rt::content::loadScene(engine.world(), RUNTOSS_TEST_DATA "/content", "scenes/shapes.json");
    ASSERT_TRUE(report.ok()) << report.errors[0];
    engine.world().wakeAll();
    rt::render::Renderer renderer;
    ASSERT_TRUE(renderer.create());
    auto picture = [&](float ratio) {
        renderer.setPixelRatio(ratio);
        renderer.draw(engine.world(), kWidth, kHeight, 0);
        return rt::render::readPixels(kWidth, kHeight);
    };
    const std::vector<uint8_t> sharp = picture(1), capped = picture(3);
    renderer.destroy();
    ASSERT_EQ(sharp.size(), capped.size());
    long difference = 0;
    for (size_t i = 0; i < sharp.size(); ++i) difference += std::abs(sharp[i] - capped[i]);
    // Only edges soften: on average a few levels in a channel.
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(sharp.size()), 4.0);
    // Sky at the top, blue over green; grass at the bottom, green over red and blue.
    auto at = [&](int x, int y) { return capped.data() + (static_cast<size_t>(y) * kWidth + x) * 4; };
    EXPECT_GT(at(90, 5)[2], at(90, 5)[1]);
    EXPECT_GT(at(90, 315)[1], at(90, 315)[0]);
    EXPECT_GT(at(90, 315)[1], at(90, 315)[2]);
}

} // namespace
