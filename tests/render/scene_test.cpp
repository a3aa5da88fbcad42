// What the renderer gathers from a world: camera, meshes, characters, ribbons and blob shadows.
#include <gtest/gtest.h>

#include "content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/scene/mesh_renderer.h"
#include "render/character.h"
#include "render/materials.h"
#include "render/ribbon.h"
#include "render/scene_collect.h"
#include "render/shadows.h"

using namespace rt;
using namespace rt::render;

namespace {

// A new fixture is built for each test, so the engine starts empty and nothing collected in one
// test reaches the next.
class Gather : public testing::Test {
protected:
    // Takes bare JSON objects parted by commas and supplies the scene and the brackets around
    // them. A failed ASSERT_TRUE leaves only this helper, before wakeAll, and the calling test
    // still runs on.
    void load(const std::string& objects) {
        std::string text = R"({ "scene": "T", "objects": [)" + objects + "] }";
        auto report = content::loadSceneText(engine.world(), RUNTOSS_TEST_DATA, "t.json", text);
        ASSERT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors[0]);
        engine.world().wakeAll();
    }
    FrameScene gather() {
        FrameScene s;
        collectScene(engine.world(), 9.0f / 16.0f, 0, s);
        return s;
    }
    Engine engine;
};

// One whole object with no comma after it, so callers put "," before the next one. Its place at z
// = -10 sets the distances that the see-through order below depends on.
constexpr const char* kCamera =
    R"({ "name": "Cam", "tag": "MainCamera", "position": [0, 2, -10], "components": [ { "class": "Camera" } ] })";

// The extra text is spliced in straight after the name, so it must start with a comma and hold
// whole JSON members, such as an "active" or "position" entry. Left empty, the object is still
// valid JSON.
std::string mesh(const std::string& name, const std::string& shape, const std::string& material,
                 const std::string& extra = "") {
    return R"({ "name": ")" + name + R"(" )" + extra +
           R"(, "components": [ { "class": "MeshRenderer", "fields": { "mesh": ")" + shape +
           R"(", "material": ")" + material + R"(" } } ] })";
}

// The box would be drawn if there were a camera, so the empty list comes from the missing camera
// and not from an empty world.
TEST_F(Gather, NothingWithoutACamera) {
    load(mesh("Box", "Cube", "Red"));
    FrameScene s = gather();
    EXPECT_FALSE(s.camera.found);
    EXPECT_TRUE(s.opaque.empty());
}

// Of the six meshes only Box may land in the opaque list: Hidden is inactive, Odd names a shape
// that is not known, and the other three are see-through.
TEST_F(Gather, ActiveRenderersOnlyAndSeeThroughOnesApart) {
    load(std::string(kCamera) + "," + mesh("Box", "Cube", "Red", R"(, "position": [1, 2, 3])") + "," +
         mesh("Hidden", "Sphere", "Red", R"(, "active": false)") + "," + mesh("Odd", "Teapot", "Red") + "," +
         mesh("Lake", "Plane", "Water") + "," + mesh("Far", "Cube", "Blue", R"(, "position": [0, 0, 50])") +
         "," + mesh("Near", "Cube", "Blue", R"(, "position": [0, 0, -5])"));
    // The alpha is set on the loaded component because mesh() writes no colour. At 0.5 these cubes
    // must leave the opaque list, though their material is a plain one.
    engine.world().findPath("Far")->getComponent<MeshRenderer>()->color = {1, 1, 1, 0.5f};
    engine.world().findPath("Near")->getComponent<MeshRenderer>()->color = {1, 1, 1, 0.5f};
    FrameScene s = gather();
    ASSERT_TRUE(s.camera.found);
    EXPECT_TRUE(s.camera.position == Vec3(0, 2, -10));
    ASSERT_EQ(s.opaque.size(), 1u);
    EXPECT_EQ(s.opaque[0].mesh, MeshKind::Cube);
    // Transforming the zero point leaves just the matrix's translation, which is where the object
    // stands.
    EXPECT_TRUE(s.opaque[0].model.transformPoint({}) == Vec3(1, 2, 3));
    // Water and the two half-clear boxes, farthest first.
    ASSERT_EQ(s.transparent.size(), 3u);
    // Seen from z = -10, Far is 60 away along z and Near is 5. Blending needs the farther surface
    // drawn first, so that the nearer one mixes over it.
    EXPECT_TRUE(s.transparent[0].model.transformPoint({}) == Vec3(0, 0, 50));
    EXPECT_TRUE(s.transparent.back().model.transformPoint({}) == Vec3(0, 0, -5));
}

