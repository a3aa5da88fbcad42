// Scene and template files that are damaged, cut short, binary or huge: a clear report, nothing built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

// Reads in binary so that byte counts match the file on every platform. A file that cannot be
// opened gives an empty string, not an error.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The standard fixes the output of mt19937 for a given seed, so a failing case has the same bytes
// on every run.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

struct BadScene {
    std::string name;
    std::string text;
};

// Each case is damaged in one way, from broken text to well-formed JSON whose values cannot be
// used, so the loader's later checks are reached as well as its parser.
std::vector<BadScene> badScenes() {
    const std::string level = slurp(rt::content::defaultContentDir() + "/scenes/level.json");
    std::vector<BadScene> cases;
    for (const double part : {0.0001, 0.1, 0.5, 0.9, 0.9999})
        cases.push_back(
            {"the level scene cut at " + std::to_string(part),
             level.substr(0, static_cast<std::size_t>(static_cast<double>(level.size()) * part))});
    std::string flipped = level;
    // XOR with a value other than zero changes every byte it touches, so each step of 4099 bytes
    // leaves real damage.
    for (std::size_t i = 97; i < flipped.size(); i += 4099) flipped[i] = static_cast<char>(flipped[i] ^ 0x55);
    cases.push_back({"the level scene with flipped bytes", flipped});
    cases.push_back({"binary", randomBytes(5000, 3)});
    cases.push_back({"NUL bytes", std::string(64, '\0')});
    // The brackets balance, so only the depth is wrong. A parser that called itself for each level
    // without a limit could run out of stack.
    cases.push_back({"arrays nested a million deep", std::string(1000000, '[') + std::string(1000000, ']')});
    std::string deepChildren = R"({"objects": [)";
    for (int i = 0; i < 500; ++i) deepChildren += R"({"name": "A", "children": [)";
    for (int i = 0; i < 500; ++i) deepChildren += "]}";
    cases.push_back({"objects nested 500 deep", deepChildren + "]}"});
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. An ordinary literal is needed, as a
    // raw string would keep the escapes as text.
    cases.push_back({"a name that is not UTF-8", "{\"objects\": [{\"name\": \"\xff\xfe\"}]}"});
    cases.push_back({"a number too large for a whole number",
                     R"({"objects": [{"name": "A", "components": [{"class": "Shooting", "fields": )"
                     R"({"obstacleCount": 1e300}}]}]})"});
    // 1e39 fits a double but lies beyond the largest float, about 3.4e38, so it has to be caught
    // when it is narrowed.
    cases.push_back(
        {"a position beyond a float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})"});
    cases.push_back({"a field beyond a float",
                     R"({"objects": [{"name": "A", "components": [{"class": "CharacterControl", "fields": )"
                     R"({"speedrun": -1e39}}]}]})"});
    cases.push_back({"a template that is a folder", R"({"templates": {"x": "levels"}, "objects": []})"});
    cases.push_back(
        {"a template that is binary", R"({"templates": {"x": "scenes/../../README.md"}, "objects": []})"});
    return cases;
}

TEST(BadScene, IsReportedWithTheFileNameAndBuildsNothing) {
    rt::setLogEcho(false);
    for (const BadScene& bad : badScenes()) {
        rt::Engine engine;
        const rt::content::LoadReport report = rt::content::loadSceneText(
            engine.world(), rt::content::defaultContentDir(), "bad.json", bad.text);
        EXPECT_FALSE(report.ok()) << bad.name;
        if (report.ok()) continue;
        // rfind with position 0 can match only at the start, so the error must begin with the file
        // name and not merely contain it.
        EXPECT_EQ(report.errors[0].rfind("bad.json: ", 0), 0u) << bad.name << ": " << report.errors[0];
        // Destroyed objects leave the world at the flush, so the roots are counted after it.
        engine.world().flushDestroyed();
        EXPECT_TRUE(engine.world().roots().empty()) << bad.name;
    }
    rt::takeKeptLog();
}

TEST(BadScene, AHugeFileIsNotRead) {
    rt::setLogEcho(false);
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("runtoss-huge-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The content is well formed, padded with 64 MiB of spaces, so size is the only reason to
    // refuse it. The temporary stream closes at the end of the statement, before the file is
    // loaded.
    std::ofstream(dir / "scenes/huge.json", std::ios::binary)
        << R"({"scene": "Huge", "objects": [)" << std::string(64u << 20, ' ') << "]}";
    rt::Engine engine;
    const rt::content::LoadReport report =
        rt::content::loadScene(engine.world(), dir.string(), "scenes/huge.json");
    ASSERT_FALSE(report.ok());
    EXPECT_NE(report.errors[0].find("too large"), std::string::npos) << report.errors[0];
    // Listing the scenes skips it with a logged line.
    rt::takeKeptLog();
    EXPECT_TRUE(rt::content::registerScenes(engine, dir.string()).empty());
    const std::vector<rt::LogLine> log = rt::takeKeptLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find("huge.json"), std::string::npos) << log[0].text;
    std::filesystem::remove_all(dir);
}

} // namespace
