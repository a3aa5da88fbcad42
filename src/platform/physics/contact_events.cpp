/*
 * Turns the pairs touching now into enter and exit callbacks by comparing them with the pairs of
 * the previous delivery. finishStep() has to sort now_ before deliver() runs, since the comparison
 * walks both lists in key order. deliver() works out every change first, wakes the bodies whose
 * contacts ended, and only then calls components, finding objects by id because a callback may
 * have removed them.
 */
#include "platform/physics/contact_events.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

namespace rt {

void ContactEvents::finishStep() {
    // Each pair is met once a step, so the keys are distinct.
    std::sort(now_.begin(), now_.end(), [](const Touching& x, const Touching& y) { return x.key < y.key; });
}

bool ContactEvents::listed(const std::vector<Touching>& sortedByKey, const PairKey& key) {
    auto it = std::lower_bound(sortedByKey.begin(), sortedByKey.end(), key,
                               [](const Touching& t, const PairKey& k) { return t.key < k; });
    return it != sortedByKey.end() && it->key == key;
}

// One pass over two lists sorted by key; o never moves back. With keys 1, 3, 5 in `from` and 3, 4
// in `other`, 1 and 5 come out. Swapping the arguments turns what began into what ended.
std::vector<ContactParties> ContactEvents::missing(const std::vector<Touching>& from,
                                                   const std::vector<Touching>& other, PairKind kind) {
    std::vector<ContactParties> out;
    auto o = other.begin();
    for (const Touching& t : from) {
        if (t.key.kind != kind) continue;
        while (o != other.end() && o->key < t.key) ++o;
        if (o == other.end() || !(o->key == t.key)) out.push_back(t.parties);
    }
    return out;
}

void ContactEvents::tell(World& world, Id ownerId, Id otherId, void (Component::*hook)(GameObject&),
                         const char* name) {
    GameObject* owner = world.object(ownerId);
    GameObject* other = world.object(otherId);
    // Looked up anew for each call, so an owner destroyed by an earlier callback hears nothing
    // more.
    if (!owner || !other || owner->destroyed()) return;
    // Copied, as a callback may add or remove components, into storage borrowed from call to call
    // (a call from within a callback finds none and makes its own).
    std::vector<Component*> listeners = std::move(listeners_);
    listeners.assign(owner->components().begin(), owner->components().end());
    for (Component* c : listeners) {
        // A listener that ran earlier in this loop may have removed or disabled this one.
        if (!world.component(c->id()) || !c->isActiveAndEnabled()) continue;
        Engine::contained(*c, name, [&] { (c->*hook)(*other); });
    }
    // Hands the storage back so that the next call can reuse its capacity.
    listeners_ = std::move(listeners);
}

void ContactEvents::deliver(World& world) {
    before_.swap(touching_);
    // A copy, since now_ is still compared below; delivering again with the same now_ reports
    // nothing.
    touching_ = now_;
    std::vector<ContactParties> enter = missing(now_, before_, PairKind::Trigger),
                                begin = missing(now_, before_, PairKind::Collision),
                                end = missing(before_, now_, PairKind::Collision),
                                exit = missing(before_, now_, PairKind::Trigger);
    // What rested on a vanished contact must fall again.
    for (const ContactParties& t : end)
        for (Id id : {t.bodyA, t.bodyB})
            if (auto* body = dynamic_cast<Rigidbody*>(world.component(id))) body->wakeUp();
    // Each side is told on the collider's own object and, when that differs, on its body's object.
    auto both = [&](const ContactParties& t, bool trigger, void (Component::*hook)(GameObject&),
                    const char* name) {
        // Trigger callbacks receive the other collider's own object, collision callbacks the
        // object named as the other side's owner.
        Id otherOfA = trigger ? t.objectB : t.ownerB, otherOfB = trigger ? t.objectA : t.ownerA;
        tell(world, t.objectA, otherOfA, hook, name);
        // Skipped when both are the same object, which would otherwise hear the event twice.
        if (!(t.ownerA == t.objectA)) tell(world, t.ownerA, otherOfA, hook, name);
        tell(world, t.objectB, otherOfB, hook, name);
        if (!(t.ownerB == t.objectB)) tell(world, t.ownerB, otherOfB, hook, name);
    };
    for (const ContactParties& t : enter) both(t, true, &Component::onTriggerEnter, "onTriggerEnter");
    for (const ContactParties& t : begin) both(t, false, &Component::onCollisionEnter, "onCollisionEnter");
    for (const ContactParties& t : end) both(t, false, &Component::onCollisionExit, "onCollisionExit");
    for (const ContactParties& t : exit) both(t, true, &Component::onTriggerExit, "onTriggerExit");
}

// No exit callbacks follow for the forgotten pairs; those met again later count as new and enter
// once more.
void ContactEvents::clear() {
    touching_.clear();
    now_.clear();
    before_.clear();
}

} // namespace rt
