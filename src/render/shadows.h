// Blob shadows: each compact object (character, ball, target) gets a soft disc on the highest flat
// surface below it, fading as it rises above that surface.
#pragma once

#include <vector>

#include "render/frame_scene.h"

namespace rt::render {

// World-space box of a mesh instance.
Box boundsOf(const MeshInstance& m);

// Adds a shadow for a caster whose lowest point is `bottom`, centred at `centre` (x, z) with the given
// radius, onto the highest receiver top at or below `bottom` whose footprint holds the centre.
// Nothing is added when no receiver lies below.
void addBlobShadow(const std::vector<Box>& receivers, Vec3 centre, float bottom, float radius,
                   std::vector<BlobShadow>& out);

// True for instances that receive shadows (boxes and planes: the ground, platforms, water).
bool isReceiver(const MeshInstance& m);
// True for instances compact enough to cast one.
bool isCaster(const MeshInstance& m, const Box& bounds);

} // namespace rt::render
