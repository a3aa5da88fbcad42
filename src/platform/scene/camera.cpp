#include "platform/scene/camera.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace rt {

RT_CLASS(Camera) {
    cls.field("fieldOfView", &Camera::fieldOfView);
    cls.field("nearClipPlane", &Camera::nearClipPlane);
    cls.field("farClipPlane", &Camera::farClipPlane);
}

Camera* Camera::main() {
    for (GameObject* o : world().findAllWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>()) return c;
    return nullptr;
}

} // namespace rt
