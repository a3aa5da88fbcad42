// `runtoss shot`: a script's last frame drawn offscreen into a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

struct Shot {
    int status = -1;
    std::filesystem::path dir, png;
};

Shot shoot(const std::string& script, const std::string& options,
           const std::string& content = "--content " RUNTOSS_TEST_DATA "/content") {
    Shot s;
    s.dir = std::filesystem::temp_directory_path() / ("runtoss-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(s.dir);
    std::ofstream(s.dir / "script.txt") << script;
    s.png = s.dir / "out.png";
    std::string cmd = std::string(RUNTOSS_BINARY) + " shot " + content + " " + options + " " +
                      (s.dir / "script.txt").string() + " " + s.png.string() + " 2>" +
                      (s.dir / "err.txt").string();
    int raw = std::system(cmd.c_str());
    s.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return s;
}

TEST(Shot, DrawsTheSceneIntoAPicture) {
    Shot s = shoot("frames 2\n", "--scene Shapes --size 180x320");
    ASSERT_EQ(s.status, 0);
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(s.png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
    auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * w + x) * 4; };
    // Sky at the top, blue over green; grass at the bottom, green over red and blue.
    EXPECT_GT(at(90, 5)[2], at(90, 5)[1]);
    EXPECT_GT(at(90, 315)[1], at(90, 315)[0]);
    EXPECT_GT(at(90, 315)[1], at(90, 315)[2]);
    // The red ball on the left of the picture.
    bool red = false;
    for (int y = 100; y < 220 && !red; ++y)
        for (int x = 0; x < 60 && !red; ++x) red = at(x, y)[0] > 150 && at(x, y)[1] < 80 && at(x, y)[2] < 80;
    EXPECT_TRUE(red);
    stbi_image_free(pixels);
    std::filesystem::remove_all(s.dir);
}

TEST(Shot, BadRequestsFailWithoutAPicture) {
    struct Case {
        const char* script;
        const char* options;
        int status;
    };
    const Case cases[] = {
        {"frames 1\n", "--scene Shapes --size 0x10", 2},       // no such size
        {"frames 1\n", "--scene Nowhere", 2},                  // no such scene
        {"bogus 1\n", "--scene Shapes", 2},                    // a script line that does not parse
        {"until hidden Nothing max 2\n", "--scene Shapes", 2}, // a path that names nothing
    };
    for (const Case& c : cases) {
        Shot s = shoot(c.script, c.options);
        EXPECT_EQ(s.status, c.status) << c.options << " / " << c.script;
        EXPECT_FALSE(std::filesystem::exists(s.png)) << c.options;
        std::filesystem::remove_all(s.dir);
    }
}

// The skin shop in the shipped content: each tile is the runner drawn in its skin, so no two tiles
// are alike and none is a flat box.
TEST(Shot, EverySkinTileShowsItsOwnPicture) {
    Shot s = shoot("frames 1\nclick Canvas/Home/SkinsButton\nframes 2\n",
                   "--scene UIFullScene --size 540x960", "");
    ASSERT_EQ(s.status, 0);
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(s.png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    // The tiles' pictures: 200 reference pixels square, in two rows of three (half size here).
    constexpr int kSide = 90;
    std::vector<std::vector<int>> tiles;
    for (int i = 0; i < 6; ++i) {
        const int cx = (540 + -300 + 300 * (i % 3)) / 2, cy = h - (960 + 200 - 420 * (i / 3) + 60) / 2;
        std::vector<int> tile;
        for (int y = cy - kSide / 2; y < cy + kSide / 2; ++y)
            for (int x = cx - kSide / 2; x < cx + kSide / 2; ++x)
                for (int c = 0; c < 3; ++c) tile.push_back(pixels[(static_cast<size_t>(y) * w + x) * 4 + c]);
        tiles.push_back(std::move(tile));
    }
    stbi_image_free(pixels);
    auto meanDifference = [](const std::vector<int>& a, const std::vector<int>& b) {
        double sum = 0;
        for (size_t k = 0; k < a.size(); ++k) sum += std::abs(a[k] - b[k]);
        return sum / static_cast<double>(a.size());
    };
    for (size_t i = 0; i < tiles.size(); ++i) {
        int lo = 255, hi = 0;
        for (int v : tiles[i]) lo = std::min(lo, v), hi = std::max(hi, v);
        EXPECT_GT(hi - lo, 60) << "tile " << i << " is flat";
        for (size_t j = i + 1; j < tiles.size(); ++j)
            EXPECT_GT(meanDifference(tiles[i], tiles[j]), 2.0)
                << "tiles " << i << " and " << j << " look alike";
    }
    std::filesystem::remove_all(s.dir);
}

} // namespace
