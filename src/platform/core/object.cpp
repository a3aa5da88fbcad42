/*
 * Keeps a scene object's place in the hierarchy and answers what depends on its ancestors: whether
 * it shows, whether it belongs to a template and where it stands in the world. These answers are
 * cached and rebuilt on demand by asking the parent first. Changes raise shared static counters,
 * which tell the caches that they may be stale. Parent and children are stored as ids and looked
 * up through the World.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/world.h"

namespace rt {

Ref<GameObject>::Ref(const GameObject* object) : id_(object ? object->id() : Id{}) {}

GameObject::GameObject(World& world, Id id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// Stale ancestors are refreshed first, by recursion. Only a root is looked up in templateRoots_;
// everything below it inherits the answer.
void GameObject::rebuildHierarchy() const {
    if (const GameObject* p = parent()) {
        p->refreshHierarchy();
        chainActive_ = activeSelf_ && p->chainActive_;
        inTemplate_ = p->inTemplate_;
    } else {
        chainActive_ = activeSelf_;
        const auto& roots = world_->templateRoots_;
        inTemplate_ = std::find(roots.begin(), roots.end(), id_) != roots.end();
    }
    hierarchyStamp_ = hierarchyEpoch_;
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The index is left while tag_ still holds the old tag and joined again once it holds the new
    // one.
    world_->unindexTag(*this);
    tag_ = std::move(tag);
    world_->indexTag(*this);
}

bool GameObject::isTemplate() const {
    refreshHierarchy();
    return inTemplate_;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    hierarchyChanged();
    bool now = activeInHierarchy();
    // Under a hidden parent or in a template the flag changes but the effective state does not, so
    // no callback runs and no routine stops.
    if (was == now) return;
    std::vector<const GameObject*> tree;
    collectChildren(tree, false);
    if (now) {
        // Runs before wakeTree, while awoken() still tells components that woke earlier from those
        // about to wake.
        for (const GameObject* o : tree)
            for (Component* c : o->components_)
                if (c->awoken() && c->enabled()) Engine::contained(*c, "onEnable", [c] { c->onEnable(); });
        world_->wakeTree(*this);
    } else if (Engine* e = Engine::current()) {
        // The subtree as it was before hiding: collectChildren now sees nothing below a hidden root.
        activeSelf_ = true;
        hierarchyChanged();
        tree.clear();
        collectChildren(tree, false);
        activeSelf_ = false;
        hierarchyChanged();
        for (const GameObject* o : tree)
            for (Component* c : o->components_) e->stopRoutines(*c);
    }
}

const GameObject::Placement& GameObject::checkPlacement() const {
    const GameObject* p = parent();
    const Placement* up = p ? &p->placement() : nullptr;
    uint64_t above = up ? up->version : 0;
    placed_.seen = transformCounter_;
    // Something moved somewhere, but these values stand if neither this object nor its parent's
    // placement has a new version. A new object has own 0 against a transform version of at least
    // 1, so its first read computes.
    if (placed_.own == transformVersion_ && placed_.above == above) return placed_;
    if (up) {
        placed_.position = up->position + up->rotation * rt::scale(up->scale, localPosition_);
        placed_.rotation = (up->rotation * localRotation_).normalized();
        placed_.scale = rt::scale(up->scale, localScale_);
    } else {
        placed_.position = localPosition_;
        placed_.rotation = localRotation_;
        placed_.scale = localScale_;
    }
    // Versions are handed out in increasing order, so a change anywhere up the chain raises the most
    // recent one.
    placed_.version = std::max(transformVersion_, above);
    placed_.own = transformVersion_;
    placed_.above = above;
    return placed_;
}

GameObject* GameObject::parent() const { return parent_.null() ? nullptr : world_->object(parent_); }

void GameObject::setPosition(Vec3 pos) {
    const GameObject* p = parent();
    place(localPosition_, p ? p->inverseTransformPoint(pos) : pos);
}

void GameObject::setRotation(Quat q) {
    const GameObject* p = parent();
    // World rotation is parent times local, so local is the parent's inverse (the conjugate, for a
    // unit quaternion) times world.
    place(localRotation_, p ? (p->rotation().conjugate() * q).normalized() : q.normalized());
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    const Placement& at = placement();
    return at.position + at.rotation * rt::scale(at.scale, local);
}

// Undoes transformPoint in reverse order: shift, turn, scale. At x 10, unturned and with scale 2,
// world x 14 gives (14 - 10) / 2 = 2. An axis scaled to nearly zero gives 0 instead of a division
// by zero.
Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    Vec3 d = rotation().conjugate() * (world - position());
    Vec3 s = lossyScale();
    auto safe = [](float v, float by) { return std::fabs(by) < 1e-12f ? 0.0f : v / by; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void GameObject::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void GameObject::rotate(Vec3 euler, Space space) {
    Quat q = Quat::euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        place(localRotation_, (localRotation_ * q).normalized());
    } else {
        setRotation(q * rotation());
    }
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent()) return;
    // A cycle would make every walk up parent() endless.
    if (newParent && (newParent == this || newParent->isDescendantOf(*this))) return;
    // Read before the link changes, because afterwards these would answer for the new parent.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scl = lossyScale();
    world_->eraseObject(*this);
    parent_ = newParent ? newParent->id_ : Id{};
    hierarchyChanged();
    attachmentsChanged();
    // Needed even if no local value changes: two siblings can share a placement version, so a move
    // from one to the other would otherwise leave the cached placement looking current.
    transformChanged();
    if (newParent)
        newParent->children_.push_back(id_);
    else
        world_->rootOrder_.push_back(id_);
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
        auto safe = [](float v, float by) { return std::fabs(by) < 1e-12f ? v : v / by; };
        // World scale 3 under a parent scale of 2 becomes 1.5; under a scale near zero the world
        // value is kept. The write bypasses place(), so the version is raised by hand.
        localScale_ = {safe(scl.x, ps.x), safe(scl.y, ps.y), safe(scl.z, ps.z)};
        transformChanged();
    }
}

GameObject& GameObject::child(size_t index) const {
    if (index >= children_.size()) throw IndexOutOfRange("child " + std::to_string(index) + " of " + name_);
    return *world_->object(children_[index]);
}

// Takes the first child matching each name and does not back up to try a later child of the same
// name. An empty path gives this object, and a trailing slash is ignored.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (Id c : at->children_) {
            GameObject* o = world_->object(c);
            if (o && o->name_ == part) {
                next = o;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent(); o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
    return p;
}

Component* GameObject::getComponent(std::string_view className) const {
    for (Component* c : components_)
        if (c->className() == className) return c;
    return nullptr;
}

// Lists this object, then its descendants, parents before children. An object switched off cuts
// away its whole subtree, but ancestors of the starting object are not consulted.
void GameObject::collectChildren(std::vector<const GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    out.push_back(this);
    for (Id c : children_)
        if (const GameObject* o = world_->object(c)) o->collectChildren(out, includeInactive);
}

} // namespace rt
