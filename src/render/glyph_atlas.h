// The text glyphs baked at build time (DejaVu Sans, as distance fields): the printable ASCII range and
// every other character the content's texts use.
#pragma once

#include <cstddef>

namespace rt::render {

struct Glyph {
    int codepoint;
    int x, y, width, height; // in the atlas, pixels
    int offsetX, offsetY;    // from the pen on the baseline to the bitmap's top-left, pixels (y down)
    float advance;           // pen step, pixels
};

struct GlyphAtlas {
    int width, height;
    const unsigned char* pixels; // one byte each: 128 on the outline, more inside
    const Glyph* glyphs;         // by codepoint, ascending
    size_t glyphCount;
    float bakeHeight; // the pixel height the glyphs were baked at
    float ascent, descent;

    // The glyph of `codepoint`, or null when it was not baked.
    const Glyph* find(int codepoint) const;
};

const GlyphAtlas& glyphAtlas();

} // namespace rt::render
