/*
 * Checks how rectangles are worked out from anchors, pivot and parent, and how touches find and
 * press buttons. The layout tests read the computed rectangle directly. The tap tests build a
 * canvas with a small button in front of a full-size one, feed pointer input through engine
 * frames, and read the presses from a probe that the buttons' bindings call.
 */
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "ui_probe.h"

namespace {

rt::RectTransform& place(rt::GameObject& o, rt::Vec2 anchorMin, rt::Vec2 anchorMax, rt::Vec2 pivot,
                         rt::Vec2 pos, rt::Vec2 size) {
    auto& r = o.addComponent<rt::RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
}

} // namespace

using Layout = UiTest;

TEST_F(Layout, RectsFollowAnchorsPivotAndParent) {
    struct Case {
        const char* name;
        rt::Vec2 anchorMin, anchorMax, pivot, pos, size;
        rt::Rect want;
    };
    // The root area is 1080 by 1920 with y pointing up. Centred: the anchor point is (540, 960),
    // and taking off half of 200 by 100 gives (440, 910). Stretched: the size is added to the span
    // between the anchors, so the width is 1080 - 40 = 1040, and the central pivot leaves 20 on
    // each side.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 100}, {780, 1820, 300, 100}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {"bar along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {0, 1830, 1080, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = place(make(c.name), c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        EXPECT_EQ(r.rect(), c.want);
    }
}

TEST_F(Layout, ChildrenAreLaidOutInTheNearestAncestorsRect) {
    auto& panel = make("Panel");
    place(panel, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 400});
    auto& group = make("Group", &panel); // no rect of its own
    auto& child = make("Child", &group);
    // The panel covers x 100 to 500 and y 200 to 600, so these anchors span x 300 to 500 and y 200
    // to 400. The point (300, 400) lies on the edge and counts as inside.
    auto& r = place(child, {0.5f, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {0, 0});
    EXPECT_EQ(r.rect(), (rt::Rect{300, 200, 200, 200}));
    EXPECT_TRUE(r.contains({300, 400}));
    EXPECT_FALSE(r.contains({299, 300}));
}

class Taps : public UiTest {
protected:
    Taps() {
        rt::ui::installTaps(engine);
        auto& canvas = make("Canvas");
        back = &button(canvas, "Back", {0, 0}, {1080, 1920});
        front = &button(canvas, "Front", {400, 400}, {200, 200});
        engine.frame(0);
    }
    rt::Button& button(rt::GameObject& parent, const char* name, rt::Vec2 at, rt::Vec2 size) {
        auto& o = make(name, &parent);
        place(o, {0, 0}, {0, 0}, {0, 0}, at, size);
        auto& b = o.addComponent<rt::Button>();
        // A new object has no children, so the argument is the creation order: 0 for Back, 1 for
        // Front.
        b.onClick = {
            rt::ButtonBinding{target.ref(), "UiProbe", "Take", static_cast<int>(o.childCount() + calls++)}};
        return b;
    }
    // Down, move and up each get a frame, so they are seen in turn. Clearing the probe first
    // limits the result to this tap.
    std::vector<std::string> tap(rt::Vec2 down, rt::Vec2 up) {
        probe.calls.clear();
        engine.input().pointerDown(down.x, down.y);
        engine.frame(1.0 / 60);
        engine.input().pointerMove(up.x, up.y);
        engine.frame(1.0 / 60);
        engine.input().pointerUp();
        engine.frame(1.0 / 60);
        engine.frame(1.0 / 60);
        return probe.calls;
    }
    int calls = 0;
    rt::GameObject& target = make("Target");
    UiProbe& probe = target.addComponent<UiProbe>();
    rt::Button* back;
    rt::Button* front;
};

TEST_F(Taps, HitTestingPicksTheTopmostPressableButton) {
    auto& w = engine.world();
    EXPECT_EQ(rt::ui::topmostButtonAt(w, {500, 500}), front);
    EXPECT_EQ(rt::ui::topmostButtonAt(w, {100, 100}), back);
    // A button that can't be pressed doesn't block the one behind it.
    front->interactable = false;
    EXPECT_EQ(rt::ui::topmostButtonAt(w, {500, 500}), back);
    front->interactable = true;
    front->gameObject().setActive(false);
    EXPECT_EQ(rt::ui::topmostButtonAt(w, {500, 500}), back);
    // Back is now hidden through its parent, so nothing is left to hit.
    back->gameObject().parent()->setActive(false);
    EXPECT_EQ(rt::ui::topmostButtonAt(w, {500, 500}), nullptr);
}

TEST_F(Taps, ATouchPressesOnlyWhenItBeginsAndEndsOnTheSameButton) {
    // Moving about within Front still presses it; crossing from one button to the other presses
    // neither.
    EXPECT_EQ(tap({500, 500}, {520, 480}), std::vector<std::string>{"Take 1"});
    EXPECT_EQ(tap({100, 100}, {100, 120}), std::vector<std::string>{"Take 0"});
    EXPECT_TRUE(tap({500, 500}, {100, 100}).empty());
    EXPECT_TRUE(tap({100, 100}, {500, 500}).empty());
}

TEST_F(Taps, ACancelledTouchPressesNothing) {
    engine.input().pointerDown(500, 500);
    engine.frame(1.0 / 60);
    // Unlike a release over Front, a cancel ends the touch without a press.
    engine.input().pointerCancel();
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(probe.calls.empty());
}
