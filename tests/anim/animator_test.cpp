/*
 * Drives rt::Animator from both sides: as a store of typed parameters that code writes by name or
 * by hash, and as a state machine that a scene's JSON describes. Parameter tests use an animator
 * built in code with no states; state tests load a scene from text and wake it. A parameter write
 * shows in the current state only after an engine frame, so those tests write, step a sixtieth of
 * a second and then read the state and pose. Some tests also count lines in the kept log, which
 * outlives a single test and so is emptied before each one.
 */
#include <gtest/gtest.h>

#include "content/scene_loader.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace {

using Type = rt::AnimatorParameterType;

// Each test gets a new fixture from gtest, and with it a new engine and world, so objects called
// "Runner" in different tests never meet.
class Animators : public ::testing::Test {
protected:
    // Taking the kept log here throws away lines left by earlier tests. Without it the tests that
    // expect no line, or exactly one, would depend on the order they run in.
    Animators() {
        rt::setLogEcho(false);
        rt::takeKeptLog();
    }
    // Gives one parameter of each of the four types and no states or transitions. The reference
    // points at a component held by the engine's world, so it must not outlive the fixture.
    rt::Animator& runner() {
        auto& a = engine.world().createObject("Runner").addComponent<rt::Animator>();
        a.addParameter("Velocity", Type::Float);
        a.addParameter("Lose", Type::Bool);
        a.addParameter("Winint", Type::Int);
        a.addParameter("Throw", Type::Trigger);
        return a;
    }
    // Builds and wakes a one-object scene, as a scene switch does.
    rt::content::LoadReport load(const std::string& fields) {
        // The argument is pasted in as the value of "fields", so it must be a complete JSON object
        // of its own. "anim.json" is the name the loader puts in its errors; the text itself comes
        // from here.
        auto report = rt::content::loadSceneText(engine.world(), RUNTOSS_TEST_DATA, "anim.json",
                                                 R"({ "objects": [ { "name": "Runner", "components": [
                                              { "class": "Animator", "fields": )" +
                                                     fields + "} ] } ] }");
        // Waking happens whether or not the load succeeded, so a caller has to check the report
        // before it looks for the Runner.
        engine.world().wakeAll();
        return report;
    }
    rt::Engine engine;
};

// A small runner's state machine. Idle names no pose and so shows how a missing one is filled in;
// Run blends by Velocity. Throw leaves for Idle on an empty condition list, which holds at once,
// so it lasts a single frame. Lose has no transition out.
const char* const kRunnerFields = R"({
    "parameters": [ { "name": "Velocity", "type": "float" }, { "name": "Lose", "type": "bool" },
                    { "name": "Throw", "type": "trigger" }, { "name": "Pose", "type": "int", "default": 2 } ],
    "states": [ { "name": "Idle" }, { "name": "Run", "pose": "run", "blend": "Velocity" },
                { "name": "Throw", "pose": "throw" }, { "name": "Lose", "pose": "lose" } ],
    "transitions": [
        { "from": "Idle", "to": "Run", "when": [ { "parameter": "Velocity", "test": "greater", "value": 0 } ] },
        { "from": "Run", "to": "Idle", "when": [ { "parameter": "Velocity", "test": "less", "value": 0.001 } ] },
        { "from": "Any", "to": "Throw", "when": [ { "parameter": "Throw", "test": "true" } ] },
        { "from": "Throw", "to": "Idle", "when": [] },
        { "from": "Any", "to": "Lose", "when": [ { "parameter": "Lose", "test": "true" } ] } ] })";

} // namespace

// Each value is written one way and read the other, so a name and its hash must lead to the same
// slot. A trigger has no getter of its own here: getBool shows it as true while it is set.
TEST_F(Animators, NamesAndHashesReachTheSameParameter) {
    auto& a = runner();
    a.setFloat("Velocity", 0.2f);
    EXPECT_FLOAT_EQ(a.getFloat(rt::Animator::stringToHash("Velocity")), 0.2f);
    a.setFloat(rt::Animator::stringToHash("Velocity"), 0.3f);
    EXPECT_FLOAT_EQ(a.getFloat("Velocity"), 0.3f);
    a.setInteger(rt::Animator::stringToHash("Winint"), 7);
    EXPECT_EQ(a.getInteger("Winint"), 7);
    a.setBool(rt::Animator::stringToHash("Lose"), true);
    EXPECT_TRUE(a.getBool("Lose"));
    a.setTrigger(rt::Animator::stringToHash("Throw"));
    EXPECT_TRUE(a.getBool("Throw"));
}

