// The built-in shapes, in the sizes scene files are written for:
//   Cube      1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   radius 0.5, 2 tall along y, centred
//   Cylinder  radius 0.5, 2 tall along y, centred
//   Plane     10 x 10 in x and z, facing up
//   Quad      1 x 1 in x and y, facing -z (towards a camera that looks along +z)
// Triangles wind so that cross(b - a, c - a) points out of the surface.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace rt::render {

enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kMeshKinds = 6;

// False for a name that is none of the shapes above.
bool meshKindFromName(std::string_view name, MeshKind& kind);

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices; // three per triangle
};

MeshData makeMesh(MeshKind kind);

} // namespace rt::render
