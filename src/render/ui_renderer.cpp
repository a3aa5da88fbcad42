#include "render/ui_renderer.h"

#include <cstddef>

#include "render/gl_program.h"
#include "render/glyph_atlas.h"
#include "render/mat4.h"
#include "render/shaders.h"

namespace rt::render {

bool UiRenderer::create(std::string& why) {
    program_ = buildProgram(shaders::kUiVertex, shaders::kUiFragment, why);
    if (!program_) return false;
    projectionAt_ = glGetUniformLocation(program_, "uProjection");
    pixelAt_ = glGetUniformLocation(program_, "uPixel");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uGlyphs"), 0);
    glUniform1i(glGetUniformLocation(program_, "uPictures"), 1);
    glUseProgram(0);
    const GlyphAtlas& atlas = glyphAtlas();
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    vertices_.create();
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    auto attribute = [](GLuint loc, int size, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, x));
    attribute(1, 2, offsetof(UiVertex, localX));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 4, offsetof(UiVertex, shape));
    attribute(4, 2, offsetof(UiVertex, u));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::destroy() {
    if (program_) glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    vertices_.destroy();
    glDeleteTextures(1, &atlas_);
    forget();
}

void UiRenderer::forget() {
    program_ = vao_ = atlas_ = 0;
    vertices_.forget();
}

void UiRenderer::draw(const UiBatch& batch, const Rect& canvas, float pixelsPerUnit, GLuint pictures) {
    if (batch.vertices.empty() || !program_) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    Mat4 projection =
        Mat4::orthographic(canvas.x, canvas.x + canvas.width, canvas.y, canvas.y + canvas.height);
    glUniformMatrix4fv(projectionAt_, 1, GL_FALSE, projection.m);
    glUniform1f(pixelAt_, pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pictures);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    vertices_.upload(batch.vertices.data(), batch.vertices.size() * sizeof(UiVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size()));
}

} // namespace rt::render
