/*
 * Checks the warnings that the Test component logs in its first frame: a greeting, then one
 * listing of skinned meshes. The helper lets a callback build the children, adds the component,
 * runs a frame and returns the warnings in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/Test.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/mesh_renderer.h"

namespace {

std::vector<std::string> warningsAfterFirstFrame(void (*build)(rt::World&, rt::GameObject&)) {
    rt::setLogEcho(false);
    // The kept log is not tied to an engine, so lines left by an earlier test are dropped first.
    rt::takeKeptLog();
    rt::Engine engine;
    rt::World& w = engine.world();
    rt::GameObject& character = w.createObject("Character");
    // The children are built before Test is added, so they are in place whenever it looks for
    // them.
    build(w, character);
    w.addComponent<Test>(character);
    engine.frame(1.0 / 60);
    std::vector<std::string> out;
    for (const rt::LogLine& line : rt::takeKeptLog())
        if (line.level == rt::LogLevel::Warning) out.push_back(line.text);
    rt::setLogEcho(true);
    return out;
}

} // namespace

TEST(TestScriptTest, LogsHelloThenTheSkinnedMeshesOfActiveChildrenWithTheirBlendShapes) {
    auto warnings = warningsAfterFirstFrame([](rt::World& w, rt::GameObject& character) {
        w.addComponent<rt::SkinnedMeshRenderer>(w.createObject("Body", &character)).blendShapes = {"Smile",
                                                                                                   "Blink"};
        rt::GameObject& hidden = w.createObject("Hat", &character);
        w.addComponent<rt::SkinnedMeshRenderer>(hidden).blendShapes = {"Tilt"};
        // Neither Hat nor its Tilt shape may appear in the listing.
        hidden.setActive(false);
        w.addComponent<rt::SkinnedMeshRenderer>(w.createObject("Head", &character));
    });
    // Head has no blend shapes and still gets its own line.
    EXPECT_EQ(warnings, (std::vector<std::string>{"hello", "Body\n    Smile\n    Blink\nHead\n"}));
}

TEST(TestScriptTest, WithoutSkinnedMeshesTheListingIsEmpty) {
    auto warnings = warningsAfterFirstFrame([](rt::World&, rt::GameObject&) {});
    // The listing is logged even when there is nothing to list, hence the second, empty warning.
    EXPECT_EQ(warnings, (std::vector<std::string>{"hello", ""}));
}
