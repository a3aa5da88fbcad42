// Draws the interface batch over the scene in its order: one draw call for each run of quads that one
// program draws (boxes and discs, text, sprite pictures, drawn icons).
#pragma once

#include <array>
#include <string>

#include "platform/core/screen.h"
#include "render/gl.h"
#include "render/kept_buffer.h"
#include "render/mat4.h"
#include "render/shaders.h"
#include "render/ui_batch.h"

namespace rt::render {

class UiRenderer {
public:
    // In the current context; false with `why` when the program does not build.
    bool create(std::string& why);
    void destroy();
    void forget();
    // `canvas`: the canvas the batch is laid out on, drawn over the whole surface; `pixelsPerUnit`:
    // surface pixels per canvas pixel, for crisp edges at any size; `pictures` the texture the batch's
    // sprite pictures are squares of (0 when there are none).
    void draw(const UiBatch& batch, const Rect& canvas, float pixelsPerUnit, GLuint pictures = 0);

private:
    struct Part {
        GLuint program = 0;
        GLint projectionAt = -1, pixelAt = -1;
        unsigned setFor = 0; // the draw whose uniforms it has
    };
    void use(Part& part, const Mat4& projection, float pixel);

    std::array<Part, shaders::kUiParts> parts_{};
    unsigned draws_ = 0;
    GLuint vao_ = 0, atlas_ = 0;
    KeptBuffer vertices_;
};

} // namespace rt::render
