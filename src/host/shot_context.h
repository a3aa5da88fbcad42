// An offscreen GL ES 3 context with a framebuffer of a given size, for pictures without a window.
#pragma once

#include <memory>
#include <string>

namespace rt::host {

class OffscreenContext {
public:
    virtual ~OffscreenContext() = default;
    // The framebuffer to draw into, bound while the context is current.
    virtual unsigned framebuffer() const = 0;
};

// Null (with `why`) when no GL ES 3 context can be had.
std::unique_ptr<OffscreenContext> makeOffscreenContext(int width, int height, std::string& why);

} // namespace rt::host
