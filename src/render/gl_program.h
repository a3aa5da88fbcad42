// A linked shader program built from GLSL ES 3.00 sources.
#pragma once

#include <string>

#include "render/gl.h"

namespace rt::render {

// Compiles and links; 0 (with the compiler's log in `why`) when either step fails. `fragmentDefines`
// (lines of #define) pick one variant of a fragment source that holds several.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& why,
                    const char* fragmentDefines = "");

// The state solid meshes are drawn in: depth tested and written, back faces culled, no blending.
void useSolidState();

} // namespace rt::render
