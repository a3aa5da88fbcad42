/*
 * Checks that analytics start at the first frame after init() and that events go to a file as one
 * JSON object a line, or stay readable in memory when the file cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdk/analytics.h"

using namespace rt::analytics;

TEST(AnalyticsTest, InitialisesAtTheNextFrameAndWritesEventLines) {
    std::string path = ::testing::TempDir() + "/runtoss_analytics_test.jsonl";
    // A file left by an earlier run must not affect the line count.
    std::remove(path.c_str());
    {
        rt::Engine engine;
        installAnalytics(engine, path);
        int completed = 0;
        std::vector<bool> shown;
        init([&] { ++completed; }, [&](bool s) { shown.push_back(s); });
        // init() only asks; the frame below completes it and calls back.
        EXPECT_FALSE(isInitialized());
        engine.frame(1.0 / 60);
        EXPECT_TRUE(isInitialized());
        EXPECT_EQ(completed, 1);
        activateApp();

        AnalyticsService& service = *AnalyticsSystem::find();
        service.openOverlay();
        // Opening an open overlay does nothing: no callback and no line. The callback's bool is
        // false on opening and true on closing, the reverse of "shown" in the file.
        service.openOverlay();
        service.closeOverlay();
        EXPECT_EQ(shown, (std::vector<bool>{false, true}));
        EXPECT_EQ(service.activations(), 1);
    }
    // Read after the inner scope has destroyed the engine, so the writer is finished with it.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"event":"init","frame":0})");
    EXPECT_EQ(lines[2], R"({"event":"activate_app","frame":1})");
    EXPECT_EQ(lines[3], R"({"event":"overlay","frame":1,"shown":true})");
    std::remove(path.c_str());
}

TEST(AnalyticsTest, AnUnwritableFileKeepsEventsInMemory) {
    rt::Engine engine;
    installAnalytics(engine, "/nonexistent-dir/for/analytics.jsonl");
    activateApp();
    activateApp();
    EXPECT_EQ(AnalyticsSystem::find()->events().size(), 2u);
}
