/*
 * Plays by chance, one step per call of act(): while a finger is down it holds, drags or lifts,
 * and otherwise it may start a new touch. The finger's state and the random sequence carry over
 * between calls. Each choice draws from the same generator, so adding, dropping or reordering a
 * draw changes the rest of the run for a given seed.
 */
#include "host/monkey.h"

#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace rt::host {
namespace {

// The reference screen the input is given in.
constexpr float kWidth = 1080, kHeight = 1920;

} // namespace

Monkey::Monkey(Engine& engine, uint64_t seed) : engine_(engine), random_(seed) {}

// The braces fix the order of the two draws, x before y, which a plain function call would not.
Vec2 Monkey::anywhere() { return {random_.range(0.0f, kWidth), random_.range(0.0f, kHeight)}; }

bool Monkey::tapAButton() {
    std::vector<Vec2> centres;
    for (Component* c : engine_.world().componentsOf(Registry::of<Button>())) {
        const auto* b = static_cast<const Button*>(c);
        const auto* rect = b->gameObject().getComponent<RectTransform>();
        if (!b->pressable() || !rect) continue;
        const Rect r = rect->rect();
        centres.push_back({r.x + r.width / 2, r.y + r.height / 2});
    }
    if (centres.empty()) return false;
    // The index stays in range because the integer range leaves out its upper bound.
    finger_ = centres[static_cast<size_t>(random_.range(0, static_cast<int>(centres.size())))];
    engine_.input().pointerDown(finger_.x, finger_.y);
    fingerDown_ = true;
    holdFrames_ = random_.range(1, 4);
    return true;
}

void Monkey::release() {
    if (fingerDown_) engine_.input().pointerUp();
    fingerDown_ = false;
}

void Monkey::act() {
    Input& input = engine_.input();
    if (fingerDown_) {
        // With holdFrames_ at 3, the next two calls keep the finger down and the third ends the
        // touch.
        if (--holdFrames_ <= 0) {
            // Now and then the system takes the touch away instead of the finger lifting.
            if (random_.next01() < 0.02)
                input.pointerCancel();
            else
                input.pointerUp();
            fingerDown_ = false;
        } else if (random_.next01() < 0.2) {
            // A nudge starts from the last position and is not clamped, so a drag may leave the
            // reference screen.
            finger_ = random_.next01() < 0.5 ? anywhere()
                                             : Vec2{finger_.x + random_.range(-60.0f, 60.0f),
                                                    finger_.y + random_.range(-60.0f, 60.0f)};
            input.pointerMove(finger_.x, finger_.y);
        }
        return;
    }
    const double roll = random_.next01();
    // About 4 idle frames in 100 try a button and 3 touch anywhere; with no pressable button the
    // frame passes without a touch.
    if (roll < 0.04) {
        tapAButton();
    } else if (roll < 0.07) {
        // A touch anywhere: a quick tap, a drag or a long hold (a run).
        finger_ = anywhere();
        input.pointerDown(finger_.x, finger_.y);
        fingerDown_ = true;
        holdFrames_ = random_.next01() < 0.5 ? random_.range(1, 10) : random_.range(30, 600);
    }
}

} // namespace rt::host
