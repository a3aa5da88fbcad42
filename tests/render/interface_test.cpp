// What the renderer gathers of the interface: order, fading, pressed and disabled buttons, filled
// images, sliders and text placement.
#include <gtest/gtest.h>

#include "content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_sheet.h"
#include "render/fit_hint.h"
#include "render/picture_atlas.h"
#include "render/text_layout.h"
#include "render/ui_collect.h"

using namespace rt;
using namespace rt::render;

namespace {

// Play is a child of Panel and so under its CanvasGroup, while Bar is a sibling and outside it.
// Hidden has an Image of its own, so it would show up as an extra quad if inactive objects were
// drawn.
constexpr const char* kPanel = R"({ "scene": "T", "objects": [
  { "name": "Canvas", "children": [
    { "name": "Panel", "components": [
        { "class": "RectTransform", "fields": { "sizeDelta": [400, 200] } },
        { "class": "CanvasGroup" },
        { "class": "Image", "fields": { "color": [1, 0, 0, 1] } } ],
      "children": [
        { "name": "Play", "components": [
            { "class": "RectTransform", "fields": { "sizeDelta": [200, 100] } },
            { "class": "Image", "fields": { "sprite": "Button", "color": [1, 1, 1, 1] } },
            { "class": "Button" } ] } ] },
    { "name": "Hidden", "active": false, "components": [
        { "class": "RectTransform" }, { "class": "Image" } ] },
    { "name": "Bar", "components": [
        { "class": "RectTransform", "fields": { "sizeDelta": [500, 40] } },
        { "class": "Slider" } ] } ] } ] })";

// Each test gets its own fixture object, hence a fresh engine and scene, so what one test changes
// does not reach the next.
class Interface : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running on a scene that did not load. The
    // objects are woken once the whole scene is in place.
    void SetUp() override {
        auto report = content::loadSceneText(engine.world(), RUNTOSS_TEST_DATA, "t.json", kPanel);
        ASSERT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors[0]);
        engine.world().wakeAll();
    }
    // The path must name an object of the loaded scene, as the result is dereferenced at once.
    GameObject& at(const char* path) { return *engine.world().findPath(path); }
    // The first vertex of each quad, in drawing order.
    std::vector<UiVertex> quads(PointerState pointer = {}) {
        // The interface is gathered anew into an empty batch on each call, so a test sees the
        // changes it made since the last one.
        UiBatch b;
        collectUi(engine.world(), pointer, b);
        std::vector<UiVertex> first;
        // A quad is two triangles, six vertices, so the size of the result is the number of quads
        // drawn.
        for (size_t i = 0; i < b.vertices.size(); i += 6) first.push_back(b.vertices[i]);
        return first;
    }
    Engine engine;
};

// The order found here, 0 for the panel, 1 for Play and 2 for the slider's background, is what the
// other tests on this fixture index by.
TEST_F(Interface, ParentsBeforeChildrenAndHiddenObjectsLeftOut) {
    std::vector<UiVertex> q = quads();
    // Panel, button, and the slider's background (its fill is empty at value 0).
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, (Color{1, 0, 0, 1}));
    // Half of Play's sizeDelta width of 200; the slider's 500 gives 250 in the same way.
    EXPECT_EQ(q[1].halfWidth, 100);
    EXPECT_GT(q[1].radius, 0); // a named sprite has rounded corners
    EXPECT_EQ(q[2].halfWidth, 250);
}

