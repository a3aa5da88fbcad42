/*
 * Covers the animated figures around the round: onlookers that cheer or mourn, bench figures that
 * sit or stand, and a host with a fixed pose number. Each takes its role from its object's tag or
 * a number when it starts and writes it to animator parameters; some then change pose, walk or
 * advance a timeline in later frames. The helpers preset the parameters to values the figures
 * would not choose, so a missing write is as visible as a wrong one. Start and update are called
 * directly where the state between them matters.
 */
#include "round/BenchAnim.h"
#include "round/Vandu.h"
#include "round/WinLoseAnim.h"
#include "round_world.h"

namespace {

using roundtest::getField;
using roundtest::setField;
using Type = rt::AnimatorParameterType;

class PosesTest : public roundtest::RoundWorld {
protected:
    // An onlooker whose animator starts with "Winint" and "Loseint" at -1, so an unwritten pose shows.
    WinLoseAnim& onlooker(const std::string& tag, int winint, int winint2) {
        rt::GameObject& o = object("Onlooker", tag);
        rt::Animator& a =
            animatorOn(o, {{"WinLose", Type::Bool}, {"Winint", Type::Int}, {"Loseint", Type::Int}});
        a.setInteger("Winint", -1);
        a.setInteger("Loseint", -1);
        anim = &a;
        auto& w = o.addComponent<WinLoseAnim>();
        w.winint = winint;
        w.winint2 = winint2;
        w.velocity = 0.5f;
        w.speedrun = 4; // 2 units a frame while walking
        return w;
    }
    // Belongs to the figure made last: each helper call replaces it, so it must be read before the
    // next figure is created.
    rt::Animator* anim = nullptr;
};

TEST_F(PosesTest, CheererPosesByItsNumbers) {
    // Expected values after each of two steps. A poseAfter1 of -1 marks the case in which the
    // set-up writes no pose.
    struct Case {
        int winint, winint2;
        int poseAfter1, winintAfter1; // after the first frame (first-frame set-up, then one step)
        int poseAfter2, winintAfter2;
        float xAfter2; // walked 2 units in each frame that began with pose 0
    };
    // The step walks on 0 and does nothing on 1 or 2. On 3, 4, 5 and 7 it applies the pose and
    // then moves on to winint2, so {3, 0} shows pose 3 once and walks in the next step. 6 is
    // applied again in each step and stays.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 4},  // walks from the first frame
        {1, 5, 1, 1, 1, 1, 0},  // stands in pose 1 for good
        {2, 0, 2, 2, 2, 2, 0},  // likewise pose 2
        {3, 0, 3, 0, 3, 0, 2},  // pose 3 once, then walks
        {4, 6, 4, 6, 6, 6, 0},  // pose 4, then pose 6 applied every frame
        {5, 1, 5, 1, 5, 1, 0},  // pose 5, then 1 which is never applied
        {7, 0, -1, 0, 7, 0, 2}, // at its stop from the start: 7 is applied by the step, not the set-up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("winint " + std::to_string(c.winint) + ", winint2 " + std::to_string(c.winint2));
        WinLoseAnim& w = onlooker("Win", c.winint, c.winint2);
        // Called by hand instead of through a frame, which would run set-up and first step
        // together and hide what the set-up alone wrote.
        w.start();
        EXPECT_TRUE(anim->getBool("WinLose"));
        EXPECT_EQ(anim->getInteger("Winint"), c.poseAfter1 == -1 ? -1 : c.winint);
        w.update();
        // In the case marked -1 the parameter is still untouched after the set-up, and this step
        // is what writes the 7.
        EXPECT_EQ(anim->getInteger("Winint"), c.poseAfter1 == -1 ? 7 : c.poseAfter1);
        EXPECT_EQ(w.winint, c.winintAfter1);
        w.update();
        EXPECT_EQ(anim->getInteger("Winint"), c.poseAfter2);
        EXPECT_EQ(w.winint, c.winintAfter2);
        // Only a step that begins with winint at 0 walks, so a figure that turns to 0 within a
        // step moves from the following one: 2 units after two steps for {3, 0}, 4 for {0, 0}.
        EXPECT_FLOAT_EQ(w.gameObject().position().x, c.xAfter2);
        EXPECT_EQ(anim->getInteger("Loseint"), -1);
    }
}

TEST_F(PosesTest, MournerTakesItsLosePoseOnly) {
    // The number 1 would be a standing pose for a cheerer; here it must not reach the animator,
    // and it keeps the figure from walking.
    WinLoseAnim& w = onlooker("Lose", 1, 0);
    w.loseint = 4;
    frames();
    EXPECT_FALSE(anim->getBool("WinLose"));
    EXPECT_EQ(anim->getInteger("Loseint"), 4);
    EXPECT_EQ(anim->getInteger("Winint"), -1);
}

TEST_F(PosesTest, UntaggedOnlookerGetsNoPoseButStillWalks) {
    WinLoseAnim& w = onlooker("Untagged", 0, 0);
    // Set to true first, because the default false could not be told from a written false.
    anim->setBool("WinLose", true);
    frames(3);
    EXPECT_TRUE(anim->getBool("WinLose"));
    EXPECT_EQ(anim->getInteger("Winint"), -1);
    EXPECT_FLOAT_EQ(w.gameObject().position().x, 6);
}