TEST_F(Animators, HashIsStableAcrossBuilds) {
    // Saved replays and content may carry these numbers, so they must never change.
    EXPECT_EQ(rt::Animator::stringToHash(""), static_cast<int>(2166136261u));
    // The expected number is larger than the largest int, so the cast turns it negative. The
    // comparison is on the signed value that stringToHash returns.
    EXPECT_EQ(rt::Animator::stringToHash("a"), static_cast<int>(0xe40c292cu));
    // One name is the beginning of the other, so a hash that stopped early or dropped the tail
    // would make them equal.
    EXPECT_NE(rt::Animator::stringToHash("Win"), rt::Animator::stringToHash("Winint"));
}

// A write takes effect only when both the name and the type match. Anything else is ignored
// without a log line, unlike play, which warns when it does not know the state.
TEST_F(Animators, UnknownNamesAndWrongTypesDoNothing) {
    auto& a = runner();
    // auto makes this a copy, so later writes to the animator cannot change what the cases are
    // compared with.
    auto before = a.parameterValues();
    struct Case {
        const char* name;
        void (*write)(rt::Animator&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    // The last one matters because getBool does read a trigger, while setBool must not set it.
    const Case cases[] = {
        {"float by unknown name", [](rt::Animator& x) { x.setFloat("Speed", 1); }},
        {"float by unknown hash",
         [](rt::Animator& x) { x.setFloat(rt::Animator::stringToHash("Speed"), 1); }},
        {"int by unknown name", [](rt::Animator& x) { x.setInteger("Vandu", 3); }},
        {"bool by unknown name", [](rt::Animator& x) { x.setBool("Finish", true); }},
        {"trigger by unknown name", [](rt::Animator& x) { x.setTrigger("Jump"); }},
        {"bool into a float", [](rt::Animator& x) { x.setBool("Velocity", true); }},
        {"float into an int", [](rt::Animator& x) { x.setFloat("Winint", 2.5f); }},
        {"int into a bool", [](rt::Animator& x) { x.setInteger("Lose", 1); }},
        {"bool into a trigger", [](rt::Animator& x) { x.setBool("Throw", true); }},
    };
    // All cases write to the same animator, so the snapshot also has to hold after the whole
    // series of ignored writes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(a);
        // An unknown name must not add a parameter. The equal size also keeps the indexing in the
        // loop below within range.
        EXPECT_EQ(a.parameterValues().size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(a.parameterValues()[i].second.describe(), before[i].second.describe());
    }
    // Reading follows the same rule as writing: an unknown name yields the zero value of the type
    // asked for, and no warning.
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 0);
    EXPECT_EQ(a.getInteger("Velocity"), 0);
    EXPECT_FALSE(a.getBool("Nothing"));
    EXPECT_TRUE(rt::takeKeptLog().empty());
}

// Walks one animator through Idle, Run, Throw, Idle and Lose, so each step starts from the state
// and parameter values the step before left behind.
TEST_F(Animators, ContentDescribesParametersStatesAndTransitions) {
    auto report = load(kRunnerFields);
    ASSERT_TRUE(report.ok()) << report.errors[0];
    auto& a = *engine.world().findPath("Runner")->getComponent<rt::Animator>();
    // The first state in the list is the one an animator starts in, before any frame has run.
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(a.getInteger("Pose"), 2);
    // Idle gives no "pose" in the content, so its own name serves as the pose.
    EXPECT_EQ(a.pose().pose, "Idle");

    // 0.25 is greater than 0, so the next frame takes Idle to Run. The same value then appears as
    // the blend, because Run names Velocity for it.
    a.setFloat("Velocity", 0.25f);
    engine.frame(1.0 / 60);
    EXPECT_EQ(a.currentState(), "Run");
    EXPECT_EQ(a.pose().pose, "run");
    EXPECT_FLOAT_EQ(a.pose().blend, 0.25f);

    a.setTrigger("Throw");
    engine.frame(1.0 / 60);
    EXPECT_EQ(a.currentState(), "Throw");
    EXPECT_FALSE(a.getBool("Throw")) << "a trigger is used up by the transition it lets through";
    // Velocity is still 0.25, so Idle could lead straight on to Run. Finding Idle here shows that
    // one frame takes no more than one transition.
    engine.frame(1.0 / 60);
    EXPECT_EQ(a.currentState(), "Idle");

    a.setBool("Lose", true);
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    EXPECT_EQ(a.currentState(), "Lose") << "an Any transition does not re-enter its own state";
    // The bool stays true, unlike a trigger, so the Any condition still holds in Lose. Entering
    // the state anew would start its time again from zero.
    EXPECT_GT(a.pose().stateTime, 0);
}

// play changes the state at once, with no frame and no transition between. An unknown name keeps
// the current state and logs a single warning.
TEST_F(Animators, PlayEntersAKnownStateAndWarnsOfAnUnknownOne) {
    ASSERT_TRUE(load(kRunnerFields).ok());
    auto& a = *engine.world().findPath("Runner")->getComponent<rt::Animator>();
    a.play("Lose");
    EXPECT_EQ(a.currentState(), "Lose");
    a.play("Dance");
    EXPECT_EQ(a.currentState(), "Lose");
    auto lines = rt::takeKeptLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, rt::LogLevel::Warning);
}

