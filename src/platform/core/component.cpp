/*
 * Forwards a component's routines and delayed calls to the running engine, and runs registered
 * operations by name inside the engine's error containment. A false result from call() therefore
 * means either an unknown name or an operation that raised.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rt {

const std::string& Component::className() const { return class_->name; }

void Component::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }

void Component::stopAllRoutines() { engine().stopRoutines(*this); }

void Component::invoke(std::string_view op, float delaySeconds) {
    engine().invoke(*this, std::string(op), delaySeconds);
}

bool Component::call(std::string_view opName, const Value* argument) {
    const OpInfo* op = class_->op(opName);
    if (!op) {
        logWarning(className() + " has no operation " + std::string(opName));
        return false;
    }
    // Shared by every call made without an argument, so the operation still receives a Value.
    static const Value none;
    const Value& arg = argument ? *argument : none;
    return Engine::contained(*this, op->name.c_str(), [&] { op->call(*this, arg); });
}

} // namespace rt
