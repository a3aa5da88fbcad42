#include "platform/scene/mesh_renderer.h"

#include "platform/core/registry.h"

namespace rt {

RT_CLASS(MeshRenderer) {
    cls.field("mesh", &MeshRenderer::mesh);
    cls.field("material", &MeshRenderer::material);
    cls.field("color", &MeshRenderer::color);
}

RT_CLASS(SkinnedMeshRenderer) {
    cls.field("mesh", &SkinnedMeshRenderer::mesh);
    cls.field("material", &SkinnedMeshRenderer::material);
    cls.field("color", &SkinnedMeshRenderer::color);
    cls.field("blendShapes", &SkinnedMeshRenderer::blendShapes);
}

} // namespace rt
