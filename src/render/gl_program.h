// A linked shader program built from GLSL ES 3.00 sources.
#pragma once

#include <string>

#include "render/gl.h"

namespace rt::render {

// Compiles and links; 0 (with the compiler's log in `why`) when either step fails.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& why);

// The state solid meshes are drawn in: depth tested and written, back faces culled, no blending.
void useSolidState();

} // namespace rt::render
