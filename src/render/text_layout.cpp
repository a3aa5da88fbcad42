/*
 * Splits UTF-8 text at '\n', decodes it one codepoint at a time and turns each glyph found in the
 * atlas into a quad in the batch. Measuring and drawing share nextCodepoint and glyphFor, so an
 * aligned line starts where its drawn width requires, '?' substitutes included. Atlas metrics are
 * multiplied by fontSize / bakeHeight, and since y grows upward, later lines have smaller
 * baselines.
 */
#include "render/text_layout.h"

#include <algorithm>

#include "render/glyph_atlas.h"

namespace rt::render {
namespace {

constexpr float kLineSpacing = 1.15f;

// The next codepoint of UTF-8 `text` from `i`; malformed bytes read as '?'.
int nextCodepoint(std::string_view text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // `i` is already past the lead byte here. A sequence cut off by the end of the text uses up
    // that byte alone, so its leftover continuation bytes each read as '?' too.
    if (extra < 0 || i + static_cast<size_t>(extra) > text.size()) return '?';
    // Keeps the lead byte's payload: 0xC3 with one extra byte gives 0xC3 & 0x1F = 3, and a
    // following 0xA9 makes 3 << 6 | 0x29 = 233.
    int cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char n = static_cast<unsigned char>(text[i]);
        // `i` stays on the offending byte, so it is decoded afresh as the start of the next
        // character.
        if ((n & 0xC0) != 0x80) return '?';
        cp = cp << 6 | (n & 0x3F);
        ++i;
    }
    return cp;
}

const Glyph* glyphFor(const GlyphAtlas& atlas, int cp) {
    const Glyph* g = atlas.find(cp);
    // Null when the atlas lacks '?' as well; callers skip such a character without advancing.
    return g ? g : atlas.find('?');
}

float lineWidth(std::string_view line, float scale) {
    const GlyphAtlas& atlas = glyphAtlas();
    float w = 0;
    for (size_t i = 0; i < line.size();)
        if (const Glyph* g = glyphFor(atlas, nextCodepoint(line, i))) w += g->advance * scale;
    return w;
}

} // namespace

float textWidth(std::string_view text, float fontSize) {
    float scale = fontSize / glyphAtlas().bakeHeight, widest = 0;
    size_t start = 0;
    // `<=` admits the empty line after a final '\n'; the last line sets `start` to size + 1, which
    // ends the loop.
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, lineWidth(text.substr(start, end - start), scale));
        start = end + 1;
    }
    return widest;
}

void addText(UiBatch& batch, std::string_view text, const Rect& box, float fontSize, TextAlignment alignment,
             Color color) {
    if (text.empty() || fontSize <= 0) return;
    const GlyphAtlas& atlas = glyphAtlas();
    const float scale = fontSize / atlas.bakeHeight;
    const float lineHeight = fontSize * kLineSpacing;
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // The block of lines is centred; each baseline sits below its line's top by the ascent.
    float top = box.y + box.height * 0.5f + lineHeight * static_cast<float>(lines) * 0.5f;
    float textHeight = (atlas.ascent + atlas.descent) * scale;
    // Half the spare line spacing goes above the glyphs, then the ascent leads down to the
    // baseline.
    float baselineDrop = (lineHeight - textHeight) * 0.5f + atlas.ascent * scale;
    size_t start = 0;
    for (int line = 0; line < lines; ++line) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view row = text.substr(start, end - start);
        float w = lineWidth(row, scale);
        float x = alignment == TextAlignment::Left    ? box.x
                  : alignment == TextAlignment::Right ? box.x + box.width - w
                                                      : box.x + (box.width - w) * 0.5f;
        float baseline = top - static_cast<float>(line) * lineHeight - baselineDrop;
        for (size_t i = 0; i < row.size();) {
            const Glyph* g = glyphFor(atlas, nextCodepoint(row, i));
            if (!g) continue;
            // A glyph without a picture, such as a space, adds no quad but still moves `x` below.
            if (g->width > 0 && g->height > 0) {
                // offsetY counts downward from the baseline to the glyph's top: with offsetY -20
                // and height 20 the quad's bottom lies on the baseline.
                Rect r{x + static_cast<float>(g->offsetX) * scale,
                       baseline - static_cast<float>(g->offsetY + g->height) * scale,
                       static_cast<float>(g->width) * scale, static_cast<float>(g->height) * scale};
                float aw = static_cast<float>(atlas.width), ah = static_cast<float>(atlas.height);
                batch.addGlyph(r, color, static_cast<float>(g->x) / aw, static_cast<float>(g->y) / ah,
                               static_cast<float>(g->x + g->width) / aw,
                               static_cast<float>(g->y + g->height) / ah);
            }
            x += g->advance * scale;
        }
        start = end + 1;
    }
}

} // namespace rt::render
