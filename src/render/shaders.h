// GLSL ES 3.00 sources of the renderer's programs.
#pragma once

#include "render/materials.h"

namespace rt::render::shaders {

// Instanced meshes: one directional light, sky and ground ambient, distance fog, rippling water. The
// fragment source is built once per shading with kMeshShadingDefines[shading]: software rasterisers
// shade every side of a branch, so each program holds only its own.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kMeshShadingDefines[kShadings];
// The sky gradient from the view ray's height, on the far plane wherever nothing else was drawn: a grid
// of kSkyColumns x kSkyRows cells over the screen, drawn as kSkyVertices vertices without buffers.
inline constexpr int kSkyColumns = 8, kSkyRows = 64;
inline constexpr int kSkyVertices = kSkyColumns * kSkyRows * 6;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// An offscreen picture stretched over the viewport.
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;
// Blob shadows: soft discs lying on surfaces.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
// Coloured triangles in world space with fog (line ribbons).
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
// The interface: rounded rectangles, drawn icons and text from the glyph atlas, in reference pixels. The
// fragment source is built once per part of the interface with kUiPartDefines[part]: boxes and discs,
// text, sprite pictures, drawn icons.
inline constexpr int kUiParts = 4;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiPartDefines[kUiParts];

} // namespace rt::render::shaders
