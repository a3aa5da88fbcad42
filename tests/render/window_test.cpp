// The desktop window under a virtual X display: it opens, runs the game for 120 frames and its last
// frame is a real picture. Needs xvfb-run (scripts/setup installs it); without it the test fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <stb/stb_image.h>

namespace {

// The directory carries the process id and also holds the preferences, so parallel runs do not
// share files and saved progress elsewhere neither affects the run nor is changed by it.
TEST(Window, OpensRunsAndShowsAPicture) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0) << "xvfb-run is missing: run scripts/setup";
    auto dir = std::filesystem::temp_directory_path() / ("runtoss-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto png = dir / "last.png";
    // With -a, xvfb-run picks a free display number. Both output streams go to the log, which is
    // read before the first check so that failures can print it.
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x1024x24' " + std::string(RUNTOSS_BINARY) +
                      " --frames 120 --screenshot " + png.string() + " --prefs " +
                      (dir / "prefs.txt").string() + " >" + (dir / "log.txt").string() + " 2>&1";
    int raw = std::system(cmd.c_str());
    std::ifstream logFile(dir / "log.txt");
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // std::system returns a wait status, and the exit code in it means something only if the
    // process ended by itself.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << log;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the PNG holds, hence the step of 4 bytes
    // per pixel below.
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << log;
    EXPECT_GT(h, w) << "the window is portrait";
    std::set<uint32_t> colours;
    size_t black = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + static_cast<size_t>(i) * 4;
        colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
        black += p[0] < 8 && p[1] < 8 && p[2] < 8;
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 16u) << "the last frame is blank";
    EXPECT_LT(black, static_cast<size_t>(w) * h / 2) << "the last frame is mostly black";
    std::filesystem::remove_all(dir);
}

} // namespace
