// The built-in shapes and the mapping of pointers onto the interface canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "render/mat4.h"
#include "render/mesh_data.h"
#include "render/viewport.h"

using namespace rt;
using namespace rt::render;

namespace {

struct ShapeCase {
    const char* name;
    Vec3 min, max;
};

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, HaveTheirSizeUnitNormalsAndOutwardTriangles) {
    MeshKind kind;
    ASSERT_TRUE(meshKindFromName(GetParam().name, kind));
    MeshData m = makeMesh(kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(v.normal.length(), 1, 1e-4f);
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    EXPECT_TRUE(lo == GetParam().min) << lo.x << " " << lo.y << " " << lo.z;
    EXPECT_TRUE(hi == GetParam().max) << hi.x << " " << hi.y << " " << hi.z;
    // Back faces are culled, so every triangle must face the way its normals point.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &c = m.vertices[m.indices[i + 2]];
        Vec3 facing = cross(b.position - a.position, c.position - a.position);
        if (facing.length() < 1e-7f) continue;
        EXPECT_GT(dot(facing, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Render, Shapes,
                         testing::Values(ShapeCase{"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                         ShapeCase{"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                         ShapeCase{"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                         ShapeCase{"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                         ShapeCase{"Plane", {-5, 0, -5}, {5, 0, 5}},
                                         ShapeCase{"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Render, UnknownShapeNamesAreRefused) {
    MeshKind kind = MeshKind::Quad;
    EXPECT_FALSE(meshKindFromName("cube", kind));
    EXPECT_FALSE(meshKindFromName("", kind));
    EXPECT_EQ(kind, MeshKind::Quad);
}

struct PointerCase {
    int width, height;
    Vec2 pointer, expected;
};

TEST(Render, PointersMapOntoTheCanvasOfTheWholeSurface) {
    const PointerCase cases[] = {
        {540, 960, {0, 960}, {0, 0}},          // bottom-left corner
        {540, 960, {540, 0}, {1080, 1920}},    // top-right corner
        {540, 960, {270, 480}, {540, 960}},    // centre
        {1920, 1080, {960, 540}, {1280, 720}}, // centre of a wide window: the canvas is wider
        {1920, 1080, {0, 1080}, {0, 0}},       // its corner: no bars
        {1080, 2400, {540, 0}, {540, 2400}},   // a tall phone's top edge: the canvas is taller
    };
    for (const PointerCase& c : cases) {
        Vec2 p = surfaceToCanvas(c.pointer, Screen{c.width, c.height});
        EXPECT_NEAR(p.x, c.expected.x, 1.0f) << c.width << "x" << c.height;
        EXPECT_NEAR(p.y, c.expected.y, 1.0f) << c.width << "x" << c.height;
    }
}

TEST(Render, ViewAndProjectionPutWhatTheCameraFacesInFront) {
    // A camera at z = -10 turned half round looks along -z; a point at z = -20 is straight ahead.
    Mat4 view = Mat4::view({0, 0, -10}, Quat::euler(0, 180, 0));
    Mat4 proj = Mat4::perspective(60, 9.0f / 16.0f, 0.3f, 1000);
    Vec4 ahead = proj * (view * Vec4{0, 0, -20, 1});
    EXPECT_NEAR(ahead.x / ahead.w, 0, 1e-5f);
    EXPECT_GT(ahead.w, 0);
    EXPECT_LT(ahead.z / ahead.w, 1);
    Vec4 behind = proj * (view * Vec4{0, 0, 0, 1});
    EXPECT_LT(behind.w, 0);
    // The object's right is the picture's right.
    Vec4 right = proj * (view * Vec4{-1, 0, -20, 1});
    EXPECT_GT(right.x / right.w, 0);
    // Near and far planes land on the ends of the depth range.
    Mat4 straight = Mat4::perspective(60, 1, 0.5f, 100);
    Vec4 n = straight * Vec4{0, 0, 0.5f, 1}, f = straight * Vec4{0, 0, 100, 1};
    EXPECT_NEAR(n.z / n.w, -1, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1, 1e-4f);
    Mat4 inv = (proj * view).inverse() * (proj * view);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(inv.m[i], i % 5 == 0 ? 1 : 0, 1e-4f);
}

} // namespace