TEST_F(Gather, DisabledRendererIsNotDrawn) {
    load(std::string(kCamera) + "," + mesh("Box", "Cube", "Red"));
    // The object itself stays active here, so this checks the component's own switch, unlike
    // Hidden above.
    engine.world().findPath("Box")->getComponent<MeshRenderer>()->setEnabled(false);
    EXPECT_TRUE(gather().opaque.empty());
}

TEST_F(Gather, CharacterIsBuiltFromPartsAndCastsAShadow) {
    // The ground is centred at -0.5 and is 1 high, so its top is at -0.5 + 0.5 = 0, the height the
    // runner's shadow must have.
    load(
        std::string(kCamera) + "," +
        mesh("Ground", "Cube", "Grass", R"(, "position": [0, -0.5, 0], "scale": [10, 1, 10])") +
        R"(, { "name": "Runner", "components": [ { "class": "SkinnedMeshRenderer", "fields": { "material": "Blue" } } ] })");
    FrameScene s = gather();
    // Ground, two legs of two parts, body, head, two arms.
    EXPECT_EQ(s.opaque.size(), 1u + 4 + 2 + 2);
    ASSERT_EQ(s.shadows.size(), 1u);
    EXPECT_NEAR(s.shadows[0].position.y, 0, 0.05f);
}

TEST_F(Gather, LineRendererBecomesARibbonInItsMaterialColour) {
    load(std::string(kCamera) + R"(, { "name": "Aim", "components": [ { "class": "LineRenderer", "fields": {
        "positions": [[0, 0, 0], [0, 1, 5], [0, 0, 10]], "material": "Red", "width": 0.2 } } ] })");
    FrameScene s = gather();
    // Three points make two segments, and each segment is two triangles of three vertices: 2 * 6 =
    // 12.
    ASSERT_EQ(s.ribbons.size(), 12u);
    Color red = lookFor("Red", {1, 1, 1, 1}).color;
    EXPECT_EQ(s.ribbons[0].color, red);
}

TEST(Render, RibbonFacesTheCameraAndKeepsItsWidth) {
    std::vector<RibbonVertex> out;
    // A single point has no segment, so nothing may be added.
    addRibbon({{0, 0, 0}}, 1, {}, {0, 0, -10}, out);
    EXPECT_TRUE(out.empty());
    addRibbon({{0, 0, 0}, {0, 0, 10}}, 1, {}, {0, 5, -10}, out);
    ASSERT_EQ(out.size(), 6u);
    // Seen from above and behind, a line along z spreads across x.
    EXPECT_NEAR(std::fabs(out[0].position.x - out[1].position.x), 1, 1e-4f);
    // The first two vertices are the two sides of the ribbon at one end, so the gap between them
    // is its width. It must lie along x alone, square to both the line and the view.
    EXPECT_NEAR(out[0].position.y, out[1].position.y, 1e-4f);
    // Emptied so that the count and the first two vertices below belong to the second ribbon only.
    out.clear();
    // Looking straight down the line still gives a ribbon of the right width.
    addRibbon({{0, 0, 0}, {0, 0, 10}}, 0.5f, {}, {0, 0, -10}, out);
    ASSERT_EQ(out.size(), 6u);
    // Measured as a full length, because with the eye on the line itself no sideways direction is
    // preferred.
    EXPECT_NEAR((out[0].position - out[1].position).length(), 0.5f, 1e-4f);
}

