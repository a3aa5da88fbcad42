/*
 * Turns a vertex and a fragment source into a linked program: compile makes each shader,
 * buildProgram links them, and infoLog fetches the driver's text when a step fails. A failed step
 * deletes the objects made so far, fills `why` and returns 0, so the caller owns nothing but a
 * finished program. useSolidState stands apart and only sets GL state.
 */
#include "render/gl_program.h"

#include <cstring>
#include <vector>

namespace rt::render {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminator in the length and reports 0 for no log; the one zeroed byte then
    // makes an empty string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// `defines` go in after the source's first line, its #version.
GLuint compile(GLenum kind, const char* source, const char* defines, std::string& why) {
    GLuint s = glCreateShader(kind);
    const char* lineEnd = std::strchr(source, '\n');
    const char* rest = lineEnd ? lineEnd + 1 : source + std::strlen(source);
    const char* parts[] = {source, defines, rest};
    // GLSL ES wants #version ahead of the defines, so the first part stops after that line, 16
    // characters for "#version 300 es" and its newline; -1 marks the others as null-terminated.
    const GLint lengths[] = {static_cast<GLint>(rest - source), -1, -1};
    glShaderSource(s, 3, parts, lengths);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        why = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + infoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& why,
                    const char* fragmentDefines) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, "", why);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, fragmentDefines, why);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only flagged here and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        why = "link: " + infoLog(p, true);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void useSolidState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // Triangles wind outward by the right-hand rule, which the left-handed view sees clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}

} // namespace rt::render
