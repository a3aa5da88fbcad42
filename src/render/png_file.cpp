/*
 * Reads the bound framebuffer into memory and encodes such a buffer as a PNG file; both sides use
 * four bytes a pixel, unpadded rows and the top row first.
 */
#include "render/png_file.h"

#include <cerrno>
#include <cstring>

#include "render/gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FILE_OPS
#include <stb_image_write.h>

#include <cstdio>

namespace rt::render {

std::vector<uint8_t> readPixels(int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // GL hands over the bottom row first: with height 3, row 0 is copied from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return topDown;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& why) {
    // Sizes of zero or less are turned away before the casts, where a negative one would wrap.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        why = "no picture to write";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct Sink {
        std::FILE* file;
        bool ok = true;
    } sink{f};
    auto put = [](void* context, void* data, int size) {
        auto* s = static_cast<Sink*>(context);
        // The encoder's callback returns nothing, so a short write is remembered in the sink.
        if (std::fwrite(data, 1, static_cast<size_t>(size), s->file) != static_cast<size_t>(size))
            s->ok = false;
    };
    int encoded = stbi_write_png_to_func(put, &sink, width, height, 4, rgba.data(), width * 4);
    // Closing flushes buffered bytes, so a full disk may show only here; the partial file is then
    // removed.
    bool closed = std::fclose(f) == 0;
    if (!encoded || !sink.ok || !closed) {
        why = "cannot write " + path;
        std::remove(path.c_str());
        return false;
    }
    return true;
}

} // namespace rt::render
