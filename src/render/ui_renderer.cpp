/*
 * Uploads the whole batch once, then draws it in runs of neighbouring quads that share a program.
 * Runs are never sorted or merged across others, because with depth testing off the batch order
 * alone decides what covers what. create() must succeed before draw() shows anything, and
 * destroy() needs the context that owns the objects, while forget() only drops their names.
 */
#include "render/ui_renderer.h"

#include <cstddef>

#include "render/gl_program.h"
#include "render/glyph_atlas.h"

namespace rt::render {

namespace {

// The program a quad's shape is drawn by, as the fragment source numbers its parts.
size_t partOf(const UiVertex& v) {
    switch (static_cast<UiShape>(static_cast<int>(v.shape))) {
    case UiShape::Box:
    case UiShape::Circle:
        return 0;
    case UiShape::Glyph:
        return 1;
    case UiShape::Picture:
        return 2;
    // The drawn icons: coin, heart, key, chest and ball. A shape not listed above also lands here.
    default:
        return 3;
    }
}

} // namespace

bool UiRenderer::create(std::string& why) {
    // Names still held are overwritten, not deleted, so destroy() or forget() has to come before a
    // second create().
    parts_ = {};
    for (int k = 0; k < shaders::kUiParts; ++k) {
        Part& part = parts_[static_cast<size_t>(k)];
        part.program =
            buildProgram(shaders::kUiVertex, shaders::kUiFragment, why, shaders::kUiPartDefines[k]);
        if (!part.program) {
            destroy();
            return false;
        }
        part.projectionAt = glGetUniformLocation(part.program, "uProjection");
        part.pixelAt = glGetUniformLocation(part.program, "uPixel");
        // glUniform1i acts on the program in use. Units 0 and 1 match the textures draw() binds.
        glUseProgram(part.program);
        glUniform1i(glGetUniformLocation(part.program, "uGlyphs"), 0);
        glUniform1i(glGetUniformLocation(part.program, "uPictures"), 1);
    }
    glUseProgram(0);
    const GlyphAtlas& atlas = glyphAtlas();
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows are one byte per pixel and tightly packed; the default alignment of 4 would misread
    // them at widths not divisible by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    vertices_.create();
    // glVertexAttribPointer records the buffer bound at the time of the call, so this binding must
    // precede the attributes.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    auto attribute = [](GLuint loc, int size, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, x));
    attribute(1, 2, offsetof(UiVertex, localX));
    attribute(2, 4, offsetof(UiVertex, color));
    // Four consecutive floats: shape, halfWidth, halfHeight and radius. Reordering those members
    // of UiVertex breaks this attribute.
    attribute(3, 4, offsetof(UiVertex, shape));
    attribute(4, 2, offsetof(UiVertex, u));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::destroy() {
    for (const Part& part : parts_)
        if (part.program) glDeleteProgram(part.program);
    // OpenGL ignores the name 0, so this also works after a create() that stopped at a program.
    glDeleteVertexArrays(1, &vao_);
    vertices_.destroy();
    glDeleteTextures(1, &atlas_);
    forget();
}

void UiRenderer::forget() {
    parts_ = {};
    vao_ = atlas_ = 0;
    vertices_.forget();
}

void UiRenderer::use(Part& part, const Mat4& projection, float pixel) {
    glUseProgram(part.program);
    // Uniforms stay with their program, so in a box, text, box sequence the third run only
    // switches programs.
    if (part.setFor == draws_) return;
    glUniformMatrix4fv(part.projectionAt, 1, GL_FALSE, projection.m);
    glUniform1f(part.pixelAt, pixel);
    part.setFor = draws_;
}

void UiRenderer::draw(const UiBatch& batch, const Rect& canvas, float pixelsPerUnit, GLuint pictures) {
    if (batch.vertices.empty() || !parts_[0].program) return;
    // Makes every part's setFor stale, so each program receives this call's projection and pixel
    // size on first use.
    ++draws_;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Mat4 projection =
        Mat4::orthographic(canvas.x, canvas.x + canvas.width, canvas.y, canvas.y + canvas.height);
    // Canvas units per surface pixel: 2 pixels per unit gives 0.5.
    const float pixel = pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 1;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pictures);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    vertices_.upload(batch.vertices.data(), batch.vertices.size() * sizeof(UiVertex));
    const std::vector<UiVertex>& v = batch.vertices;
    size_t start = 0;
    while (start < v.size()) {
        // The first vertex speaks for its quad, since addQuad gives all six the same shape. Box,
        // circle, glyph, box becomes three draws, of 12, 6 and 6 vertices.
        const size_t part = partOf(v[start]);
        size_t end = start + 6;
        while (end < v.size() && partOf(v[end]) == part) end += 6;
        use(parts_[part], projection, pixel);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start), static_cast<GLsizei>(end - start));
        start = end;
    }
}

} // namespace rt::render