TEST_F(Interface, CanvasGroupFadesEverythingBelowIt) {
    at("Canvas/Panel").getComponent<CanvasGroup>()->setAlpha(0.5f);
    std::vector<UiVertex> q = quads();
    // The group fades the image on its own object as well as the child's, while the slider outside
    // it stays opaque.
    EXPECT_FLOAT_EQ(q[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(q[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(q[2].color.a, 1);
    at("Canvas/Panel").getComponent<CanvasGroup>()->setAlpha(0);
    // At alpha 0 the panel and Play give no quads at all, rather than transparent ones, which
    // leaves the slider's background.
    EXPECT_EQ(quads().size(), 1u);
}

TEST_F(Interface, ButtonsLookPressedUnderTheFingerAndFadedWhenNotPressable) {
    // Measured before any case runs, as the width that a pressed button must fall below.
    const float idle = quads()[1].halfWidth;
    struct Case {
        PointerState pointer;
        bool interactable;
        bool pressedLook;
        float alpha;
    };
    // The canvas is 1080 by 1920 here, so (540, 960) is its middle. Play is centred there and
    // covers 440 to 640 across and 910 to 1010 up; (100, 100) misses it.
    const Case cases[] = {
        {{true, {540, 960}}, true, true, 1},     // held on it
        {{false, {540, 960}}, true, false, 1},   // not held
        {{true, {100, 100}}, true, false, 1},    // held elsewhere
        {{true, {540, 960}}, false, false, 0.5f} // cannot be pressed
    };
    for (const Case& c : cases) {
        // Set for each case, because the button keeps the value from the case before.
        at("Canvas/Panel/Play").getComponent<Button>()->interactable = c.interactable;
        UiVertex b = quads(c.pointer)[1];
        // Comparing the outcome with a bool checks both ways: a pressed button is narrower and
        // darker, and one that is not pressed is neither. A disabled button held down must not
        // look pressed.
        EXPECT_EQ(b.halfWidth < idle, c.pressedLook);
        EXPECT_EQ(b.color.r < 1, c.pressedLook);
        EXPECT_FLOAT_EQ(b.color.a, c.alpha);
    }
}

TEST_F(Interface, FilledImagesAndSlidersShowTheirShare) {
    Image* image = at("Canvas/Panel").getComponent<Image>();
    image->type = ImageType::Filled;
    image->setFillAmount(0.25f);
    at("Canvas/Bar").getComponent<Slider>()->setValue(0.5f);
    std::vector<UiVertex> q = quads();
    // One more than at value 0: the slider's fill now has a width, and it comes last, after its
    // background.
    ASSERT_EQ(q.size(), 4u);
    // A quarter of the panel's 400 is 100 wide, half of which is 50.
    EXPECT_FLOAT_EQ(q[0].halfWidth, 50);
    EXPECT_FLOAT_EQ(q[0].x, 540 - 200); // filled from the left edge
    // Half of the bar's 500 is 250 wide, so the half width is 125.
    EXPECT_FLOAT_EQ(q[3].halfWidth, 125);
}

TEST(Render, TextIsPlacedByItsAlignment) {
    const Rect box{100, 100, 800, 100};
    // Without this check, a textWidth that returned 0 for everything would pass the two
    // comparisons below.
    EXPECT_GT(textWidth("Coins", 48), 0);
    EXPECT_NEAR(textWidth("Coins", 96), 2 * textWidth("Coins", 48), 0.01f);
    // The width of several lines is that of the longest, not their sum.
    EXPECT_FLOAT_EQ(textWidth("ab\nabcd", 48), textWidth("abcd", 48));
    struct Case {
        TextAlignment alignment;
        float left, right; // expected bounds of the glyphs, within a few pixels
    };
    // The box runs from 100 to 900 with its middle at 500, so the expected bounds follow from this
    // width alone.
    const float w = textWidth("Play", 60);
    const Case cases[] = {{TextAlignment::Left, 100, 100 + w},
                          {TextAlignment::Center, 500 - w / 2, 500 + w / 2},
                          {TextAlignment::Right, 900 - w, 900}};
    for (const Case& c : cases) {
        UiBatch b;
        addText(b, "Play", box, 60, c.alignment, {0, 0, 0, 1});
        // Four letters, each a quad of six vertices.
        ASSERT_EQ(b.vertices.size(), 4u * 6);
        float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const UiVertex& v : b.vertices) {
            lo = std::min(lo, v.x), hi = std::max(hi, v.x);
            bottom = std::min(bottom, v.y), top = std::max(top, v.y);
        }
        EXPECT_NEAR(lo, c.left, 8);
        EXPECT_NEAR(hi, c.right, 8);
        // The box is 100 high and starts at y = 100, so the glyphs must lie strictly between 100
        // and 200.
        EXPECT_GT(bottom, 100);
        EXPECT_LT(top, 200);
    }
    // Characters the atlas lacks are drawn, not dropped.
    UiBatch unknown;
    // Three UTF-8 bytes that make one character: a single quad shows that they were decoded
    // together and not drawn one by one.
    addText(unknown, "\xE2\x98\x83", box, 60, TextAlignment::Center, {0, 0, 0, 1});
    EXPECT_EQ(unknown.vertices.size(), 6u);
}

// With a sprite sheet, each image is drawn as its entry says: flat shapes by kind, pictures as
// squares of the picture atlas in sheet order, and a name the sheet lacks not at all.
TEST(Render, ImagesAreDrawnAsTheSceneSpriteSheetSays) {
    // The sheet lists Red before Gold, but the scene shows Gold on D and Red on F, so drawing
    // order and sheet order differ.
    constexpr const char* kScene = R"({ "scene": "S", "objects": [
      { "name": "Sheet", "components": [ { "class": "SpriteSheet", "fields": { "sprites": [
          { "name": "Dim", "draw": "rect" }, { "name": "Round", "draw": "box" }, { "name": "Coin", "draw": "coin" },
          { "name": "Red", "draw": "figure", "material": "PlayerSkin", "tint": [3, 0.5, 0.2, 1] },
          { "name": "Gold", "draw": "model", "mesh": "Sphere", "material": "Gold" } ] } } ] },
      { "name": "Canvas", "children": [
        { "name": "A", "components": [ { "class": "RectTransform", "fields": { "sizeDelta": [200, 200] } },
                                       { "class": "Image", "fields": { "sprite": "Dim" } } ] },
        { "name": "B", "components": [ { "class": "RectTransform", "fields": { "sizeDelta": [200, 200] } },
                                       { "class": "Image", "fields": { "sprite": "Round" } } ] },
        { "name": "C", "components": [ { "class": "RectTransform", "fields": { "sizeDelta": [200, 200] } },
                                       { "class": "Image", "fields": { "sprite": "Coin" } } ] },
        { "name": "D", "components": [ { "class": "RectTransform", "fields": { "sizeDelta": [200, 200] } },
                                       { "class": "Image", "fields": { "sprite": "Gold" } } ] },
        { "name": "E", "components": [ { "class": "RectTransform", "fields": { "sizeDelta": [200, 200] } },
                                       { "class": "Image", "fields": { "sprite": "Missing" } } ] },
        { "name": "F", "components": [ { "class": "RectTransform", "fields": { "sizeDelta": [200, 200] } },
                                       { "class": "Image", "fields": { "sprite": "Red" } } ] } ] } ] })";
    Engine engine;
    auto report = content::loadSceneText(engine.world(), RUNTOSS_TEST_DATA, "s.json", kScene);
    ASSERT_TRUE(report.ok());
    // A sprite name missing from the sheet does not stop the scene from loading; a single warning
    // is expected for the whole scene.
    EXPECT_EQ(report.warnings.size(), 1u);
    engine.world().wakeAll();
    UiBatch b;
    collectUi(engine.world(), {}, b);
    std::vector<UiVertex> q;
    for (size_t i = 0; i < b.vertices.size(); i += 6) q.push_back(b.vertices[i]);
    // E is skipped without leaving a gap, so index 3 is D with Gold and index 4 is F with Red.
    ASSERT_EQ(q.size(), 5u) << "the unknown sprite draws nothing";
    EXPECT_EQ(q[0].shape, static_cast<float>(UiShape::Box));
    // "rect" and "box" both come out as UiShape::Box; the corner radius tells them apart, 0 for
    // the first and above 0 for the second.
    EXPECT_EQ(q[0].radius, 0);
    EXPECT_GT(q[1].radius, 0);
    EXPECT_EQ(q[2].shape, static_cast<float>(UiShape::Coin));
    EXPECT_EQ(q[3].shape, static_cast<float>(UiShape::Picture));
    EXPECT_EQ(q[4].shape, static_cast<float>(UiShape::Picture));
    EXPECT_NE(q[3].u, q[4].u) << "each picture has its own square of the atlas";

    PictureScene figure, ball;
    // The pictures are built from the sheet's entries directly, without the canvas. The names
    // passed to find must be in the sheet, as its result is dereferenced.
    const auto* sheet = engine.world().findObjectOfType<SpriteSheet>();
    ASSERT_TRUE(pictureScene(*sheet->find("Red"), figure));
    ASSERT_TRUE(pictureScene(*sheet->find("Gold"), ball));
    EXPECT_GT(figure.instances.size(), 5u) << "a whole figure";
    ASSERT_EQ(ball.instances.size(), 1u);
    EXPECT_EQ(ball.instances[0].mesh, MeshKind::Sphere);
    // Coin is drawn as a flat shape of its own, so there is no picture scene to build for it.
    EXPECT_FALSE(pictureScene(*sheet->find("Coin"), ball));
}

} // namespace

