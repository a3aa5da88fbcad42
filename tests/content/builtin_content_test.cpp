// The shipped scenes and level templates: every file builds without a problem, and every level has
// what a round needs (a finish for each lane, targets, the opponent's targets, a start near the runners).
#include <gtest/gtest.h>

#include <filesystem>

#include "content/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace {

// Holds a level template so the test can build it as the level scene does.
class TemplateHolder : public rt::Component {
public:
    rt::TemplateRef level;
};

std::string builtIn() { return rt::content::defaultContentDir(); }

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

} // namespace

RT_CLASS(TemplateHolder) { cls.field("level", &TemplateHolder::level); }

TEST(BuiltinContent, EverySceneBuilds) {
    rt::Engine engine;
    auto names = rt::content::registerScenes(engine, builtIn());
    for (const char* wanted : {"Loading", "gLevelScene", "UIFullScene"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    for (const auto& entry : std::filesystem::directory_iterator(builtIn() + "/scenes")) {
        rt::Engine fresh;
        auto report =
            rt::content::loadScene(fresh.world(), builtIn(), "scenes/" + entry.path().filename().string());
        EXPECT_TRUE(report.ok()) << entry.path() << "\n" << joined(report.errors);
    }
}

TEST(BuiltinContent, EveryLevelHasARound) {
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(builtIn() + "/levels")) {
        ++levels;
        rt::Engine engine;
        std::string file = "levels/" + entry.path().filename().string();
        std::string scene = R"({"templates": {"t": ")" + file + R"("}, "objects": [
            {"name": "Holder", "components": [{"class": "TemplateHolder", "fields": {"level": "#t"}}]}]})";
        auto report = rt::content::loadSceneText(engine.world(), builtIn(), "probe.json", scene);
        ASSERT_TRUE(report.ok()) << file << "\n" << joined(report.errors);
        auto& w = engine.world();
        w.instantiate(w.findPath("Holder")->getComponent<TemplateHolder>()->level);
        auto count = [&](const char* tag) { return w.findAllWithTag(tag).size(); };
        EXPECT_EQ(count("Level"), 1u) << file;
        EXPECT_EQ(count("Finish"), 3u) << file;
        EXPECT_GE(count("BotObstacle"), 4u) << file;
        EXPECT_GE(count("Obstacle") + count("MobileObstacle") + count("HangingObstacle"), 1u) << file;
        EXPECT_GE(count("Engel"), 1u) << file;
        EXPECT_EQ(count("SwimIn"), count("SwimOut")) << file;
    }
    EXPECT_GE(levels, 20);
}
