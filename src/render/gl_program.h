// A linked shader program built from GLSL ES 3.00 sources.
#pragma once

#include <string>

#include "render/gl.h"

namespace rt::render {

// Compiles and links; 0 (with the compiler's log in `why`) when either step fails.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& why);

} // namespace rt::render
