#include "host/game_view.h"

#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"

namespace rt::host {

Component* GameView::instance(const std::string& className) const {
    const ClassInfo* cls = Registry::instance().find(className);
    if (!cls) return nullptr;
    if (cls->staticInstance)
        if (Component* c = engine_.world().component(cls->staticInstance())) return c;
    return engine_.world().findComponent(*cls, true);
}

std::optional<Value> GameView::field(const std::string& className, const std::string& name) const {
    Component* c = instance(className);
    if (!c) return std::nullopt;
    const FieldInfo* f = c->classInfo().field(name);
    if (!f) return std::nullopt;
    return f->get(*c);
}

float GameView::number(const std::string& className, const std::string& name, float fallback) const {
    auto v = field(className, name);
    if (v && v->is<float>()) return v->asFloat();
    if (v && v->is<int>()) return static_cast<float>(v->asInt());
    return fallback;
}

bool GameView::flag(const std::string& className, const std::string& name) const {
    auto v = field(className, name);
    return v && v->is<bool>() && v->asBool();
}

GameObject* GameView::object(const std::string& className, const std::string& name) const {
    auto v = field(className, name);
    if (!v || !v->is<Id>()) return nullptr;
    Id id = v->asId();
    if (GameObject* o = engine_.world().object(id)) return o;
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
