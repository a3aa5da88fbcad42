/*
 * Drives the opponent runner by frames and by direct trigger and collision calls, and measures how
 * far it gets. A frame's step is velocity times speedrun: velocity climbs by 0.4 a second up to
 * 0.3, while speedrun is 9 on land and 6 when swimming. A start or loading panel, an obstacle
 * ahead or the finish keeps it from stepping. Velocity is also handed to the animator, so the
 * tests read both.
 */
#include "round/BotControl.h"
#include "round_scene.h"

namespace {

using rt::Vec3;
using Type = rt::AnimatorParameterType;

// The opponent runner beside the round's scene (whose panels hold it on the start screen), facing
// world -z as the course runs, far from the player's ball.
class BotControlTest : public roundtest::RoundScene {
protected:
    void SetUp() override {
        RoundScene::SetUp();
        rt::GameObject& o = object("Bot");
        o.setPosition({200, 0, 0});
        // Turned half round, so its forward is world -z; the helpers below count distance ahead as
        // falling z.
        o.setEulerAngles({0, 180, 0});
        anim = &animatorOn(o, {{"Velocity", Type::Float}, {"Swim", Type::Bool}});
        auto& body = o.addComponent<rt::CapsuleCollider>();
        bot = &o.addComponent<BotControl>();
        bot->playerModel = &body;
        // The first frame runs with the start screen still up, so the components are started
        // before the game screen releases the runner.
        frames();
        ui->PlayGameUI();
    }
    rt::GameObject& self() { return bot->gameObject(); }
    rt::GameObject& wallAhead(float distance, const std::string& tag = "Untagged") {
        rt::GameObject& w = object("Ahead", tag);
        // Placed relative to where the runner is now, so the distance holds however far it has
        // already run. The box is wide and high enough not to be missed, and its near face is half
        // a unit closer than the given distance.
        w.setPosition(self().position() + Vec3{0, 0, -distance});
        w.addComponent<rt::BoxCollider>().size = {10, 10, 1};
        return w;
    }
    // Runs until the top speed factor is reached.
    void reachTopSpeed() {
        // The exact comparison works because the speed is capped at 0.3f itself. The limit of 120
        // frames turns a runner that never gets there into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 120 && bot->velocity != 0.3f; ++i) frames();
        ASSERT_EQ(bot->velocity, 0.3f);
    }
    float stepOfOneFrame() {
        float z = self().position().z;
        frames();
        // Positive when the runner moves forward, because forward is -z.
        return z - self().position().z;
    }

