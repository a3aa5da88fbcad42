/*
 * Registers the button's fields and operations by name, and runs its bindings when a press is
 * allowed.
 */
#include "platform/ui/button.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rt {

RT_CLASS(Button) {
    cls.field("interactable", &Button::interactable);
    cls.field("onClick", &Button::onClick);
    cls.op("Press", &Button::Press);
    cls.op("SetInteractable", &Button::SetInteractable);
}

void Button::Press() {
    if (!pressable()) {
        // The first matching reason wins: a button both hidden and not interactable is reported as
        // hidden.
        const char* why = !gameObject().activeInHierarchy() ? "hidden"
                          : !enabled()                      ? "disabled"
                                                            : "not interactable";
        logWarning("Button \"" + gameObject().path() + "\" is " + why + "; the press does nothing");
        return;
    }
    runBindings(onClick, gameObject().path());
}

} // namespace rt
