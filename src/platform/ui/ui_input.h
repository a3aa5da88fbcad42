// Taps on buttons: a touch that begins and ends on the same topmost pressable button presses it.
// Buttons are hit through the RectTransform on their object, on the reference canvas; a button
// without one cannot be tapped. "Topmost" follows drawing order: scene roots in creation order, each
// object before its children, so later siblings and children lie on top.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace rt::ui {

// The topmost pressable button whose rectangle holds `screenPoint`, or null.
Button* topmostButtonAt(const World& world, Vec2 screenPoint);

class UiInputSystem : public EngineSystem {
public:
    explicit UiInputSystem(Engine& engine) : engine_(engine) {}
    void frameInput(World& world) override;
    void sceneUnloading(World& world) override;

private:
    Engine& engine_;
    Ref<Button> pressed_; // the button under the touch when it began
};

// Taps press buttons in this engine.
void installTaps(Engine& engine);

} // namespace rt::ui