// A button whose middle lies past the screen's top or bottom edge asks for the screen to be turned; a
// panel that fits does not. The Play button sits 600 interface pixels above the middle: inside the
// portrait canvas, past the top of a short landscape one (1440 tall, so 720 above the middle is the
// edge) once moved up another 200.
TEST_F(Interface, APanelThatDoesNotFitTheScreenAsksForItToBeTurned) {
    auto* play = at("Canvas/Panel/Play").getComponent<RectTransform>();
    play->anchoredPosition = {0, 600};
    const struct {
        Screen screen;
        float up;
        bool hint;
    } cases[] = {
        {{1080, 1920}, 0, false},
        {{907, 510}, 0, false},
        {{907, 510}, 200, true},
        {{1080, 1920}, 200, false},
    };
    // What counts is the button's middle: at 600 it is inside the landscape edge of 720, at 800
    // past it. The portrait canvas is 1920 tall with its edge at 960, so 800 still fits there.
    for (const auto& c : cases) {
        engine.setScreen(c.screen);
        // Set from the fixed 600 each time, so the moves of earlier cases do not add up.
        play->anchoredPosition = {0, 600 + c.up};
        EXPECT_EQ(interfaceCutOff(engine.world()), c.hint)
            << c.screen.width << "x" << c.screen.height << " +" << c.up;
    }
}