TEST(Render, BlobShadowLandsOnTheHighestSurfaceBelow) {
    // Each box is given by its lowest and highest corner, so the tops that can take a shadow are
    // at 0, 2 and 6.
    const std::vector<Box> receivers = {
        {{-10, -1, -10}, {10, 0, 10}}, // ground
        {{-1, 0, -1}, {1, 2, 1}},      // a step 2 high
        {{-1, 5, -1}, {1, 6, 1}},      // a roof above
    };
    struct Case {
        Vec3 centre;
        float bottom;
        bool shadow;
        float surface;
    };
    // In the first case the bottom is at 2.5: the roof's top at 6 is above it, and of the tops at
    // 2 and 0 the higher wins. In the last the ground is 8 below, which is too far, while the drop
    // of 3 tested further down still shows.
    const Case cases[] = {
        {{0, 3, 0}, 2.5f, true, 2},   // over the step, under the roof
        {{5, 1, 5}, 0.5f, true, 0},   // beside the step: the ground
        {{0, 7, 0}, 6.5f, true, 6},   // on the roof
        {{50, 1, 0}, 0.5f, false, 0}, // off every surface
        {{5, 9, 5}, 8.0f, false, 0},  // too high above the ground to show
    };
    for (const Case& c : cases) {
        std::vector<BlobShadow> out;
        addBlobShadow(receivers, c.centre, c.bottom, 0.5f, out);
        ASSERT_EQ(out.size(), c.shadow ? 1u : 0u) << c.centre.x << "," << c.centre.y;
        if (c.shadow) {
            EXPECT_NEAR(out[0].position.y, c.surface, 0.05f);
        }
    }
    // Higher objects have fainter shadows.
    std::vector<BlobShadow> low, high;
    addBlobShadow(receivers, {5, 1, 5}, 0.2f, 0.5f, low);
    addBlobShadow(receivers, {5, 4, 5}, 3.0f, 0.5f, high);
    ASSERT_EQ(low.size() + high.size(), 2u);
    EXPECT_GT(low[0].alpha, high[0].alpha);
}

TEST(Render, MaterialNamesGiveColourAndShading) {
    struct Case {
        const char* name;
        Shading shading;
        bool white;
    };
    // A known word counts inside a longer name, as in playerBlue. An empty or unknown name falls
    // back to lit white, so a mistyped material still draws.
    const Case cases[] = {{"Red", Shading::Lit, false},
                          {"playerBlue", Shading::Lit, false},
                          {"WaterSurface", Shading::Water, false},
                          {"UnlitYellow", Shading::Unlit, false},
                          {"", Shading::Lit, true},
                          {"Mystery", Shading::Lit, true}};
    for (const Case& c : cases) {
        Look l = lookFor(c.name, {1, 1, 1, 1});
        EXPECT_EQ(l.shading, c.shading) << c.name;
        // White needs all three channels above 0.9, so a bright colour such as yellow, with little
        // blue in it, does not pass.
        EXPECT_EQ(l.color.r > 0.9f && l.color.g > 0.9f && l.color.b > 0.9f, c.white) << c.name;
    }
    // An empty name has white as its base, so the tint comes through unchanged, and its alpha of
    // 0.5 is what makes the look transparent.
    Look tinted = lookFor("", {0.5f, 0.25f, 1, 0.5f});
    EXPECT_EQ(tinted.color, (Color{0.5f, 0.25f, 1, 0.5f}));
    EXPECT_TRUE(tinted.transparent());
    // DarkBlue also contains Blue. If the shorter word were matched, both values would be equal
    // and the strict comparison would fail.
    EXPECT_TRUE(lookFor("DarkBlue", {1, 1, 1, 1}).color.b < lookFor("Blue", {1, 1, 1, 1}).color.b);
}

TEST(Render, PosesMoveTheLimbs) {
    LimbPose idle = poseFor("idle", 0, 0.3f);
    // An unknown animation name gets the idle pose at the same time instead of failing.
    LimbPose unknown = poseFor("nonsense", 0, 0.3f);
    EXPECT_EQ(idle.leftLeg, unknown.leftLeg);
    // A faster run swings wider.
    float slow = 0, fast = 0;
    // Peaks over a stretch of time are compared, since at one moment the faster run may be passing
    // through the middle of its swing. The absolute value counts swings forward and back alike.
    for (float t = 0; t < 2; t += 0.05f) {
        slow = std::max(slow, std::fabs(poseFor("run", 0.05f, t).leftLeg));
        fast = std::max(fast, std::fabs(poseFor("run", 0.3f, t).leftLeg));
    }
    EXPECT_GT(fast, slow);
    EXPECT_GT(poseFor("win", 0, 0).leftArmRaise, 90);
    EXPECT_GT(poseFor("swim", 0, 0).lean, 45);
    // Raised arms end above the shoulders.
    std::vector<MeshInstance> parts;
    addCharacter(Mat4{}, lookFor("Blue", {1, 1, 1, 1}), poseFor("win", 0, 0), parts);
    ASSERT_EQ(parts.size(), 8u);
    // The right arm is added last, so back() is its outermost part, and the point one unit down
    // that part's own y axis is taken as the hand. In a raised arm that end points up.
    Vec3 hand = parts.back().model.transformPoint({0, -1, 0});
    EXPECT_GT(hand.y, 1.6f);
    EXPECT_GT(hand.x, 0.3f); // the right arm goes out to the right
}

} // namespace
