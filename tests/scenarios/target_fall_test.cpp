// A struck target is seen to fly: it leaves the stand backward and comes down on the ground below it
// within about a second of game time, the hanging ones from above the stand as well.
#include <gtest/gtest.h>

#include <string>

#include "support/sim_run.h"
#include "throw_script.h"

namespace {

using support::runSim;

// The first template with a hanging target among its standing ones.
constexpr int kTemplate = 6;
// The stand's top and the ground below it, where struck targets come to rest.
constexpr float kStandTop = 100;
constexpr float kGroundTop = 45;

std::string levelStart() {
    return "pref int Level " + std::to_string(kTemplate) + "\npref int LevelText " +
           std::to_string(kTemplate + 1) + "\n" + scenario::kRunToFinish;
}

std::string firstOfTag(const char* tag) {
    support::SimRun r = runSim(levelStart() + "dump tag " + tag + "\n", "--scene gLevelScene");
    EXPECT_EQ(r.status, 0) << r.describe();
    auto tags = r.of("tag");
    if (tags.empty() || tags[0].at("objects").empty()) return "";
    return tags[0].at("objects")[0].at("path").get<std::string>();
}

TEST(TargetFall, StruckTargetsReachTheGroundWithinAboutASecond) {
    const std::string hanging = firstOfTag("HangingObstacle");
    const std::string standing = firstOfTag("Obstacle");
    ASSERT_FALSE(hanging.empty());
    ASSERT_FALSE(standing.empty());
    // What the ball's strike does to each: both are pushed back at 100 units a second (along -z, their
    // own push axes as they stand), and the hanging one is let go of.
    std::string script = levelStart() + "dump object " + hanging + "\ndump object " + standing + "\n" +
                         "set " + hanging + ":Rigidbody.useGravity true\n" + "set " + hanging +
                         ":Rigidbody.velocity [0,0,-100]\n" + "set " + standing +
                         ":Rigidbody.velocity [0,0,-100]\n" +
                         // One second and a tenth.
                         "frames 66\ndump object " + hanging + "\ndump object " + standing + "\n";
    support::SimRun r = runSim(script, "--scene gLevelScene");
    ASSERT_EQ(r.status, 0) << r.describe();
    auto objects = r.of("object");
    ASSERT_EQ(objects.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& before = objects[i].at("object").at("position");
        const auto& after = objects[i + 2].at("object").at("position");
        SCOPED_TRACE(objects[i].at("object").at("name").get<std::string>() + " from " + before.dump() +
                     " to " + after.dump());
        const float y0 = before[1], y1 = after[1], z0 = before[2], z1 = after[2];
        EXPECT_GT(y0, kStandTop);
        EXPECT_LT(y1, kStandTop - 20);
        EXPECT_GT(y1, kGroundTop);
        EXPECT_LT(z1, z0 - 30); // flew back off the stand, not dropped where it stood
    }
}

} // namespace
