// The shipped scenes and level templates: every file builds without a problem, and every level has
// what a round needs (a finish for each lane, targets, the opponent's targets, a start near the runners).
#include <gtest/gtest.h>

#include <filesystem>

#include "content/scene_loader.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text_file.h"
#include "platform/core/text_sum.h"
#include "platform/core/world.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_sheet.h"
#include "rewards/CharacterSkin.h"
#include "rewards/NewShopManager.h"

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
        EXPECT_TRUE(report.warnings.empty()) << entry.path() << "\n" << joined(report.warnings);
    }
}

// The skin shop's tiles are drawn from the runner's material in each skin's tint, so they show what
// the runner wears only while the tints the runner takes and the tints the tiles are drawn in agree.
TEST(BuiltinContent, EachSkinsPictureIsTheRunnerInThatSkin) {
    std::vector<rt::Color> worn;
    std::string material;
    {
        rt::Engine level;
        auto report = rt::content::loadScene(level.world(), builtIn(), "scenes/level.json");
        ASSERT_TRUE(report.ok()) << joined(report.errors);
        const auto* skin = level.world().findPath("Player")->getComponent<CharacterSkin>();
        const auto* runner = level.world().findPath("Player/Model")->getComponent<rt::MeshRenderer>();
        ASSERT_TRUE(skin && runner);
        worn = skin->skinColors;
        material = runner->material;
    }
    rt::Engine home;
    auto report = rt::content::loadScene(home.world(), builtIn(), "scenes/home.json");
    ASSERT_TRUE(report.ok()) << joined(report.errors);
    const auto* sheet = home.world().findObjectOfType<rt::SpriteSheet>();
    const auto* shop = home.world().findObjectOfType<NewShopManager>();
    ASSERT_TRUE(sheet && shop);
    ASSERT_EQ(worn.size(), shop->customImages.size());
    for (size_t i = 0; i < worn.size(); ++i) {
        const rt::SpriteEntry* picture = sheet->find(shop->customImages[i]->sprite.name);
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_EQ(picture->draw, rt::SpriteDraw::Figure) << i;
        EXPECT_EQ(picture->material, material) << i;
        EXPECT_EQ(picture->tint, worn[i]) << i;
    }
}

// The list of the files as generated vouches for each shipped scene and level as it is now: a file
// missing from it, or changed since it was written, would be checked in full at every start.
TEST(BuiltinContent, TheListOfSumsHoldsEverySceneAndLevelAsItIs) {
    std::string text;
    ASSERT_TRUE(rt::readTextFile(builtIn() + "/sums.json", 1 << 20, text));
    rt::Json sums;
    ASSERT_TRUE(rt::Json::parse(text, sums));
    std::size_t files = 0;
    for (const char* folder : {"scenes", "levels"}) {
        for (const auto& entry : std::filesystem::directory_iterator(builtIn() + "/" + folder)) {
            const std::string path = std::string(folder) + "/" + entry.path().filename().string();
            ++files;
            const rt::Json* listed = sums.find(path);
            ASSERT_NE(listed, nullptr) << path;
            ASSERT_TRUE(rt::readTextFile(entry.path().string(), 1 << 24, text)) << path;
            rt::Json doc;
            ASSERT_TRUE(rt::Json::parse(text, doc)) << path;
            const rt::Json* name =
                folder == std::string("scenes") ? doc.find("scene") : doc.find("root")->find("name");
            EXPECT_EQ(listed->find("bytes")->asLongLong(), static_cast<long long>(text.size())) << path;
            EXPECT_EQ(std::stoull(listed->find("sum")->asString(), nullptr, 16), rt::textSum(text)) << path;
            EXPECT_EQ(listed->find("name")->asString(), name->asString()) << path;
        }
    }
    EXPECT_EQ(sums.members().size(), files);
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
        // The level is built as it is first instantiated: anything wrong in it is logged then.
        rt::setLogEcho(false);
        rt::takeKeptLog();
        const rt::GameObject* level =
            w.instantiate(w.findPath("Holder")->getComponent<TemplateHolder>()->level);
        std::vector<std::string> logged;
        for (const rt::LogLine& line : rt::takeKeptLog())
            if (line.level >= rt::LogLevel::Warning) logged.push_back(line.text);
        rt::setLogEcho(true);
        ASSERT_NE(level, nullptr) << file << "\n" << joined(logged);
        EXPECT_TRUE(logged.empty()) << file << "\n" << joined(logged);
        auto count = [&](const char* tag) { return w.findAllWithTag(tag).size(); };
        EXPECT_EQ(count("Level"), 1u) << file;
        EXPECT_EQ(count("Finish"), 3u) << file;
        EXPECT_GE(count("BotObstacle"), 4u) << file;
        EXPECT_GE(count("Obstacle") + count("MobileObstacle") + count("HangingObstacle"), 1u) << file;
        EXPECT_GE(count("Engel"), 1u) << file;
        // Every stretch of water has a way in, a way out, and a way back in just behind the way out.
        EXPECT_EQ(count("SwimOut"), count("Water")) << file;
        EXPECT_EQ(count("SwimIn"), 2 * count("SwimOut")) << file;
    }
    EXPECT_GE(levels, 20);
}
