// A vertex buffer that remembers what it holds: a frame that draws what the last one drew uploads
// nothing, and one where a few things moved uploads only the span from the first changed byte to the
// last. The copy costs a comparison on the CPU, which is far cheaper than a transfer to the GPU on a
// phone or in a browser.
#pragma once

#include <cstddef>
#include <vector>

#include "render/gl.h"

namespace rt::render {

class KeptBuffer {
public:
    // Makes the GL buffer in the current context.
    void create();
    void destroy();
    // The context is gone with the buffer: the next upload starts afresh.
    void forget();
    GLuint id() const { return id_; }

    // Binds the buffer to GL_ARRAY_BUFFER and makes it hold `bytes` bytes from `data`.
    void upload(const void* data, size_t bytes);

private:
    GLuint id_ = 0;
    std::vector<unsigned char> held_;
    bool stored_ = false; // the GL buffer has storage of held_'s size
};

} // namespace rt::render
