// A button: a press runs its bindings in order (binding.h), but only while the button is active in
// the hierarchy, enabled and interactable; any other press logs a warning and runs nothing. Presses
// come from taps (ui_input.h) and from the driver's `click`, both through the operation "Press".
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/binding.h"

namespace rt {

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;

    bool pressable() const { return interactable && isActiveAndEnabled(); }
    void Press();
    // For bindings and game code alike.
    void SetInteractable(bool value) { interactable = value; }
};

} // namespace rt
