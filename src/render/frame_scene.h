// What one frame draws of the 3D scene, gathered from the world before any GL call, so the gathering
// is plain code that tests can check. The vectors keep their capacity from frame to frame.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "render/mat4.h"
#include "render/materials.h"
#include "render/mesh_data.h"

namespace rt::render {

struct MeshInstance {
    MeshKind mesh = MeshKind::Cube;
    Mat4 model;
    Vec3 inverseScale{1, 1, 1}; // turns normals correctly under uneven scale
    Color color;
    Shading shading = Shading::Lit;
};

// From the eye to the instance's origin, squared: the order see-through things are drawn in, and
// solid ones (near first, so what they hide is never shaded).
inline float distanceSquared(const MeshInstance& m, Vec3 eye) {
    return (Vec3{m.model.at(0, 3), m.model.at(1, 3), m.model.at(2, 3)} - eye).lengthSquared();
}

// A soft dark disc on the surface below a character, a ball or a target.
struct BlobShadow {
    Vec3 position; // on the surface, world units
    float radius = 0.5f;
    float alpha = 0.5f;
};

struct RibbonVertex {
    Vec3 position;
    Color color;
};

// A world-space box.
struct Box {
    Vec3 min, max;
};

// Something that casts a blob shadow: its centre, its lowest point and its radius.
struct ShadowCaster {
    Vec3 centre;
    float bottom = 0;
    float radius = 0;
};

struct CameraView {
    bool found = false;
    Vec3 position;
    Mat4 view;
    Mat4 projection;
    float fogDensity = 0; // per world unit; the view fades into the horizon towards the far plane
};

struct FrameScene {
    CameraView camera;
    std::vector<MeshInstance> opaque;
    std::vector<MeshInstance> transparent; // back to front
    std::vector<BlobShadow> shadows;
    std::vector<RibbonVertex> ribbons; // three per triangle
    double time = 0;                   // seconds, for water ripples

    // Working lists of the gathering, kept here so their capacity outlives the frame.
    std::vector<Box> receivers;
    std::vector<ShadowCaster> casters;

    void clear() {
        camera = {};
        opaque.clear();
        transparent.clear();
        shadows.clear();
        ribbons.clear();
        receivers.clear();
        casters.clear();
    }
};

} // namespace rt::render
