/*
 * Drives an engine frame by frame and checks in what order and in which frame components wake,
 * start, update and resume. Small components append words to the shared gTrace, and most tests
 * compare that list with an expected one; others ask the world for objects or count log lines. The
 * fixture owns the engine and clears the shared trace and log before a test. Time moves only
 * through frames(), which passes a fixed step, so a wait in seconds becomes a known number of
 * frames. Component classes are registered with RT_CLASS before the tests use them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace {

// Shared by the components and the tests. Entries pile up until someone clears them, so a test
// that wants only the events of one frame clears it just before that frame.
std::vector<std::string> gTrace;

class Early : public rt::Component {
public:
    void awake() override { gTrace.push_back(gameObject().name() + ".awake"); }
    void start() override { gTrace.push_back(gameObject().name() + ".start"); }
    void update() override { gTrace.push_back(gameObject().name() + ".update"); }
};
// Has the same callbacks as Early but its own registration, so an execution order can be set for
// it without moving Early.
class Late : public Early {};

class Waiter : public rt::Component {
public:
    // Stays -1 until the wait is over, so a test can tell "not resumed" from any real frame
    // number.
    int resumedAt = -1;
    std::string label;
    // Nothing is recorded before the co_await, so both the label and the frame number come from
    // the resumption. rt::time() is read at that moment and gives the frame in which the routine
    // resumed.
    rt::Routine wait(double seconds) {
        co_await rt::waitSeconds(seconds);
        resumedAt = static_cast<int>(rt::time().frameCount);
        gTrace.push_back(label);
    }
    rt::Routine twoSteps() {
        gTrace.push_back("first step");
        co_await rt::nextFrame();
        gTrace.push_back("second step");
    }
    void Ping() { gTrace.push_back("ping"); }
};

class Holder : public rt::Component {
public:
    rt::ObjectRef target;
    rt::Ref<Waiter> waiter;
    // With target unset, the arrow throws before anything is pushed. The unset reference test
    // relies on this to make an update fail in each frame.
    void update() override { gTrace.push_back("holder " + target->name()); }
};

class Counter : public rt::Component {
public:
    int updates = 0;
    void update() override { ++updates; }
};

// Shows its target in its first frame.
class Shower : public rt::Component {
public:
    rt::ObjectRef target;
    // Activating the target from inside a start changes the set of running objects in the middle
    // of the frame, which is what the last test needs.
    void start() override {
        gTrace.push_back(gameObject().name() + ".start");
        target->setActive(true);
    }
};

} // namespace

RT_CLASS(Early) {}
// Puts Late behind classes of the default order, even when its object was created first.
RT_CLASS(Late) { cls.executionOrder(1); }
// The delayed call test reaches Ping through this string, so the name here and the one given to
// invoke must match.
RT_CLASS(Waiter) { cls.op("Ping", &Waiter::Ping); }
RT_CLASS(Holder) {
    cls.field("target", &Holder::target);
    cls.field("waiter", &Holder::waiter);
}
RT_CLASS(Counter) {}
RT_CLASS(Shower) { cls.field("target", &Shower::target); }

class EngineTest : public ::testing::Test {
protected:
    // The trace and the kept log outlive a single test. Taking the log and ignoring the result
    // empties it, so a test that counts lines starts from zero. Echo is turned off here and back
    // on in TearDown.
    void SetUp() override {
        gTrace.clear();
        rt::takeKeptLog();
        rt::setLogEcho(false);
    }
    void TearDown() override { rt::setLogEcho(true); }
    // The step is 1/fps seconds of engine time and no real time is waited for: 60 calls at the
    // default rate make one second.
    void frames(int n, double fps = 60) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / fps);
    }
    rt::Engine engine;
};

TEST_F(EngineTest, FirstFrameAndUpdatesFollowExecutionOrderThenCreationOrder) {
    auto& w = engine.world();
    auto& lateObject = w.createObject("L");
    lateObject.addComponent<Late>();
    auto& a = w.createObject("A");
    a.addComponent<Early>();
    auto& b = w.createObject("B");
    b.addComponent<Early>();
    // The awake calls have already run while the components were being added. Clearing here leaves
    // only what the frame itself does: all starts first, then all updates, with L last in both
    // although it was created first.
    gTrace.clear();
    frames(1);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"A.start", "B.start", "L.start", "A.update", "B.update",
                                                "L.update"}));
}

TEST_F(EngineTest, ObjectsCreatedDuringAFrameStartInTheNextOne) {
    frames(1);
    auto& o = engine.world().createObject("N");
    o.addComponent<Early>();
    // Awake runs inside addComponent on an active object, with no frame needed; start and update
    // wait for the next frame.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"N.awake"}));
    frames(1);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"N.awake", "N.start", "N.update"}));
}

TEST_F(EngineTest, InactiveObjectsNeitherWakeNorRunUntilShown) {
    auto& o = engine.world().createObject("H");
    // Must come before addComponent, because a component added to an active object wakes at once.
    // Showing the object later wakes it inside setActive, before another frame runs.
    o.setActive(false);
    o.addComponent<Early>();
    frames(2);
    EXPECT_TRUE(gTrace.empty());
    o.setActive(true);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"H.awake"}));
}

// One rate and wait, with the number of frames from the one the routine started in to the one it
// resumes in.
struct WaitCase {
    const char* name;
    double fps;
    double seconds;
    int frames;
};

class WaitTest : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, TimedWaitResumesAfterExactFrames) {
    const auto& [name, fps, seconds, expected] = GetParam();
    auto& w = engine.world().createObject("W").addComponent<Waiter>();
    frames(1, fps);
    // Started between frames, as a driver call is: it belongs to the frame just run.
    long long startedIn = engine.time().frameCount - 1;
    w.startRoutine(w.wait(seconds));
    // The five extra frames let a late resumption show up as a wrong count instead of leaving
    // resumedAt at -1. An early one is caught as well, since the difference must match exactly.
    frames(expected + 5, fps);
    EXPECT_EQ(w.resumedAt - startedIn, expected);
}

// A wait of 2 seconds at 60 frames a second is 2 x 60 = 120 frames. A wait of zero still costs one
// frame, so it never resumes inside the call that started it. The last argument turns the case
// name into the test name, which must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rates, WaitTest,
                         ::testing::Values(WaitCase{"TwoSecondsAt60", 60, 2, 120},
                                           WaitCase{"TwoSecondsAt100", 100, 2, 200},
                                           WaitCase{"OneSecondAt30", 30, 1, 30},
                                           WaitCase{"NoTimeIsTheNextFrame", 60, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, TimeScaleZeroHoldsTimedWaits) {
    auto& w = engine.world().createObject("W").addComponent<Waiter>();
    frames(1);
    w.startRoutine(w.wait(1));
    engine.time().timeScale = 0;
    // At 60 frames a second this is over three seconds of steps, far beyond the one second wait,
    // yet scaled time stands still. After the scale returns to 1, 61 frames are just over a
    // second.
    frames(200);
    EXPECT_EQ(w.resumedAt, -1);
    engine.time().timeScale = 1;
    frames(61);
    EXPECT_NE(w.resumedAt, -1);
}

TEST_F(EngineTest, RoutinesDueInOneFrameResumeInStartOrder) {
    auto& w = engine.world();
    auto& first = w.createObject("A").addComponent<Waiter>();
    auto& second = w.createObject("B").addComponent<Waiter>();
    first.label = "first";
    second.label = "second";
    frames(1);
    // Started later but with a shorter wait: both fall due in the same frame.
    second.startRoutine(second.wait(1.0));
    // Half of the one second wait is used up here, so the 0.5 second wait started next has the
    // same 30 frames left. The object holding "first" was created earlier, so the expected order
    // can only come from the order of starting.
    frames(30);
    first.startRoutine(first.wait(0.5));
    gTrace.clear();
    frames(40);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(first.resumedAt, second.resumedAt);
}

TEST_F(EngineTest, RoutineRunsFirstStepInsideTheCallerAndStopsWhenHidden) {
    auto& o = engine.world().createObject("R");
    auto& w = o.addComponent<Waiter>();
    frames(1);
    // The body has run up to its first co_await by the time startRoutine returns. Hiding the
    // object then ends the routine's progress, so the second step is missing even after three more
    // frames.
    w.startRoutine(w.twoSteps());
    EXPECT_EQ(gTrace, (std::vector<std::string>{"first step"}));
    o.setActive(false);
    frames(3);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"first step"}));
}

TEST_F(EngineTest, DelayedCallByNameRuns) {
    auto& w = engine.world().createObject("D").addComponent<Waiter>();
    frames(1);
    w.invoke("Ping", 1.0f);
    // One second at 60 frames a second falls due on frame 60, so 59 frames must leave the trace
    // empty and one more must fill it.
    frames(59);
    EXPECT_TRUE(gTrace.empty());
    frames(1);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"ping"}));
}

TEST_F(EngineTest, DestroyedObjectIsFoundByTagUntilTheFrameEnds) {
    auto& w = engine.world();
    auto& o = w.createObject("Target");
    o.setTag("Waste");
    rt::ObjectRef ref = &o;
    // Destruction takes effect at the end of the frame. Until then tag searches still return the
    // object; afterwards the handle tests false and using it throws instead of reaching a dead
    // object.
    w.destroy(o);
    EXPECT_EQ(w.findWithTag("Waste"), &o);
    EXPECT_EQ(w.findAllWithTag("Waste").size(), 1u);
    frames(1);
    EXPECT_EQ(w.findWithTag("Waste"), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_THROW(ref->name(), rt::MissingReference);
}

TEST_F(EngineTest, TagSearchReturnsActiveObjectsInCreationOrder) {
    auto& w = engine.world();
    auto& a = w.createObject("a");
    auto& b = w.createObject("b");
    // A child is found like a root object. Of the three, only b is left out, because it is
    // inactive, and the rest keep creation order.
    auto& c = w.createObject("c", &a);
    for (auto* o : {&a, &b, &c}) o->setTag("Level");
    b.setActive(false);
    auto found = w.findAllWithTag("Level");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], &a);
    EXPECT_EQ(found[1], &c);
}

TEST_F(EngineTest, TemplateCopiesRemapInternalReferences) {
    auto& w = engine.world();
    auto& outside = w.createObject("Outside");
    auto& root = w.createObject("Level");
    auto& inner = w.createObject("Inner", &root);
    auto& waiter = inner.addComponent<Waiter>();
    auto& holder = root.addComponent<Holder>();
    // These references point inside the tree that becomes the template, so a copy must point to
    // its own Inner and Waiter. The one set on Other points outside the tree and must stay on the
    // same object.
    holder.target = &inner;
    holder.waiter = &waiter;
    auto& other = w.createObject("Other", &root).addComponent<Holder>();
    other.target = &outside;
    rt::TemplateRef t = w.makeTemplate(root);

    rt::GameObject* copy = w.instantiate(t);
    ASSERT_NE(copy, nullptr);
    auto* copiedHolder = copy->getComponent<Holder>();
    ASSERT_NE(copiedHolder, nullptr);
    EXPECT_EQ(copiedHolder->target.get(), copy->find("Inner"));
    EXPECT_EQ(copiedHolder->waiter.get(), copy->find("Inner")->getComponent<Waiter>());
    EXPECT_EQ(copy->find("Other")->getComponent<Holder>()->target.get(), &outside);
    // The template itself stays out of the scene.
    EXPECT_EQ(w.findPath("Level"), copy);
    EXPECT_FALSE(root.activeInHierarchy());
}

// A template made on first use: built once, into the root that stood in for it; one that cannot be
// built is dropped and instantiates as nothing, every time.
TEST_F(EngineTest, ADeferredTemplateIsBuiltOnceWhenFirstInstantiated) {
    auto& w = engine.world();
    int builds = 0;
    rt::TemplateRef level = w.makeTemplate("Level", [&builds](rt::GameObject& root) {
        ++builds;
        root.setTag("Level");
        rt::GameObject& inner = root.world().createObject("Inner", &root);
        root.addComponent<Holder>().target = &inner;
        return true;
    });
    int brokenBuilds = 0;
    rt::TemplateRef broken = w.makeTemplate("Broken", [&brokenBuilds](rt::GameObject& root) {
        ++brokenBuilds;
        root.world().createObject("Half", &root);
        return false;
    });
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(w.findPath("Level"), nullptr);

    rt::GameObject* first = w.instantiate(level);
    rt::GameObject* second = w.instantiate(level);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(builds, 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->tag(), "Level");
    EXPECT_EQ(first->getComponent<Holder>()->target.get(), first->find("Inner"));

    EXPECT_EQ(w.instantiate(broken), nullptr);
    frames(1);
    // A second try after a frame gives null again without calling the builder, which is why
    // brokenBuilds stays at 1.
    EXPECT_EQ(w.instantiate(broken), nullptr);
    EXPECT_EQ(brokenBuilds, 1);
    EXPECT_EQ(w.findPath("Broken"), nullptr);
}

// A handle kept from one scene's world finds nothing in the next one's, even in the same slot.
TEST_F(EngineTest, AHandleFromAnEarlierSceneFindsNothingInTheNext) {
    engine.registerScene("a", [](rt::World& w) {
        w.createObject("A").addComponent<Counter>();
        return true;
    });
    engine.registerScene("b", [](rt::World& w) {
        w.createObject("B").addComponent<Waiter>();
        return true;
    });
    engine.loadScene("a");
    frames(1);
    rt::ObjectRef object = engine.world().findPath("A");
    rt::Ref<Counter> counter = engine.world().findPath("A")->getComponent<Counter>();
    ASSERT_TRUE(object && counter);
    engine.loadScene("b");
    frames(1);
    // Proves that the second scene is in place, so the empty handles below come from the switch
    // and not from a load that did nothing.
    ASSERT_NE(engine.world().findPath("B"), nullptr);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(counter.get(), nullptr);
}

TEST_F(EngineTest, UnsetReferenceLogsOneLineAFrameWhileOthersKeepRunning) {
    auto& w = engine.world();
    w.createObject("H").addComponent<Holder>();
    auto& counter = w.createObject("C").addComponent<Counter>();
    frames(3);
    // Three frames give three lines, one for each failed Holder update. The exception stays within
    // that one component, so the counter still reaches 3.
    auto lines = rt::takeKeptLog();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, rt::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("Holder.update"), std::string::npos);
    EXPECT_NE(lines[0].text.find("missing reference"), std::string::npos);
    EXPECT_EQ(counter.updates, 3);
}

TEST_F(EngineTest, SceneSwitchReplacesEverythingAndFailedBuildKeepsTheOldScene) {
    engine.registerScene("one", [](rt::World& w) {
        w.createObject("First").addComponent<Counter>();
        return true;
    });
    engine.registerScene("broken", [](rt::World& w) {
        w.createObject("Half");
        return false;
    });
    engine.loadScene("one");
    frames(1);
    EXPECT_NE(engine.world().findPath("First"), nullptr);
    // The builder creates Half and then returns false, so its half-made world is dropped and the
    // scene from "one" stays.
    engine.loadScene("broken");
    frames(1);
    EXPECT_NE(engine.world().findPath("First"), nullptr);
    EXPECT_EQ(engine.world().findPath("Half"), nullptr);
}

TEST_F(EngineTest, BackgroundLoadCompletesOnALaterFrame) {
    engine.registerScene("next", [](rt::World& w) {
        w.createObject("Next");
        return true;
    });
    // With 3 passed here, two frames still show the old world and the third brings in the new one.
    engine.loadSceneAsync("next", 3);
    frames(2);
    EXPECT_EQ(engine.world().findPath("Next"), nullptr);
    frames(1);
    EXPECT_NE(engine.world().findPath("Next"), nullptr);
}

TEST_F(EngineTest, ActivityFollowsEveryChangeUpTheTree) {
    auto& w = engine.world();
    auto& root = w.createObject("Root");
    auto& mid = w.createObject("Mid", &root);
    auto& leaf = w.createObject("Leaf", &mid);
    auto& elsewhere = w.createObject("Elsewhere");
    // Reads the leaf's two answers after each change made one or two levels above it, so an answer
    // that was not refreshed down the tree shows up at once.
    auto seen = [&] { return std::pair(leaf.activeInHierarchy(), leaf.isTemplate()); };
    EXPECT_EQ(seen(), std::pair(true, false));
    root.setActive(false);
    EXPECT_EQ(seen(), std::pair(false, false));
    root.setActive(true);
    EXPECT_EQ(seen(), std::pair(true, false));
    elsewhere.setActive(false);
    mid.setParent(&elsewhere);
    EXPECT_EQ(seen(), std::pair(false, false));
    elsewhere.setActive(true);
    EXPECT_EQ(seen(), std::pair(true, false));
    mid.setParent(&root);
    w.makeTemplate(root);
    EXPECT_EQ(seen(), std::pair(false, true));
    rt::GameObject& copy = w.instantiate(root);
    EXPECT_TRUE(copy.find("Mid/Leaf")->activeInHierarchy());
    EXPECT_FALSE(copy.find("Mid/Leaf")->isTemplate());
    // A template root given back to the scene by destruction leaves no stale answer for its copy.
    w.destroy(root);
    frames(1);
    EXPECT_TRUE(copy.find("Mid/Leaf")->activeInHierarchy());
}

TEST_F(EngineTest, AnObjectShownInAFirstFrameStartsInTheSameFrameOnlyWhenItComesLater) {
    auto& w = engine.world();
    auto& before = w.createObject("Before");
    before.setActive(false);
    before.addComponent<Early>();
    auto& shower = w.createObject("Shower").addComponent<Shower>();
    auto& after = w.createObject("After");
    after.setActive(false);
    after.addComponent<Early>();
    auto& second = w.createObject("Second").addComponent<Shower>();
    shower.target = &after;
    second.target = &before;
    frames(1);
    // Shower wakes After, whose turn to start is still to come, so it starts and updates in this
    // frame. Second wakes Before, whose turn has passed, so its start waits for the next frame.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Shower.start", "After.awake", "After.start", "Second.start",
                                                "Before.awake", "After.update"}));
    gTrace.clear();
    frames(1);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Before.start", "Before.update", "After.update"}));
}
