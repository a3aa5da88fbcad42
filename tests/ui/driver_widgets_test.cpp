/*
 * Runs short driver scripts against the menu scene and checks what they print. Each test hands its
 * script to one helper, which builds a new engine, parses the script, runs it and returns the
 * outcome, the error and the printed lines. Since each script starts from a new engine, it must
 * itself advance frames and make its clicks before the dump that shows their effect.
 */
#include <gtest/gtest.h>

#include "host/driver.h"
#include "host/game_setup.h"
#include "platform/core/log.h"

namespace {

struct SimResult {
    // Starts as a fault, so the early returns in drive() read as failures without setting it.
    rt::host::RunResult result = rt::host::RunResult::ScriptFault;
    std::string error;
    std::vector<std::string> lines;
};

// Runs a driver script in this process against the menu scene of the test content.
SimResult drive(const std::string& script) {
    rt::setLogEcho(false);
    rt::host::GameOptions options;
    options.contentDir = RUNTOSS_TEST_DATA "/content";
    options.firstScene = "Menu";
    auto engine = rt::host::makeGameEngine(options);
    SimResult run;
    if (!engine) {
        run.error = "no engine";
        return run;
    }
    std::vector<rt::host::Command> commands;
    try {
        commands = rt::host::parseScript(script);
    } catch (const rt::host::Fault& bad) {
        run.error = bad.message();
        return run;
    }
    // The callback writes into run, which is declared earlier and so outlives the driver.
    rt::host::Driver driver(*engine, {}, [&](const std::string& line) { run.lines.push_back(line); });
    run.result = driver.run(commands, run.error);
    return run;
}

bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

} // namespace

TEST(DriverWidgets, ClickRunsBindingsOnlyOnAVisibleInteractableButton) {
    SimResult r =
        drive("frames 1\nclick Canvas/Locked\nclick Canvas/Away\ndump log\ndump object Canvas/Panel\n"
              "click Canvas/Hide\ndump object Canvas/Panel\n");
    ASSERT_EQ(r.result, rt::host::RunResult::Finished) << r.error;
    ASSERT_EQ(r.lines.size(), 3u);
    // The dump escapes quotes, so a backslash stands before the quote that ends the path. Refused
    // clicks are logged and the script still finishes.
    EXPECT_TRUE(has(r.lines[0], "Canvas/Locked\\\" is not interactable")) << r.lines[0];
    EXPECT_TRUE(has(r.lines[0], "Canvas/Away\\\" is hidden")) << r.lines[0];
    EXPECT_TRUE(has(r.lines[1], R"("active":true)")) << r.lines[1];
    EXPECT_TRUE(has(r.lines[2], R"("active":false)")) << r.lines[2];
}

TEST(DriverWidgets, ATapOnAButtonPressesIt) {
    // The frames between down and up let the engine see the press before the release.
    SimResult r = drive("frames 1\ndown 150 120\nframes 2\nup\nframes 2\ndump object Canvas/Panel\n");
    ASSERT_EQ(r.result, rt::host::RunResult::Finished) << r.error;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_TRUE(has(r.lines[0], R"("active":false)")) << r.lines[0];
}

TEST(DriverWidgets, DumpsButtonsAndAnimators) {
    SimResult r = drive("frames 1\ndump buttons\nclick Canvas/Hide\nframes 1\ndump animator Runner\n");
    ASSERT_EQ(r.result, rt::host::RunResult::Finished) << r.error;
    ASSERT_EQ(r.lines.size(), 2u);
    // The j delimiter is needed because the text contains a parenthesis followed by a quote, which
    // would end a plain raw string.
    EXPECT_TRUE(has(r.lines[0], R"j("buttons":[{"path":"Canvas/Hide","active":true,"interactable":true,)j"
                                R"j("bindings":["GameObject.SetActive(false)","Animator.Play(\"Run\")"]})j"))
        << r.lines[0];
    EXPECT_TRUE(has(r.lines[0], R"({"path":"Canvas/Away","active":false,"interactable":true,)"))
        << r.lines[0];
    EXPECT_TRUE(has(r.lines[1], R"("parameters":{"Velocity":0.5,"Swim":false},"state":"Run")")) << r.lines[1];
}

TEST(DriverWidgets, DumpOfAnAnimatorThatIsNotThereIsAScriptFault) {
    // The first path names no object, while the second names an object that exists but has no
    // animator to dump.
    for (const char* path : {"Nowhere", "Canvas/Panel"}) {
        SimResult r = drive(std::string("dump animator ") + path + "\n");
        EXPECT_EQ(r.result, rt::host::RunResult::ScriptFault) << path;
        EXPECT_TRUE(has(r.error, "script:1:")) << r.error;
    }
}
