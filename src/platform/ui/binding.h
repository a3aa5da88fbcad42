// A binding: what a button press or a scene event calls. Each names a target object, a class, one of
// that class's registered operations and the argument it is called with:
//
//   { "target": "@Canvas/WinScreen", "class": "WinCoinScript", "op": "Gain" }
//   { "target": "@Canvas/Shop", "class": "ShopManager", "op": "buy", "arg": 2 }
//   { "target": "@Canvas/Chest", "class": "ChestUI", "op": "GetCoin", "arg": "@Canvas/Chest/Amount" }
//
// The operation runs on the first component of that class on the target. Besides the game's classes,
// the platform's own operations are registered like any other:
//   "Button"      "SetInteractable" (bool)
//   "AudioSource" "Play", "Stop"
// and the class name "GameObject" stands for the target object itself:
//   "GameObject"  "SetActive" (bool)
//
// A binding that cannot run (missing target, class or operation, a wrong argument) logs one error
// line; the bindings after it still run.
#pragma once

#include <string>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/handle.h"
#include "platform/core/value.h"

namespace rt {

struct ButtonBinding {
    ObjectRef target;
    std::string className;
    std::string operation;
    Value argument; // null for an operation without one; an object handle for "@path"
};

// Runs the bindings in order; `source` names the caller in log lines ("Canvas/Start").
void runBindings(const std::vector<ButtonBinding>& bindings, const std::string& source);

// "CLASS.OP(ARG)": numbers as written, texts quoted, objects as "@path".
std::string describeBinding(const ButtonBinding& binding);

template <> struct FieldTraits<ButtonBinding> {
    static std::string kind() { return "binding"; }
    static Value get(const ButtonBinding& b);
    static void set(ButtonBinding& m, const Value& v); // raises FormatError
};

} // namespace rt
