/*
 * Builds the vertex and index lists of the built-in shapes. Each builder starts an empty MeshData,
 * appends vertices, and then names them by index in triangles. The winding is settled in one
 * place, from the vertices' normals, so a shape comes out facing the way its normals point. No
 * state outlives a call.
 */
#include "render/mesh_data.h"

#include <cmath>
#include <iterator>

#include "platform/scene/mesh_renderer.h"

namespace rt::render {
namespace {

constexpr int kSegments = 20; // around the y axis
constexpr int kRings = 12;    // pole to pole; even, so a capsule can split at the equator

// Indices are 16 bits, so a mesh can hold 65536 vertices at most; the largest here, the capsule,
// has 14 rows of 21, which is 294.
uint16_t addVertex(MeshData& m, Vec3 p, Vec3 n) {
    m.vertices.push_back({p, n});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

// Adds the triangle wound so that it faces along its vertices' normals.
void addTriangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    const MeshVertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
    Vec3 facing = cross(vb.position - va.position, vc.position - va.position);
    // A negative product means the triangle faces against its normals; swapping two corners turns
    // it round.
    if (dot(facing, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners go round the edge in order; the cut runs from a to c, so a crossed order would
// overlap.
void addQuad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// A flat rectangle centred at `centre` spanning `u` and `v` (half extents), facing `normal`.
void addFace(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
    uint16_t a = addVertex(m, centre - u - v, normal);
    uint16_t b = addVertex(m, centre + u - v, normal);
    uint16_t c = addVertex(m, centre + u + v, normal);
    uint16_t d = addVertex(m, centre - u + v, normal);
    addQuad(m, a, b, c, d);
}

MeshData cube() {
    MeshData m;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int i = 0; i < 3; ++i) {
        // The modulo picks the two other axes: for i = 1, n is up, u forward and v right. Faces
        // share no vertices, so each corner keeps a flat normal.
        Vec3 n = axes[i], u = axes[(i + 1) % 3], v = axes[(i + 2) % 3];
        addFace(m, n * 0.5f, u * 0.5f, v * 0.5f, n);
        addFace(m, n * -0.5f, u * 0.5f, v * 0.5f, -n);
    }
    return m;
}

// A sphere of radius 0.5; with `stretch` the upper half moves up and the lower half down by it, which
// makes a capsule.
MeshData roundShape(float stretch) {
    MeshData m;
    // A capsule lays the equator twice: row 6 is ring 6 raised by the stretch and row 7 is ring 6
    // lowered by it. The quads between these rows form the straight wall, and later rows lag one
    // ring behind.
    const int rows = stretch > 0 ? kRings + 2 : kRings + 1;
    for (int row = 0; row < rows; ++row) {
        int ring = stretch > 0 && row > kRings / 2 ? row - 1 : row;
        float theta = kPi * static_cast<float>(ring) / kRings;
        float lift = stretch > 0 ? (row <= kRings / 2 ? stretch : -stretch) : 0;
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / kSegments;
            Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            addVertex(m, n * 0.5f + Vec3{0, lift, 0}, n);
        }
    }
    const int stride = kSegments + 1;
    for (int row = 0; row + 1 < rows; ++row)
        for (int s = 0; s < kSegments; ++s) {
            auto at = [&](int r, int c) { return static_cast<uint16_t>(r * stride + c); };
            uint16_t a = at(row, s), b = at(row, s + 1), c = at(row + 1, s + 1), d = at(row + 1, s);
            // The poles' rows collapse to a point: one triangle there, not a degenerate pair.
            if (row == 0)
                addTriangle(m, a, c, d);
            else if (row + 2 == rows)
                addTriangle(m, a, b, c);
            else
                addQuad(m, a, b, c, d);
        }
    return m;
}

MeshData cylinder() {
    MeshData m;
    for (int s = 0; s < kSegments; ++s) {
        auto around = [](int i) {
            float phi = 2 * kPi * static_cast<float>(i) / kSegments;
            return Vec3{std::cos(phi), 0, std::sin(phi)};
        };
        Vec3 n0 = around(s), n1 = around(s + 1);
        Vec3 up{0, 1, 0};
        uint16_t a = addVertex(m, n0 * 0.5f - up, n0), b = addVertex(m, n1 * 0.5f - up, n1);
        uint16_t c = addVertex(m, n1 * 0.5f + up, n1), d = addVertex(m, n0 * 0.5f + up, n0);
        addQuad(m, a, b, c, d);
        for (float side : {1.0f, -1.0f}) {
            Vec3 n = up * side;
            // The order in which these arguments run is open in C++, but each index still names
            // its own corner and addTriangle settles the winding.
            addTriangle(m, addVertex(m, n, n), addVertex(m, n0 * 0.5f + n, n),
                        addVertex(m, n1 * 0.5f + n, n));
        }
    }
    return m;
}

} // namespace

bool meshKindFromName(std::string_view name, MeshKind& kind) {
    // The place in kMeshShapes becomes the enum value, so both lists must keep the same order; the
    // assertion sees only their lengths. Without a match, kind is left alone.
    static_assert(std::size(kMeshShapes) == kMeshKinds, "one built-in shape per mesh kind, in order");
    for (int i = 0; i < kMeshKinds; ++i)
        if (name == kMeshShapes[i].name) {
            kind = static_cast<MeshKind>(i);
            return true;
        }
    return false;
}

MeshData makeMesh(MeshKind kind) {
    switch (kind) {
    case MeshKind::Cube:
        return cube();
    case MeshKind::Sphere:
        return roundShape(0);
    case MeshKind::Capsule:
        return roundShape(0.5f);
    case MeshKind::Cylinder:
        return cylinder();
    case MeshKind::Plane: {
        MeshData m;
        addFace(m, {}, {5, 0, 0}, {0, 0, 5}, Vec3::up());
        return m;
    }
    case MeshKind::Quad: {
        MeshData m;
        addFace(m, {}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vec3::back());
        return m;
    }
    }
    return {};
}

} // namespace rt::render
