// The glyph atlas as the renderer reads it: the baked pack unpacks into the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "render/atlas_pack.h"
#include "render/glyph_atlas.h"

namespace rt::render {
namespace {

// A distance field like the baker's: a disc of `radius` at (cx, cy), 128 on its outline, rising
// inside and falling outside by 32 a pixel, clamped and rounded to the step.
std::vector<unsigned char> disc(int width, int height, float cx, float cy, float radius, int step) {
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float d = radius - std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
            int v = std::clamp(static_cast<int>(std::lround(128 + 32 * d)), 0, 255);
            pixels.push_back(
                static_cast<unsigned char>(std::min(255 / step * step, (v + step / 2) / step * step)));
        }
    return pixels;
}

TEST(AtlasPack, UnpacksToThePixelsPacked) {
    std::vector<unsigned char> noise;
    unsigned seed = 7;
    for (int i = 0; i < 40 * 9; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<unsigned char>((seed >> 16) % 64 * 4));
    }
    struct Case {
        const char* what;
        int width, height, step;
        std::vector<unsigned char> pixels;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 4, {8}},
        {"all empty", 16, 4, 4, std::vector<unsigned char>(64, 0)},
        {"the top of the range", 3, 2, 1, {255, 0, 255, 255, 255, 0}},
        {"the top of a coarse step", 2, 2, 4, {252, 0, 0, 252}},
        {"a distance field", 48, 40, 4, disc(48, 40, 20.5f, 18, 9, 4)},
        {"a field in single steps", 30, 30, 1, disc(30, 30, 12, 14.5f, 6, 1)},
        {"noise, nothing to predict", 40, 9, 4, noise},
        {"one column", 1, 40, 4, disc(1, 40, 0, 20, 5, 4)},
    };
    for (const Case& c : cases) {
        auto packed = packAtlas(c.pixels, c.width, c.height, c.step);
        ASSERT_TRUE(packed) << c.what;
        EXPECT_EQ(unpackAtlas(packed->data(), packed->size(), c.width, c.height, c.step), c.pixels) << c.what;
    }
}

TEST(AtlasPack, RefusesPixelsOffTheStepOrTheShape) {
    EXPECT_FALSE(packAtlas({4, 8, 9, 0}, 2, 2, 4));
    EXPECT_FALSE(packAtlas({4, 8, 8}, 2, 2, 4));
    EXPECT_FALSE(packAtlas({4}, 1, 1, 0));
    EXPECT_TRUE(unpackAtlas(nullptr, 0, 0, 3, 4).empty());
}

// A pack cut short gives the pixels it still holds and zeros after them; damaged bytes give some
// picture of the right size, in steps, without reading outside the pack.
TEST(AtlasPack, ShortOrDamagedPacksStaySafe) {
    const std::vector<unsigned char> pixels = disc(40, 32, 19, 15, 8, 4);
    const std::vector<unsigned char> packed = *packAtlas(pixels, 40, 32, 4);
    for (size_t keep : {size_t{0}, size_t{3}, packed.size() / 2, packed.size() - 1}) {
        std::vector<unsigned char> cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(keep));
        std::vector<unsigned char> got = unpackAtlas(cut.data(), cut.size(), 40, 32, 4);
        ASSERT_EQ(got.size(), pixels.size());
        size_t same = 0;
        while (same < got.size() && got[same] == pixels[same]) ++same;
        if (keep <= packed.size() / 2) {
            EXPECT_NE(got, pixels) << keep << " bytes";
        }
        EXPECT_TRUE(std::all_of(got.begin() + static_cast<std::ptrdiff_t>(same), got.end(),
                                [](unsigned char v) { return v == 0; }))
            << keep << " bytes";
    }
    for (size_t at : {size_t{0}, size_t{5}, packed.size() / 3}) {
        std::vector<unsigned char> damaged = packed;
        damaged[at] ^= 0x5A;
        std::vector<unsigned char> got = unpackAtlas(damaged.data(), damaged.size(), 40, 32, 4);
        ASSERT_EQ(got.size(), pixels.size());
        EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](unsigned char v) { return v % 4 == 0; }));
    }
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
