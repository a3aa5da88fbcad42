// The world: every scene object and component of the running scene, plus the level templates kept
// for instantiation. It owns them; code holds them through checked handles.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/function.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"

namespace rt {

struct ClassInfo;

// A level template: the root of an object tree kept out of the scene, copied by World::instantiate.
struct TemplateRef {
    Id root{};
    bool operator==(const TemplateRef&) const = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    Component& addComponent(GameObject& object, const ClassInfo& cls);
    // Adds without waking: a scene under construction wakes as a whole once every field is filled.
    Component& addComponentDormant(GameObject& object, const ClassInfo& cls);
    template <class T> T& addComponent(GameObject& object);
    // Destruction takes effect at the end of the frame; until then the object is still found.
    void destroy(GameObject& object);
    void destroy(Component& component);

    GameObject* object(Id id) const {
        if (id.null() || id.index >= objects_.size()) return nullptr;
        const ObjectSlot& s = objects_[id.index];
        return s.generation == id.generation ? s.object.get() : nullptr;
    }
    Component* component(Id id) const {
        if (id.null() || id.index >= components_.size()) return nullptr;
        const ComponentSlot& s = components_[id.index];
        return s.generation == id.generation ? s.component.get() : nullptr;
    }

    // Active scene objects with the tag, in creation order.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // By names from a scene root down, separated by '/'. Inactive objects are found too.
    GameObject* findPath(std::string_view path) const;
    // Scene roots in creation order (templates excluded).
    std::vector<GameObject*> roots() const;
    // The first component of the class on an active object, else the first in the scene.
    template <class T> T* findObjectOfType() const;
    Component* findComponent(const ClassInfo& cls, bool activeOnly) const;
    std::vector<Component*> componentsOf(const ClassInfo& cls) const;

    // Keeps the tree under `root` out of the scene as a template (not woken, not searched, not run).
    TemplateRef makeTemplate(GameObject& root);
    // A template whose tree is made the first time it is instantiated, so levels nobody plays cost
    // nothing: until then it is an empty root called `name`. `fill` builds the tree into that root
    // and returns false when it cannot (saying why itself); the template is then dropped and its
    // instantiations are null.
    TemplateRef makeTemplate(std::string name, rt::Function<bool(GameObject& root)> fill);
    // Deep copy of a template or of a scene object; references inside the copy point into the copy.
    // The copy's components wake at once when it is active.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* instantiate(TemplateRef t, GameObject* parent = nullptr);

    // Wakes every component of active objects that has not woken, in creation order.
    void wakeAll();
    void wake(GameObject& object);
    // Engine use: ordered component lists and end-of-frame destruction.
    const std::vector<Component*>& ordered() const { return ordered_; }
    // The screen this world is shown on; the engine keeps it the host's.
    const Screen& screen() const { return screen_; }
    void setScreen(const Screen& screen) { screen_ = screen; }
    // The started components, in the same order: the only ones that update.
    const std::vector<Component*>& started() const { return started_; }
    // Woken components still waiting for their first frame.
    size_t awaitingStart() const { return awaitingStart_; }
    void markStarted(Component& c);
    void flushDestroyed();
    bool hasPendingDestroy() const { return !pendingDestroy_.empty(); }
    size_t objectCount() const;

private:
    friend class GameObject;
    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        std::unique_ptr<Component> component;
        uint32_t generation = 1;
    };
    Component& adopt(GameObject& object, std::unique_ptr<Component> c, const ClassInfo& cls);
    static void insertOrdered(std::vector<Component*>& list, Component* c);
    void markAwoken(Component& c);
    void forget(Component* c);
    void eraseObject(GameObject& o);
    void wakeTree(GameObject& o);
    void indexTag(GameObject& o);
    void unindexTag(GameObject& o);
    void copyTree(const GameObject& from, GameObject* parent, std::vector<std::pair<Id, Id>>& map,
                  std::vector<std::pair<Component*, const Component*>>& comps, GameObject*& root);

    Screen screen_;
    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    std::vector<Id> rootOrder_;
    std::vector<Id> templateRoots_;
    struct UnbuiltTemplate {
        Id root;
        rt::Function<bool(GameObject&)> fill;
    };
    std::vector<UnbuiltTemplate> unbuilt_;
    std::vector<Component*> ordered_; // by (execution order, creation order)
    std::vector<Component*> started_;
    size_t awaitingStart_ = 0;
    std::vector<Id> pendingDestroy_;
    std::vector<Id> pendingComponentDestroy_;
    uint64_t nextSerial_ = 1;
    // Objects by tag, each list in creation order, templates and objects awaiting destruction
    // included: tag searches run every frame, over far fewer objects than the world holds.
    std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
};

template <> struct FieldTraits<TemplateRef> {
    static std::string kind() { return "template"; }
    static Value get(const TemplateRef& t) { return t.root.null() ? Value() : Value(t.root); }
    static void set(TemplateRef& m, const Value& v) {
        m = v.isNull() ? TemplateRef{} : TemplateRef{v.asId("template field")};
    }
};

} // namespace rt

#include "platform/core/world_inl.h"
