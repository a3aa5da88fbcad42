#include "render/glyph_atlas.h"

#include <algorithm>

namespace rt::render {

const Glyph* GlyphAtlas::find(int codepoint) const {
    const Glyph* end = glyphs + glyphCount;
    const Glyph* g =
        std::lower_bound(glyphs, end, codepoint, [](const Glyph& a, int cp) { return a.codepoint < cp; });
    return g != end && g->codepoint == codepoint ? g : nullptr;
}

std::vector<unsigned char> undoRowDeltas(const unsigned char* deltas, int width, int height) {
    std::vector<unsigned char> pixels(deltas,
                                      deltas + static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = static_cast<size_t>(width); i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(pixels[i] + pixels[i - static_cast<size_t>(width)]);
    return pixels;
}

} // namespace rt::render
