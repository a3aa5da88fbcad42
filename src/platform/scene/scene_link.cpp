/*
 * Registers the link's scene name and its `Load` operation, which passes that name to the engine.
 */
#include "platform/scene/scene_link.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace rt {

RT_CLASS(SceneLink) {
    cls.field("scene", &SceneLink::scene);
    cls.op("Load", &SceneLink::Load);
}

void SceneLink::Load() { engine().loadScene(scene); }

} // namespace rt
