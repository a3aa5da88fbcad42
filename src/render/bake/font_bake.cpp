// Build tool: bakes the glyphs the game uses into a distance-field atlas and writes it as C++ source.
//   font_bake FONT.ttf OUT.cpp [TEXT_FILE ...]
// The printable ASCII range is always baked; any other character found in the text files (the
// content's scenes) is baked too, so no font file ships with the game.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "render/atlas_pack.h"

namespace {

constexpr float kBakeHeight = 32; // pixels from the lowest descender to the highest ascender
constexpr int kPadding = 4;       // distance field reach around each glyph, pixels
// Distances are kept to an eighth of a baked pixel (32 levels a pixel from the font, rounded to 8):
// finer steps do not show on screen, and coarser ones pack the download much tighter.
constexpr int kStep = 4;
constexpr int kTop = 255 / kStep * kStep;
constexpr int kAtlasWidth = 512;
constexpr unsigned char kOnEdge = 128;

std::vector<unsigned char> slurp(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Codepoints of the UTF-8 text; malformed bytes are skipped.
void collect(const std::vector<unsigned char>& text, std::set<int>& out) {
    for (size_t i = 0; i < text.size();) {
        unsigned c = text[i];
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        int cp = extra == 0 ? static_cast<int>(c) : static_cast<int>(c & (0x3F >> extra));
        if (i + static_cast<size_t>(extra) >= text.size()) break;
        bool ok = c < 0x80 || c >= 0xC0;
        for (int k = 1; k <= extra && ok; ++k) {
            unsigned n = text[i + static_cast<size_t>(k)];
            ok = (n & 0xC0) == 0x80;
            cp = cp << 6 | static_cast<int>(n & 0x3F);
        }
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
        if (ok && cp > 0x7E) out.insert(cp);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: font_bake FONT.ttf OUT.cpp [TEXT_FILE ...]\n");
        return 2;
    }
    std::vector<unsigned char> ttf = slurp(argv[1]);
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::fprintf(stderr, "font_bake: cannot read the font %s\n", argv[1]);
        return 1;
    }
    std::set<int> codepoints;
    for (int c = 32; c <= 126; ++c) codepoints.insert(c);
    for (int i = 3; i < argc; ++i) collect(slurp(argv[i]), codepoints);

    const float scale = stbtt_ScaleForPixelHeight(&font, kBakeHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);

    struct Glyph {
        int codepoint, x, y, w, h, xoff, yoff;
        float advance;
        std::vector<unsigned char> pixels;
    };
    std::vector<Glyph> glyphs;
    int penX = 0, penY = 0, rowHeight = 0;
    for (int cp : codepoints) {
        if (!stbtt_FindGlyphIndex(&font, cp)) continue;
        Glyph g{cp, 0, 0, 0, 0, 0, 0, 0, {}};
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, cp, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&font, scale, cp, kPadding, kOnEdge, static_cast<float>(kOnEdge) / kPadding,
                                  &g.w, &g.h, &g.xoff, &g.yoff);
        if (sdf) {
            g.pixels.assign(sdf, sdf + g.w * g.h);
            for (unsigned char& v : g.pixels)
                v = static_cast<unsigned char>(std::min(kTop, (v + kStep / 2) / kStep * kStep));
            stbtt_FreeSDF(sdf, nullptr);
        }
        if (penX + g.w > kAtlasWidth) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.w + 1;
        rowHeight = std::max(rowHeight, g.h);
        glyphs.push_back(std::move(g));
    }
    int height = 1;
    while (height < penY + rowHeight) height *= 2;
    std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasWidth * height), 0);
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.h; ++y)
            std::copy_n(&g.pixels[static_cast<size_t>(y * g.w)], g.w,
                        &atlas[static_cast<size_t>((g.y + y) * kAtlasWidth + g.x)]);

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "font_bake: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out,
                 "// Baked from %s by font_bake; do not edit.\n#include \"render/atlas_pack.h\"\n#include "
                 "\"render/glyph_atlas.h\"\n\n",
                 argv[1]);
    const auto packed = rt::render::packAtlas(atlas, kAtlasWidth, height, kStep);
    if (!packed) {
        std::fprintf(stderr, "font_bake: the atlas's distances are not in steps of %d\n", kStep);
        return 1;
    }
    std::fprintf(out, "namespace rt::render {\nnamespace {\nconst unsigned char kPacked[] = {");
    for (size_t i = 0; i < packed->size(); ++i) std::fprintf(out, "%s%u,", i % 40 ? "" : "\n", (*packed)[i]);
    std::fprintf(out, "\n};\nconst Glyph kGlyphs[] = {\n");
    for (const Glyph& g : glyphs)
        std::fprintf(out, "    {%d, %d, %d, %d, %d, %d, %d, %.4ff},\n", g.codepoint, g.x, g.y, g.w, g.h,
                     g.xoff, g.yoff, static_cast<double>(g.advance));
    std::fprintf(out, "};\n} // namespace\n\n");
    std::fprintf(
        out,
        "const GlyphAtlas& glyphAtlas() {\n"
        "    static const std::vector<unsigned char> pixels = unpackAtlas(kPacked, sizeof kPacked, %d, "
        "%d, %d);\n"
        "    static const GlyphAtlas atlas{%d, %d, pixels.data(), kGlyphs, sizeof kGlyphs / sizeof "
        "kGlyphs[0], %.4ff, "
        "%.4ff, %.4ff};\n"
        "    return atlas;\n}\n\n} // namespace rt::render\n",
        kAtlasWidth, height, kStep, kAtlasWidth, height, static_cast<double>(kBakeHeight),
        static_cast<double>(ascent * scale), static_cast<double>(-descent * scale));
    return std::fclose(out) == 0 ? 0 : 1;
}
