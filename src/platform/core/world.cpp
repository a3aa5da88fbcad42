/*
 * Owns a scene's objects and components in two slot tables and hands out Ids made of a slot index
 * and a generation. Creation fills a slot, gives out a serial and links the newcomer into the
 * hierarchy, tag and execution-order lists; waking then runs awake and onEnable. Copying a tree
 * adopts all its components asleep, redirects their handles and wakes the result last. Destruction
 * is only queued by destroy(); flushDestroyed() stops routines, unlinks and frees the slots, so
 * raw pointers into the world should not be kept across it.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rt {

// Looks only in the current engine's world; without a current engine, or for a null id, the answer
// is null.
GameObject* resolveObject(Id id) {
    Engine* e = Engine::current();
    return e && !id.null() ? e->world().object(id) : nullptr;
}

Component* resolveComponent(Id id) {
    Engine* e = Engine::current();
    return e && !id.null() ? e->world().component(id) : nullptr;
}

const char* describeMissing(Id id) { return id.null() ? "reference is not set" : "object was destroyed"; }

namespace {

// Every object and component takes a generation no other ever had, in any world: a handle kept past
// a scene change (by an advert's callback, say) then finds nothing in the next scene's world rather
// than whatever happens to sit in the same slot there.
uint32_t freshGeneration() {
    // Shared by objects and components of all worlds. After the counter wraps round it skips 0.
    static uint32_t last = 0;
    if (++last == 0) ++last; // zero is the null handle
    return last;
}

} // namespace

World::World() = default;

World::~World() {
    // Components may hold routines and handles; drop them before the objects they point into.
    for (auto& s : components_) s.component.reset();
    for (auto& s : objects_) s.object.reset();
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    uint32_t index;
    if (!freeObjects_.empty()) {
        // The slot freed last is reused first; its fresh generation tells the new object from
        // earlier tenants.
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    ObjectSlot& slot = objects_[index];
    slot.generation = freshGeneration();
    Id id{index, slot.generation};
    slot.object = std::make_unique<GameObject>(*this, id, std::move(name));
    GameObject& o = *slot.object;
    o.serial_ = nextSerial_++;
    // Needs serial_ and tag_ in place, since the tag list is sorted by serial.
    indexTag(o);
    if (parent) {
        o.parent_ = parent->id_;
        parent->children_.push_back(id);
    } else {
        rootOrder_.push_back(id);
    }
    return o;
}

// On an active object awake and onEnable have run by the time this returns. On an inactive one the
// component stays asleep until wakeTree reaches it with the object active.
Component& World::addComponent(GameObject& object, const ClassInfo& cls) {
    Component& c = adopt(object, cls.create(), cls);
    if (object.activeInHierarchy()) {
        markAwoken(c);
        Engine::contained(c, "awake", [&c] { c.awake(); });
        Engine::contained(c, "onEnable", [&c] { c.onEnable(); });
    }
    return c;
}

// Runs no callbacks even on an active object, so the caller can fill fields first and then call
// wake() or wakeAll().
Component& World::addComponentDormant(GameObject& object, const ClassInfo& cls) {
    return adopt(object, cls.create(), cls);
}

// Takes ownership of the component, gives it its identity and links it to the object, without
// waking it. Every component enters the world here, whether added or cloned.
Component& World::adopt(GameObject& object, std::unique_ptr<Component> c, const ClassInfo& cls) {
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = static_cast<uint32_t>(components_.size());
        components_.emplace_back();
    }
    ComponentSlot& slot = components_[index];
    slot.generation = freshGeneration();
    c->id_ = Id{index, slot.generation};
    c->object_ = &object;
    c->class_ = &cls;
    c->serial_ = nextSerial_++;
    slot.component = std::move(c);
    Component* raw = slot.component.get();
    object.components_.push_back(raw);
    GameObject::attachmentsChanged();
    // Comes after class_ and serial_ are set, because the sort key reads both.
    insertOrdered(ordered_, raw);
    return *raw;
}

// Keeps the list sorted by execution order, then by serial. A component of order -10 and serial 9
// goes ahead of one of order 0 and serial 3; among equal orders the older comes first.
void World::insertOrdered(std::vector<Component*>& list, Component* c) {
    auto key = [](const Component* x) { return std::pair(x->class_->executionOrder, x->serial_); };
    auto at = std::upper_bound(list.begin(), list.end(), c,
                               [&](const Component* a, const Component* b) { return key(a) < key(b); });
    list.insert(at, c);
}

// awaitingStart_ counts components that are awoken but not started: this raises it, and
// markStarted or forget lowers it again. Call it once per component.
void World::markAwoken(Component& c) {
    c.awoken_ = true;
    ++awaitingStart_;
}

void World::markStarted(Component& c) {
    c.started_ = true;
    --awaitingStart_;
    insertOrdered(started_, &c);
}

// Drops a component about to be destroyed from the running lists.
void World::forget(Component* c) {
    // Must run while the component is still alive, as its flags decide what to undo. One that
    // never woke is in neither started_ nor the count.
    ordered_.erase(std::remove(ordered_.begin(), ordered_.end(), c), ordered_.end());
    if (c->started_)
        started_.erase(std::remove(started_.begin(), started_.end(), c), started_.end());
    else if (c->awoken_)
        --awaitingStart_;
}

// The object stays in its slot until flushDestroyed(). The flag keeps a second call from queueing
// it again.
void World::destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroy_.push_back(object.id_);
}

// Queueing a component twice does no harm: on its second turn the flush no longer finds it and
// moves on.
void World::destroy(Component& component) { pendingComponentDestroy_.push_back(component.id_); }

namespace {

bool bySerial(const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); }

} // namespace

// Keeps each tag's list in creation order, which makes findWithTag return the oldest active
// object.
void World::indexTag(GameObject& o) {
    std::vector<GameObject*>& list = tagged_[o.tag_];
    list.insert(std::upper_bound(list.begin(), list.end(), &o, bySerial), &o);
}

// Finds the list through the object's current tag, so call it before tag_ changes and while the
// object is still alive.
void World::unindexTag(GameObject& o) {
    auto it = tagged_.find(o.tag_);
    if (it == tagged_.end()) return;
    std::vector<GameObject*>& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), &o, bySerial);
    if (at != list.end() && *at == &o) list.erase(at);
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return out;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

// For "UI/Panel/Title" each root named "UI" is asked for "Panel/Title". Roots may share a name, so
// a root without the rest of the path does not end the search. Template roots are not in
// rootOrder_ and are passed over.
GameObject* World::findPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (Id r : rootOrder_) {
        GameObject* o = object(r);
        if (o && o->name_ == root) {
            if (slash == std::string_view::npos) return o;
            if (GameObject* found = o->find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (Id r : rootOrder_)
        if (GameObject* o = object(r)) out.push_back(o);
    return out;
}

// Prefers the first active match in execution order; an inactive one is returned only when there
// is no active one and activeOnly is false. The class must be exactly `cls`, so derived classes do
// not match.
Component* World::findComponent(const ClassInfo& cls, bool activeOnly) const {
    Component* first = nullptr;
    for (Component* c : ordered_) {
        if (c->class_ != &cls || c->object_->isTemplate()) continue;
        if (c->object_->activeInHierarchy()) return c;
        if (!first) first = c;
    }
    return activeOnly ? nullptr : first;
}

std::vector<Component*> World::componentsOf(const ClassInfo& cls) const {
    std::vector<Component*> out;
    for (Component* c : ordered_)
        if (c->class_ == &cls && !c->object_->isTemplate()) out.push_back(c);
    return out;
}

TemplateRef World::makeTemplate(GameObject& root) {
    // Detached first, then struck from the root list, so roots(), findPath() and wakeAll() no
    // longer meet it.
    root.setParent(nullptr, true);
    rootOrder_.erase(std::remove(rootOrder_.begin(), rootOrder_.end(), root.id_), rootOrder_.end());
    templateRoots_.push_back(root.id_);
    GameObject::hierarchyChanged();
    return {root.id_};
}

// Copies depth first, each parent before its children. `map` collects original and copied object
// ids, `comps` the component pairs, and `root` is set by the outermost call alone. Nothing is
// woken, and handles in the copied fields still name the originals.
void World::copyTree(const GameObject& from, GameObject* parent, std::vector<std::pair<Id, Id>>& map,
                     std::vector<std::pair<Component*, const Component*>>& comps, GameObject*& root) {
    GameObject& to = createObject(from.name_, parent);
    if (!root) root = &to;
    to.setTag(from.tag_);
    to.activeSelf_ = from.activeSelf_;
    GameObject::hierarchyChanged();
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    to.transformChanged();
    map.emplace_back(from.id_, to.id_);
    for (const Component* c : from.components_) {
        Component& copy = adopt(to, c->class_->clone(*c), *c->class_);
        copy.enabled_ = c->enabled_;
        comps.emplace_back(&copy, c);
    }
    // Children are read by id: copying may grow the slot table under us.
    std::vector<Id> kids = from.children_;
    // Every level adds to the same lists, so they cover the whole tree by the time instantiate
    // remaps it.
    for (Id k : kids)
        if (GameObject* child = object(k)) copyTree(*child, &to, map, comps, root);
}

namespace {

// Points every handle inside `v` that names an original object or component at its copy.
Value remap(const Value& v, const std::map<std::pair<uint32_t, uint32_t>, Id>& map) {
    // If only A was copied, a list [A, B] comes back as [copy of A, B]: handles to things outside
    // the tree are kept.
    if (v.is<Id>()) {
        Id id = std::get<Id>(v.v);
        auto it = map.find({id.index, id.generation});
        return it == map.end() ? v : Value(it->second);
    }
    if (v.is<std::vector<Value>>()) {
        std::vector<Value> out;
        for (const Value& e : std::get<std::vector<Value>>(v.v)) out.push_back(remap(e, map));
        return out;
    }
    return v;
}

} // namespace

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
    std::vector<std::pair<Id, Id>> pairs;
    std::vector<std::pair<Component*, const Component*>> comps;
    GameObject* root = nullptr;
    Vec3 pos = original.position();
    Quat rot = original.rotation();
    copyTree(original, parent, pairs, comps, root);
    // Without a parent, local and world pose are the same, so the copy stands where the original
    // stood even if that was nested. Under a parent it keeps the original's local pose.
    if (!parent) {
        root->localPosition_ = pos;
        root->localRotation_ = rot;
        root->transformChanged();
    }
    // Object fields store the object's id; component fields store the owning object's id too, so
    // one map of object ids covers both.
    std::map<std::pair<uint32_t, uint32_t>, Id> map;
    for (auto& [from, to] : pairs) map[{from.index, from.generation}] = to;
    // Waits until the whole tree is copied, since a field may name an object that was copied after
    // its own component.
    for (auto& [copy, source] : comps) {
        for (const FieldInfo& f : copy->class_->fields) {
            Value v = f.get(*source);
            Value r = remap(v, map);
            // A field that refuses its value is logged and the rest go on.
            try {
                f.set(*copy, r);
            } catch (const std::exception& e) {
                logError(copy->className() + "." + f.name + ": cannot remap copied reference: " + e.what());
            }
        }
    }
    // Last, so that awake already sees handles to the copies.
    if (root->activeInHierarchy()) wakeTree(*root);
    return *root;
}

// Registers an empty root now and leaves `fill` to the first instantiate() of the template.
TemplateRef World::makeTemplate(std::string name, rt::Function<bool(GameObject& root)> fill) {
    TemplateRef t = makeTemplate(createObject(std::move(name)));
    unbuilt_.push_back({t.root, std::move(fill)});
    return t;
}

GameObject* World::instantiate(TemplateRef t, GameObject* parent) {
    GameObject* source = object(t.root);
    if (!source || source->destroyed()) return nullptr;
    auto unbuilt = std::find_if(unbuilt_.begin(), unbuilt_.end(),
                                [&](const UnbuiltTemplate& u) { return u.root == t.root; });
    if (unbuilt != unbuilt_.end()) {
        // The entry is taken out before the call: `fill` may register further templates, which can
        // move unbuilt_'s storage, or instantiate this same one, which must not start the filling
        // again.
        rt::Function<bool(GameObject&)> fill = std::move(unbuilt->fill);
        unbuilt_.erase(unbuilt);
        if (!fill(*source)) {
            // A failed fill gives up the template for good; its root goes at the next flush.
            destroy(*source);
            return nullptr;
        }
    }
    GameObject& copy = instantiate(*source, parent);
    return &copy;
}

void World::wakeTree(GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // Goes by index because awake may add components and move the list's storage. Those added
    // through addComponent have woken themselves and are skipped.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i];
        if (c->awoken_) continue;
        markAwoken(*c);
        Engine::contained(*c, "awake", [c] { c->awake(); });
        if (c->enabled_) Engine::contained(*c, "onEnable", [c] { c->onEnable(); });
    }
    // A copy of the ids, each looked up again, since the callbacks above may have changed the
    // children.
    std::vector<Id> kids = o.children_;
    for (Id k : kids)
        if (GameObject* child = object(k)) wakeTree(*child);
}

void World::wakeAll() {
    // Also a copy: awake may create roots, which this pass does not visit.
    std::vector<Id> rootsNow = rootOrder_;
    for (Id r : rootsNow)
        if (GameObject* o = object(r)) wakeTree(*o);
}

void World::wake(GameObject& object) { wakeTree(object); }

// Only unlinks the object from its parent or the root list; freeing its slot is left to
// flushDestroyed.
void World::eraseObject(GameObject& o) {
    auto drop = [&](std::vector<Id>& list) {
        list.erase(std::remove(list.begin(), list.end(), o.id_), list.end());
    };
    if (GameObject* p = o.parent())
        drop(p->children_);
    else
        drop(rootOrder_);
}

void World::flushDestroyed() {
    Engine* e = Engine::current();
    for (Id cid : pendingComponentDestroy_) {
        Component* c = component(cid);
        if (!c) continue;
        // Routines are stopped while the component they belong to still exists.
        if (e) e->stopRoutines(*c);
        auto& list = c->object_->components_;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        forget(c);
        ComponentSlot& slot = components_[cid.index];
        slot.component.reset();
        // Moves the generation on, so that old handles no longer match the slot.
        ++slot.generation;
        freeComponents_.push_back(cid.index);
    }
    if (!pendingComponentDestroy_.empty()) GameObject::attachmentsChanged();
    pendingComponentDestroy_.clear();
    if (pendingDestroy_.empty()) return;
    // Collect whole subtrees first, so a child destroyed with its parent goes once.
    std::vector<Id> doomed;
    std::vector<Id> stack(pendingDestroy_.begin(), pendingDestroy_.end());
    pendingDestroy_.clear();
    while (!stack.empty()) {
        Id id = stack.back();
        stack.pop_back();
        GameObject* o = object(id);
        // With parent P and child C both queued, C is popped first; P then pushes C again, and
        // this check drops the repeat.
        if (!o || std::find(doomed.begin(), doomed.end(), id) != doomed.end()) continue;
        doomed.push_back(id);
        for (Id k : o->children_) stack.push_back(k);
    }
    // Three passes over the doomed: components go while all the objects still exist, then links
    // are cut while parents can still be looked up, and only then are the objects freed.
    for (Id id : doomed) {
        GameObject* o = object(id);
        for (Component* c : o->components_) {
            if (e) e->stopRoutines(*c);
            forget(c);
            ComponentSlot& slot = components_[c->id_.index];
            freeComponents_.push_back(c->id_.index);
            ++slot.generation;
            slot.component.reset();
        }
        o->components_.clear();
    }
    for (Id id : doomed) {
        GameObject* o = object(id);
        if (GameObject* p = o->parent(); p && !p->destroyPending_) eraseObject(*o);
        if (!o->parent()) eraseObject(*o);
        templateRoots_.erase(std::remove(templateRoots_.begin(), templateRoots_.end(), id),
                             templateRoots_.end());
    }
    GameObject::hierarchyChanged();
    GameObject::attachmentsChanged();
    for (Id id : doomed) {
        ObjectSlot& slot = objects_[id.index];
        // Before the reset, since it reads the object's tag and serial.
        unindexTag(*slot.object);
        slot.object.reset();
        ++slot.generation;
        freeObjects_.push_back(id.index);
    }
}

// Includes templates, and objects queued for destruction until the flush.
size_t World::objectCount() const {
    size_t n = 0;
    for (const ObjectSlot& s : objects_) n += s.object != nullptr;
    return n;
}

// The reverse of componentOn: gives the id of the object carrying the component, or a null Id when
// the component is gone.
Id ownerOf(Id component) {
    Component* c = resolveComponent(component);
    return c ? c->gameObject().id() : Id{};
}

// Turns an object's id into that of its first attached component accepted by `match`. It raises
// MissingReference instead of returning a null Id, with the object's path in the message when only
// the component is lacking.
Id componentOn(Id objectId, bool (*match)(const Component*)) {
    GameObject* o = resolveObject(objectId);
    if (!o) throw MissingReference("component field names an object that does not exist");
    for (Component* c : o->components())
        if (match(c)) return c->id();
    throw MissingReference("object " + o->path() + " has no component of the field's type");
}

} // namespace rt
