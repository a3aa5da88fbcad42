// Draws the interface batch over the scene: one draw call for every quad, glyphs and shapes alike.
#pragma once

#include <string>

#include "platform/core/screen.h"
#include "render/gl.h"
#include "render/kept_buffer.h"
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
    GLuint program_ = 0, vao_ = 0, atlas_ = 0;
    GLint projectionAt_ = -1, pixelAt_ = -1;
    KeptBuffer vertices_;
};

} // namespace rt::render
