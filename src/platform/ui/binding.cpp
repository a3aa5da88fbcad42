/*
 * Turns stored bindings into calls and back into data. runBindings() resolves each binding afresh
 * at the moment it runs: target, then component, then registered operation, stopping at the first
 * that is missing with one logged error. The FieldTraits functions convert a binding to and from a
 * record, and describeBinding() gives the text used in those errors.
 */
#include "platform/ui/binding.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/record.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"

namespace rt {
namespace {

// Operations on the target object itself, which carries no component to register them on.
bool runObjectOp(GameObject& target, const ButtonBinding& b, std::string& why) {
    if (b.operation != "SetActive") {
        why = "GameObject has no operation \"" + b.operation + "\"";
        return false;
    }
    if (!b.argument.is<bool>()) {
        why = "GameObject.SetActive wants true or false, got " + b.argument.describe();
        return false;
    }
    target.setActive(b.argument.asBool());
    return true;
}

void runBinding(const ButtonBinding& b, const std::string& source) {
    auto fail = [&](const std::string& why) { logError(source + ": " + describeBinding(b) + ": " + why); };
    GameObject* target = b.target.get();
    if (!target) return fail("its target object is missing");
    std::string why;
    // Decided before the component lookup, because this name stands for the target itself and not
    // for a component on it.
    if (b.className == "GameObject") {
        if (!runObjectOp(*target, b, why)) fail(why);
        return;
    }
    Component* c = target->getComponent(b.className);
    if (!c) return fail("\"" + target->path() + "\" has no " + b.className);
    const OpInfo* op = c->classInfo().op(b.operation);
    if (!op) return fail(b.className + " has no operation \"" + b.operation + "\"");
    Engine::contained(*c, op->name.c_str(), [&] { op->call(*c, b.argument); });
}

std::string describeArgument(const Value& v) {
    // An operation without an argument prints empty brackets, as in WinCoinScript.Gain(), while
    // the integer 2 gives ShopManager.buy(2).
    if (v.isNull()) return "";
    if (v.is<bool>()) return v.asBool() ? "true" : "false";
    if (v.is<int>()) return formatInt(v.asInt());
    if (v.is<float>()) return formatFloat(v.asFloat());
    if (v.is<std::string>()) return "\"" + v.asString() + "\"";
    if (v.is<Id>()) {
        // Looked up when the text is made, so it shows the object's present path, or "@(missing)"
        // when the handle no longer resolves.
        GameObject* o = resolveObject(v.asId());
        return o ? "@" + o->path() : "@(missing)";
    }
    return v.describe();
}

} // namespace

void runBindings(const std::vector<ButtonBinding>& bindings, const std::string& source) {
    // A bound operation may rewrite the very list being run, so the run works on its own copy.
    std::vector<ButtonBinding> copy = bindings;
    for (const ButtonBinding& b : copy) runBinding(b, source);
}

std::string describeBinding(const ButtonBinding& b) {
    return b.className + "." + b.operation + "(" + describeArgument(b.argument) + ")";
}

Value FieldTraits<ButtonBinding>::get(const ButtonBinding& b) {
    // An unset target is written as null, which set() reads back as an unset target.
    return Record::make({{"target", b.target ? Value(b.target.id()) : Value()},
                         {"class", b.className},
                         {"op", b.operation},
                         {"arg", b.argument}});
}

void FieldTraits<ButtonBinding>::set(ButtonBinding& m, const Value& v) {
    Record r(v, "binding", {"target", "class", "op", "arg"});
    // Filled in separately and moved into place last, so a FormatError raised on the way leaves
    // the old binding untouched.
    ButtonBinding b;
    const Value& target = r.at("target");
    if (!target.isNull()) b.target = ObjectRef(target.asId("binding target"));
    b.className = r.at("class").asString("binding class");
    b.operation = r.at("op").asString("binding op");
    // Optional: without it the argument stays null, which means a call without one.
    if (const Value* arg = r.find("arg")) b.argument = *arg;
    m = std::move(b);
}

} // namespace rt
