// The glyph atlas as the renderer reads it: the baked pack unpacks into the pixels.
#include <gtest/gtest.h>

#include <vector>

#include "render/glyph_atlas.h"

namespace rt::render {
namespace {

TEST(GlyphAtlas, PackUnpacksIntoPixels) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<unsigned char> packed, pixels;
    };
    const Case cases[] = {
        {"one row stays as it is", 3, 1, {7, 128, 255}, {7, 128, 255}},
        {"each row adds the one above", 2, 3, {10, 20, 5, 0, 1, 1, 2}, {10, 20, 15, 20, 16, 22}},
        {"differences wrap around a byte", 2, 2, {200, 3, 100, 255}, {200, 3, 44, 2}},
        {"a zero and a length stand for a run of zeros",
         4,
         2,
         {9, 0, 3, 0, 2, 1, 1},
         {9, 0, 0, 0, 9, 0, 1, 1}},
        {"a run may cross rows", 2, 3, {5, 0, 4, 6}, {5, 0, 5, 0, 5, 6}},
        {"a short pack leaves the rest zero", 2, 2, {4, 0}, {4, 0, 4, 0}},
        {"a run past the end stops there", 2, 1, {1, 0, 200}, {1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unpackAtlas(c.packed.data(), c.packed.size(), c.width, c.height), c.pixels) << c.what;
}

// Outside every glyph's box the atlas is empty; a wrong undo would smear rows down into it.
TEST(GlyphAtlas, PixelsOutsideTheGlyphsAreEmpty) {
    const GlyphAtlas& atlas = glyphAtlas();
    std::vector<bool> covered(static_cast<size_t>(atlas.width * atlas.height), false);
    bool anyInk = false;
    for (size_t i = 0; i < atlas.glyphCount; ++i) {
        const Glyph& g = atlas.glyphs[i];
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x) {
                size_t at = static_cast<size_t>(y * atlas.width + x);
                covered[at] = true;
                anyInk = anyInk || atlas.pixels[at] > 128;
            }
    }
    EXPECT_TRUE(anyInk);
    int stray = 0;
    for (size_t i = 0; i < covered.size(); ++i)
        if (!covered[i] && atlas.pixels[i] != 0) ++stray;
    EXPECT_EQ(stray, 0);
}

} // namespace
} // namespace rt::render
