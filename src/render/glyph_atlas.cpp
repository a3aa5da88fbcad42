/*
 * Looks a codepoint up by binary search, so the glyph table must stay in ascending codepoint
 * order.
 */
#include "render/glyph_atlas.h"

#include <algorithm>

namespace rt::render {

const Glyph* GlyphAtlas::find(int codepoint) const {
    const Glyph* end = glyphs + glyphCount;
    const Glyph* g =
        std::lower_bound(glyphs, end, codepoint, [](const Glyph& a, int cp) { return a.codepoint < cp; });
    return g != end && g->codepoint == codepoint ? g : nullptr;
}

} // namespace rt::render