// Mistakes in the description are found while the scene loads and come back in the report, so they
// cannot turn into writes or transitions that silently do nothing.
TEST_F(Animators, BadDescriptionsAreLoadErrors) {
    struct Case {
        const char* name;
        const char* fields;
    };
    const Case cases[] = {
        {"unknown type", R"({ "parameters": [ { "name": "V", "type": "double" } ] })"},
        {"parameter without name", R"({ "parameters": [ { "type": "float" } ] })"},
        {"default of the wrong kind",
         R"({ "parameters": [ { "name": "V", "type": "bool", "default": "yes" } ] })"},
        {"unknown test",
         R"({ "transitions": [ { "from": "A", "to": "B", "when": [ { "parameter": "V", "test": "above", "value": 1 } ] } ] })"},
        {"comparison without value",
         R"({ "transitions": [ { "from": "A", "to": "B", "when": [ { "parameter": "V", "test": "less" } ] } ] })"},
        {"unknown state entry", R"({ "states": [ { "name": "A", "speed": 2 } ] })"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto report = load(c.fields);
        ASSERT_FALSE(report.ok());
        // Only the first error is looked at; it has to name the file, so that whoever edits the
        // content can find it.
        EXPECT_NE(report.errors[0].find("anim.json"), std::string::npos) << report.errors[0];
    }
}

// A layer shows its base's pose while it is in its first state and its own pose in any other.
// Result therefore follows Runner until Win sends it to Cheer.
TEST_F(Animators, ALayerDrawsItsBaseInItsFirstStateAndRebindsToHowItWoke) {
    // The runner's own poses come from the base; the layer's parameters are written by other code,
    // and a layer whose base leads back round to itself still draws.
    auto report = rt::content::loadSceneText(engine.world(), RUNTOSS_TEST_DATA, "anim.json",
                                             R"({ "objects": [
        { "name": "Runner", "components": [ { "class": "Animator", "fields": )" +
                                                 std::string(kRunnerFields) + R"( } ] },
        { "name": "Result", "components": [ { "class": "Animator", "fields": {
            "baseLayer": "@Runner",
            "parameters": [ { "name": "Win", "type": "bool" }, { "name": "Tries", "type": "int", "default": 3 } ],
            "states": [ { "name": "Runner" }, { "name": "Cheer", "pose": "win" } ],
            "transitions": [ { "from": "Any", "to": "Cheer", "when": [ { "parameter": "Win", "test": "true" } ] } ] } } ] },
        { "name": "Loop", "components": [ { "class": "Animator", "fields": {
            "baseLayer": "@Loop", "states": [ { "name": "Still", "pose": "idle" } ] } } ] } ] })");
    ASSERT_TRUE(report.ok()) << report.errors[0];
    engine.world().wakeAll();
    auto& base = *engine.world().findPath("Runner")->getComponent<rt::Animator>();
    auto& layer = *engine.world().findPath("Result")->getComponent<rt::Animator>();

    // Only the base is written to. The layer has no Velocity parameter, so both the pose and the
    // blend it shows must have come through the base.
    base.setFloat("Velocity", 0.25f);
    engine.frame(1.0 / 60);
    EXPECT_EQ(layer.pose().pose, "run");
    EXPECT_FLOAT_EQ(layer.pose().blend, 0.25f);

    layer.setBool("Win", true);
    layer.setInteger("Tries", 1);
    engine.frame(1.0 / 60);
    EXPECT_EQ(layer.pose().pose, "win");
    EXPECT_EQ(base.pose().pose, "run") << "the base goes on with its own poses";

    // Rebind restores the first state and the default of each parameter together. If Win stayed
    // true, the Any transition would lead back to Cheer on the next frame, which is why a frame is
    // run before the state is checked again.
    layer.Rebind();
    EXPECT_EQ(layer.currentState(), "Runner");
    EXPECT_FALSE(layer.getBool("Win"));
    EXPECT_EQ(layer.getInteger("Tries"), 3);
    engine.frame(1.0 / 60);
    EXPECT_EQ(layer.currentState(), "Runner");
    EXPECT_EQ(layer.pose().pose, "run");

    // Loop names itself as its base. Following that link without a stop would never return, so
    // getting "idle" back shows that the chain ends in its own pose.
    EXPECT_EQ(engine.world().findPath("Loop")->getComponent<rt::Animator>()->pose().pose, "idle");
}