TEST_F(PosesTest, StopTriggerHoldsAWalkerForOneFrameOfPoseSeven) {
    WinLoseAnim& w = onlooker("Win", 0, 0);
    frames();
    EXPECT_FLOAT_EQ(w.gameObject().position().x, 2);

    rt::GameObject& wall = object("Wall", "Untagged");
    w.onTriggerEnter(wall);
    // Only the stop tag changes the pose number; any other object touched leaves the walk alone.
    EXPECT_EQ(w.winint, 0);
    rt::GameObject& stop = object("Stop", "StopWin");
    w.onTriggerEnter(stop);
    EXPECT_EQ(w.winint, 7);

    frames();
    EXPECT_FLOAT_EQ(w.gameObject().position().x, 2);
    EXPECT_EQ(anim->getInteger("Winint"), 7);
    frames();
    // The step that applied 7 also switched back to winint2, which is 0, so walking resumes by
    // itself.
    EXPECT_FLOAT_EQ(w.gameObject().position().x, 4);
}

class BenchTest : public roundtest::RoundWorld {
protected:
    BenchAnim& figure(const std::string& tag) {
        rt::GameObject& o = object("Figure", tag);
        anim = &animatorOn(o, {{"SitStandControl", Type::Bool}, {"Stand", Type::Float}});
        // Both values are the opposite of what a still figure should have: it must write false and
        // 0 itself to pass.
        anim->setBool("SitStandControl", true);
        anim->setFloat("Stand", -1);
        return o.addComponent<BenchAnim>();
    }
    rt::Animator* anim = nullptr;
};

TEST_F(BenchTest, StandingSpeedIsAWholeNumberFromOneToNine) {
    bool seen[10] = {};
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        // The speed is drawn in start, so the generator is seeded just before it, and each seed
        // gives a repeatable draw.
        engine.random().seed(seed);
        BenchAnim& b = figure("Stand");
        b.start();
        float speed = getField(b, "standSpeed").asFloat();
        ASSERT_EQ(speed, static_cast<float>(static_cast<int>(speed)));
        // The range is asserted before the speed is used as an index, which keeps the access
        // inside the ten flags. Flag 0 stays unused.
        ASSERT_GE(speed, 1);
        ASSERT_LE(speed, 9);
        seen[static_cast<int>(speed)] = true;
        EXPECT_TRUE(anim->getBool("SitStandControl"));
    }
    // Every speed must turn up at least once among the 300 seeds, which shows that both ends of
    // the range can be drawn.
    for (int s = 1; s <= 9; ++s) EXPECT_TRUE(seen[s]) << s;
}

TEST_F(BenchTest, StandingTimelineRunsAtItsSpeedAndWrapsPastTwentyNine) {
    BenchAnim& b = figure("Stand");
    frames();
    // Set only after the first frame, since the start draws a random speed that would overwrite
    // it.
    setField(b, "standSpeed", 9.0f);
    setField(b, "stand", 0.0f);
    int wraps = 0;
    float last = 0;
    for (int i = 0; i < 60 * 4; ++i) {
        frames();
        float now = anim->getFloat("Stand");
        if (now < last) {
            ++wraps;
            EXPECT_EQ(now, 0.0f);
            // From 0 to 29 at 9 a second takes about 3.2 seconds. The wrap drops to exactly 0 and
            // does not carry the excess over.
            EXPECT_NEAR(i * roundtest::kFrame, 29.0 / 9, 0.05);
        }
        last = now;
    }
    EXPECT_EQ(wraps, 1);
}

TEST_F(BenchTest, SeatedAndUntaggedFiguresHoldStill) {
    for (const char* tag : {"Sit", "Untagged"}) {
        SCOPED_TRACE(tag);
        BenchAnim& b = figure(tag);
        frames(5);
        EXPECT_FALSE(anim->getBool("SitStandControl"));
        EXPECT_EQ(anim->getFloat("Stand"), 0.0f);
        EXPECT_EQ(getField(b, "stand").asFloat(), 0.0f);
    }
}

TEST_F(PosesTest, HostGetsItsNumberOnTheFirstFrame) {
    rt::GameObject& o = object("Host");
    rt::Animator& a = animatorOn(o, {{"Vandu", Type::Int}});
    auto& v = o.addComponent<Vandu>();
    v.vandunumber = 3;
    frames();
    EXPECT_EQ(a.getInteger("Vandu"), 3);
    v.vandunumber = 5;
    frames();
    // The number is handed over once, at the start, so a later change to the field does not reach
    // the animator.
    EXPECT_EQ(a.getInteger("Vandu"), 3);
}

TEST_F(PosesTest, FigureWithoutAnAnimatorLogsInsteadOfFailingTheFrame) {
    object("Bare", "Win").addComponent<WinLoseAnim>();
    object("Bare", "Stand").addComponent<BenchAnim>();
    object("Bare").addComponent<Vandu>();
    frames();
    std::string log;
    // The log is taken once, after all three have started in the same frame: each class must be
    // named in it, so one figure's failure may not keep the others from running.
    for (const rt::LogLine& line : rt::takeKeptLog()) log += line.text + "\n";
    for (const char* cls : {"WinLoseAnim", "BenchAnim", "Vandu"})
        EXPECT_NE(log.find(cls), std::string::npos) << log;
}

} // namespace
