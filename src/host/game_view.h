// What a player can see of the running game, read through the class registry: panels, the runner,
// the obstacles ahead and the targets. The bot decides from it; it never writes the game.
#pragma once

#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/value.h"

namespace rt::host {

class GameView {
public:
    explicit GameView(Engine& engine) : engine_(engine) {}

    // The current instance of a class (its static instance where it has one, else the first active).
    Component* instance(const std::string& className) const;
    // A registered field of that instance; nullopt when the class, instance or field is missing.
    std::optional<Value> field(const std::string& className, const std::string& name) const;
    float number(const std::string& className, const std::string& name, float fallback = 0) const;
    bool flag(const std::string& className, const std::string& name) const;
    // The object a reference field names, or null.
    GameObject* object(const std::string& className, const std::string& name) const;
    // A panel field of UIManager that is shown.
    bool panelShown(const std::string& panel) const;
    // The centre of a UI element on the reference screen, or nullopt when it has no rectangle.
    std::optional<Vec2> screenCentre(const GameObject& element) const;

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

} // namespace rt::host
