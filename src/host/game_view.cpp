/*
 * Reads the running game by class and field name through the registry, so callers need none of the
 * game's own types. Everything rests on field(), which finds the class's current instance through
 * instance() on each call and keeps no pointer between calls; the typed readers then narrow its
 * Value.
 */
#include "host/game_view.h"

#include <stdexcept>

#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"

namespace rt::host {

Component* GameView::instance(const std::string& className) const {
    const ClassInfo* cls = Registry::instance().find(className);
    if (!cls) return nullptr;
    // The static instance may be unset or gone, in which case the search of the world below still
    // gets its chance.
    if (cls->staticInstance)
        if (Component* c = engine_.world().component(cls->staticInstance())) return c;
    return engine_.world().findComponent(*cls, true);
}

std::optional<Value> GameView::field(const std::string& className, const std::string& name) const {
    const ClassInfo* cls = Registry::instance().find(className);
    // Names are checked before the instance, so a misspelt one raises even in a scene without that
    // class.
    if (!cls) throw std::logic_error("the game has no class " + className);
    const FieldInfo* f = cls->field(name);
    if (!f) throw std::logic_error("the game's " + className + " has no field " + name);
    Component* c = instance(className);
    if (!c) return std::nullopt;
    return f->get(*c);
}

float GameView::number(const std::string& className, const std::string& name) const {
    auto v = field(className, name);
    // This 0 looks the same as a stored 0; call field() to tell them apart.
    if (!v) return 0;
    if (v->is<float>()) return v->asFloat();
    if (v->is<int>()) return static_cast<float>(v->asInt());
    throw std::logic_error(className + "." + name + " is not a number");
}

bool GameView::flag(const std::string& className, const std::string& name) const {
    auto v = field(className, name);
    if (!v) return false;
    if (!v->is<bool>()) throw std::logic_error(className + "." + name + " is not a flag");
    return v->asBool();
}

GameObject* GameView::object(const std::string& className, const std::string& name) const {
    auto v = field(className, name);
    // Unlike number() and flag(), a field of another kind gives null here and does not raise.
    if (!v || !v->is<Id>()) return nullptr;
    Id id = v->asId();
    if (GameObject* o = engine_.world().object(id)) return o;
    // The id may name a component, which stands for the object that carries it.
    if (Component* c = engine_.world().component(id)) return &c->gameObject();
    return nullptr;
}

bool GameView::panelShown(const std::string& panel) const {
    GameObject* o = object("UIManager", panel);
    return o && o->activeInHierarchy();
}

std::optional<Vec2> GameView::screenCentre(const GameObject& element) const {
    auto* rt = element.getComponent<RectTransform>();
    if (!rt) return std::nullopt;
    Rect r = rt->rect();
    return Vec2{r.x + r.width / 2, r.y + r.height / 2};
}

} // namespace rt::host