    BotControl* bot = nullptr;
    rt::Animator* anim = nullptr;
};

TEST_F(BotControlTest, WakingSetsTheStaticInstance) { EXPECT_EQ(BotControl::botControl.get(), bot); }

// The plus signs turn both lambdas into the same function pointer type, which the braced list
// needs to deduce its element type.
TEST_F(BotControlTest, HeldWhileTheStartOrLoadingPanelShows) {
    // Plain functions rather than member pointers: GCC's vptr check misreads a loop over those.
    for (auto show : {+[](UIManager& u) { u.StartGameUI(); }, +[](UIManager& u) { u.LoadGameUI(); }}) {
        show(*ui);
        Vec3 at = self().position();
        frames(30);
        EXPECT_EQ(self().position(), at);
        EXPECT_EQ(bot->velocity, 0.0f);
    }
}

TEST_F(BotControlTest, SpeedsUpToTheTopSpeedAndMovesPerFrame) {
    float first = stepOfOneFrame();
    EXPECT_NEAR(bot->velocity, roundtest::kFrame * 0.4, 1e-6);
    // The speed is raised before the move, so even the first frame covers some ground.
    EXPECT_NEAR(first, bot->velocity * 9, 1e-5);
    EXPECT_EQ(anim->getFloat("Velocity"), bot->velocity);
    // One frame is taken off because the measured step above has already used a frame of
    // acceleration. From rest, 0.3 at 0.4 a second takes 0.75 seconds.
    double started = rt::time().time - roundtest::kFrame;
    reachTopSpeed();
    EXPECT_NEAR(rt::time().time - started, 0.75, 0.05);
    // At the top, 0.3 times 9 gives 2.7 units a frame.
    EXPECT_NEAR(stepOfOneFrame(), 2.7f, 1e-4);
    EXPECT_EQ(self().position().x, 200);
}

TEST_F(BotControlTest, AnythingButFloorOrWaterAheadStopsItAtOnce) {
    const std::pair<const char*, bool> cases[] = {{"Untagged", true}, {"Platform", true}, {"Engel", true},
                                                  {"Floor", false},   {"Water", false},   {"SwimIn", false},
                                                  {"SwimOut", false}};
    for (const auto& [tag, stops] : cases) {
        SCOPED_TRACE(tag);
        reachTopSpeed();
        // 30 units is well inside the looking distance, so the tag alone decides whether the
        // runner stops.
        rt::GameObject& ahead = wallAhead(30, tag);
        // The obstacle must be noticed before the move in the same frame: the step is exactly
        // zero, with no slowing down and no last bit of travel.
        float step = stepOfOneFrame();
        if (stops) {
            EXPECT_EQ(step, 0.0f);
            EXPECT_EQ(bot->velocity, 0.0f);
            EXPECT_EQ(anim->getFloat("Velocity"), 0.0f);
        } else {
            EXPECT_NEAR(step, 2.7f, 1e-4);
        }
        // The object is removed before the next case, or a stopping one would keep the runner from
        // regaining top speed.
        rt::world().destroy(ahead);
        frames();
        // The way is clear again: speed builds up from nothing.
        if (stops) {
            EXPECT_NEAR(bot->velocity, roundtest::kFrame * 0.4, 1e-6);
        }
    }
}

TEST_F(BotControlTest, LooksFortyUnitsAhead) {
    reachTopSpeed();
    rt::GameObject& far = wallAhead(60);
    EXPECT_NEAR(stepOfOneFrame(), 2.7f, 1e-4);
    // The same wall is moved from beyond the looking distance to just inside it, so only the
    // distance differs between the two checks.
    far.setPosition(self().position() + Vec3{0, 0, -39});
    EXPECT_EQ(stepOfOneFrame(), 0.0f);
    // Behind it nothing is looked at.
    far.setPosition(self().position() + Vec3{0, 0, 20});
    frames();
    EXPECT_GT(bot->velocity, 0.0f);
}

TEST_F(BotControlTest, SwimsLowerAndSlowerAndClimbsOutHigher) {
    reachTopSpeed();
    rt::GameObject& in = object("In", "SwimIn");
    rt::GameObject& out = object("Out", "SwimOut");
    float y = self().position().y;
    // The zones are passed straight to the handler, so no overlap or physics step is needed and
    // the height changes come from this call alone.
    bot->onTriggerEnter(in);
    EXPECT_NEAR(self().position().y, y - 3, 1e-4);
    EXPECT_TRUE(anim->getBool("Swim"));
    EXPECT_TRUE(bot->playerModel->isTrigger);
    EXPECT_EQ(bot->speedrun, 6);
    // Swimming keeps the velocity of 0.3 and lowers only the factor: 0.3 times 6 is 1.8.
    EXPECT_NEAR(stepOfOneFrame(), 1.8f, 1e-4);

    bot->onTriggerEnter(out);
    // Going in lowers the runner by 3 and coming out lifts it by 5, so it ends 2 above where it
    // began rather than level.
    EXPECT_NEAR(self().position().y, y + 2, 1e-4);
    EXPECT_FALSE(anim->getBool("Swim"));
    EXPECT_FALSE(bot->playerModel->isTrigger);
    EXPECT_EQ(bot->speedrun, 9);
    EXPECT_NEAR(stepOfOneFrame(), 2.7f, 1e-4);

    // A zone met again in the same state changes nothing.
    bot->onTriggerEnter(out);
    EXPECT_NEAR(self().position().y, y + 2, 1e-4);
    EXPECT_EQ(bot->speedrun, 9);
    bot->onTriggerEnter(in);
    bot->onTriggerEnter(in);
    // From y + 2, entering takes off 3 once, giving y - 1. If the second entry counted as well, it
    // would be y - 4.
    EXPECT_NEAR(self().position().y, y - 1, 1e-4);
    EXPECT_EQ(bot->speedrun, 6);
}

TEST_F(BotControlTest, StaysStillAfterItsFinish) {
    reachTopSpeed();
    // The finish is remembered by the runner and does not depend on its place, which is why moving
    // it away later does not set it off again.
    bot->onTriggerEnter(object("Line", "Finish"));
    Vec3 at = self().position();
    frames(10);
    EXPECT_EQ(self().position(), at);
    EXPECT_EQ(anim->getFloat("Velocity"), 0.0f);
    // Put back at its start, as the player's reset does, it still does not run.
    self().setPosition({144, 122.4f, 160});
    frames(10);
    EXPECT_EQ(self().position(), (Vec3{144, 122.4f, 160}));
}

TEST_F(BotControlTest, RidesAPlatformUntilItStepsOff) {
    rt::GameObject& platform = object("Raft", "Platform");
    platform.setPosition({200, -5, -10});
    bot->onCollisionEnter(platform);
    EXPECT_EQ(self().parent(), &platform);
    // Attaching must keep the world position. If the old x of 200 were taken as local to a
    // platform at 200, the runner would jump to 400.
    EXPECT_EQ(self().position().x, 200);
    platform.translate({4, 0, 0}, rt::Space::World);
    EXPECT_EQ(self().position().x, 204);

    // Leaving some other object must not end the ride; only a platform detaches the runner.
    bot->onCollisionExit(object("Crate"));
    EXPECT_EQ(self().parent(), &platform);
    bot->onCollisionExit(platform);
    EXPECT_EQ(self().parent(), nullptr);
    // Detaching keeps the world position too, so the 4 units ridden remain.
    EXPECT_EQ(self().position().x, 204);
}

} // namespace
