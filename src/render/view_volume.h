// What the camera can see, as six planes, so that the frame leaves out the shapes wholly outside it:
// a software rasteriser transforms and clips every triangle it is given, seen or not.
#pragma once

#include "platform/core/math.h"
#include "render/mat4.h"

namespace rt::render {

struct ViewVolume {
    Vec4 planes[6]; // inside where x·p + y·q + z·r + w >= 0, with (p, q, r) of unit length
};

ViewVolume viewVolumeOf(const Mat4& viewProjection);

// False only when the sphere lies wholly outside one of the planes, so that nothing it could draw
// would reach the picture.
bool mayShow(const ViewVolume& volume, Vec3 centre, float radius);

// How far the mesh's farthest corner can be from `model`'s origin: its own reach (the farthest vertex
// from its centre) under the matrix's largest stretch in any direction.
float worldReach(const Mat4& model, float reach);

} // namespace rt::render
