// What an object looks like: one of the built-in shapes, drawn with a named material.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rt {

// The built-in shapes, in the sizes scene files are written for, and half their extent along their
// own axes: a unit cube, a sphere of diameter 1, a capsule and a cylinder of radius 0.5 and height 2,
// a 10 x 10 plane, a 1 x 1 quad.
struct MeshShape {
    std::string_view name;
    Vec3 half;
};
inline constexpr MeshShape kMeshShapes[] = {
    {"Cube", {0.5f, 0.5f, 0.5f}},  {"Sphere", {0.5f, 0.5f, 0.5f}}, {"Capsule", {0.5f, 1, 0.5f}},
    {"Cylinder", {0.5f, 1, 0.5f}}, {"Plane", {5, 0, 5}},           {"Quad", {0.5f, 0.5f, 0}},
};

struct DrawnBox {
    Vec3 min, max;
};

// The world-space box around what the renderers on `object` and its active children draw: a shape
// under its object's placement and scale, a character as its body's upright capsule (else its object's
// size). False when nothing there draws.
bool drawnBounds(const GameObject& object, DrawnBox& out);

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
