#include "render/glyph_atlas.h"

#include <algorithm>

namespace rt::render {

const Glyph* GlyphAtlas::find(int codepoint) const {
    const Glyph* end = glyphs + glyphCount;
    const Glyph* g =
        std::lower_bound(glyphs, end, codepoint, [](const Glyph& a, int cp) { return a.codepoint < cp; });
    return g != end && g->codepoint == codepoint ? g : nullptr;
}

std::vector<unsigned char> unpackAtlas(const unsigned char* packed, size_t size, int width, int height) {
    const size_t row = static_cast<size_t>(width);
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height), 0);
    size_t at = 0;
    for (size_t i = 0; i < size && at < pixels.size(); ++i) {
        if (packed[i] != 0)
            pixels[at++] = packed[i];
        else if (i + 1 < size)
            at += packed[++i];
    }
    for (size_t i = row; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(pixels[i] + pixels[i - row]);
    return pixels;
}

} // namespace rt::render
