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
    // A registered field of that instance; nullopt while the scene has no instance. A class or field
    // the game does not register is a mistake of the reader's, not a state of the game: it raises
    // std::logic_error naming it, as does a number or flag read from a field of another kind.
    std::optional<Value> field(const std::string& className, const std::string& name) const;
    // A numeric field (0 while there is no instance) and a flag (false while there is none).
    float number(const std::string& className, const std::string& name) const;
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
