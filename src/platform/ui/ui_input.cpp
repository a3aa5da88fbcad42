/*
 * Turns the first touch into button presses. The button under the touch is remembered when it
 * begins, and the search is repeated when it ends.
 */
#include "platform/ui/ui_input.h"

#include "platform/ui/rect_transform.h"

namespace rt::ui {
namespace {

// Later hits overwrite earlier ones, so the last match in drawing order remains. An inactive
// object ends the search of its whole branch.
void findTopmost(const GameObject& o, Vec2 p, Button*& found) {
    if (!o.activeInHierarchy()) return;
    if (auto* b = o.getComponent<Button>(); b && b->pressable())
        if (auto* r = o.getComponent<RectTransform>(); r && r->contains(p)) found = b;
    for (size_t i = 0; i < o.childCount(); ++i) findTopmost(o.child(i), p, found);
}

} // namespace

Button* topmostButtonAt(const World& world, Vec2 screenPoint) {
    Button* found = nullptr;
    for (const GameObject* root : world.roots()) findTopmost(*root, screenPoint, found);
    return found;
}

void UiInputSystem::frameInput(World& world) {
    const Input& input = engine_.input();
    if (input.touchCount() == 0) return;
    const Touch& t = input.getTouch(0);
    switch (t.phase) {
    case TouchPhase::Began:
        pressed_ = Ref<Button>(topmostButtonAt(world, t.position));
        break;
    case TouchPhase::Ended:
        // The second search means that a button covered, hidden or no longer pressable since the
        // touch began is not pressed; a button destroyed meanwhile gives null here.
        if (Button* b = pressed_.get(); b && topmostButtonAt(world, t.position) == b) b->Press();
        pressed_.reset();
        break;
    case TouchPhase::Canceled:
        pressed_.reset();
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        break;
    }
}

// A touch held across a scene change must not press anything when it ends.
void UiInputSystem::sceneUnloading(World& world) {
    (void)world;
    pressed_.reset();
}

void installTaps(Engine& engine) { engine.addSystem(std::make_unique<UiInputSystem>(engine)); }

} // namespace rt::ui
