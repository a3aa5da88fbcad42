// GLSL ES 3.00 sources of the renderer's programs.
#pragma once

namespace rt::render::shaders {

// Instanced meshes: one directional light, sky and ground ambient, distance fog, rippling water.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient behind everything, from the view ray's height.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Blob shadows: soft discs lying on surfaces.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
// Coloured triangles in world space with fog (line ribbons).
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
// The interface: rounded rectangles, drawn icons and text from the glyph atlas, in reference pixels.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace rt::render::shaders
