// What an object looks like: one of the built-in shapes, drawn with a named material.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rt {

class MeshRenderer : public Component {
public:
    std::string mesh = "Cube"; // Cube, Sphere, Capsule, Cylinder, Plane or Quad
    std::string material;      // name of the material; the renderer looks up its look
    Color color{1, 1, 1, 1};   // tint over the material
};

// A character's body mesh: drawn like a MeshRenderer, and lists the blend shapes of its mesh.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    std::vector<std::string> blendShapes; // names in index order
};

} // namespace rt
