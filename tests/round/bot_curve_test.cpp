/*
 * Checks how the opponent's aiming curve turns a drag into control point positions and into a row
 * of sampled points. Each frame the curve looks up the opponent character through its static
 * instance and, while throwAccess is set, places point1 and point2 from that character's
 * difference. The start point stays fixed, and the samples are then computed from all three
 * points.
 */
#include "round/BezierCurveBOT.h"
#include "round/CharacterControlBOT.h"
#include "round_world.h"

namespace {

using rt::Vec3;

class BotCurveTest : public roundtest::RoundWorld {
protected:
    void SetUp() override {
        RoundWorld::SetUp();
        rt::GameObject& o = object("BotCurve");
        p0 = &object("P0", "Untagged", &o);
        p1 = &object("P1", "Untagged", &o);
        p2 = &object("P2", "Untagged", &o);
        p0->setPosition({0, 100, 0});
        p1->setPosition({40, 200, -50});
        p2->setPosition({10, 80, -100});
        curve = &o.addComponent<BezierCurveBOT>();
        curve->point0 = p0;
        curve->point1 = p1;
        curve->point2 = p2;
        curve->pointposX = 30;
        curve->pointposY = 60;
    }
    // The opponent character, never started: only its aim fields matter here.
    CharacterControlBOT& bot() {
        rt::GameObject& o = object("Bot");
        // Switched off before the component is added so that it does not wake; the static instance
        // is therefore set by hand.
        o.setActive(false);
        auto& b = o.addComponent<CharacterControlBOT>();
        CharacterControlBOT::characterControlbot = &b;
        return b;
    }
    rt::GameObject *p0, *p1, *p2;
    BezierCurveBOT* curve;
};

TEST_F(BotCurveTest, FollowsTheDragOnlyWhileTheAimIsLive) {
    CharacterControlBOT& b = bot();
    // A drag is present but throwAccess is still false, so this frame shows that the flag and not
    // the drag starts the bending.
    b.difference = {-100, 0, 0};
    frames();
    EXPECT_EQ(BezierCurveBOT::bezierbot.get(), curve);
    EXPECT_EQ(p1->position(), (Vec3{40, 200, -50}));
    EXPECT_EQ(p2->position(), (Vec3{10, 80, -100}));

    b.throwAccess = true;
    frames();
    // The drag's x is negated, multiplied by 20 for point1 and by 5 for point2, and pointposX is
    // taken off: -100 gives 1970 and 470.
    EXPECT_EQ(p1->position(), (Vec3{2000 - 30, 200, -50}));
    EXPECT_EQ(p2->position(), (Vec3{500 - 30, 60, -100}));
    EXPECT_EQ(curve->pos, (Vec3{10, 80, -100}));

    b.difference = {-60, 8, 0};
    frames();
    EXPECT_EQ(p1->position(), (Vec3{1200 - 30, 200, -50}));
    // Height follows the drag at 5 to 1 from pointposY, so 8 gives 100. The points are computed
    // anew from the whole drag, not moved on from the last frame.
    EXPECT_EQ(p2->position(), (Vec3{300 - 30, 60 + 40, -100}));
    EXPECT_EQ(p0->position(), (Vec3{0, 100, 0}));
}

TEST_F(BotCurveTest, WithoutAnOpponentCharacterTheCurveStaysPut) {
    frames(3);
    EXPECT_EQ(p1->position(), (Vec3{40, 200, -50}));
    EXPECT_EQ(loggedErrors("BezierCurveBOT"), 0);
}

TEST_F(BotCurveTest, SamplesEndOnTheLastPoint) {
    frames();
    auto samples = roundtest::getField(*curve, "positions").asList();
    ASSERT_EQ(samples.size(), 50u);
    // Sample i lies at t = (i + 1) / 50, so index 24 is the middle and index 49 is t = 1, the last
    // point.
    EXPECT_EQ(samples[49].asVec3(), p2->position());
    EXPECT_EQ(samples[24].asVec3(), BezierCurveBOT::CalculateQuadraticBezierPoint(
                                        0.5f, p0->position(), p1->position(), p2->position()));
}

TEST_F(BotCurveTest, MoreSamplesThanTheBufferHoldsAreRefused) {
    // The buffer holds 50 entries, so asking for 60 must stop with a logged error rather than
    // write past the end.
    roundtest::setField(*curve, "numPoints", 60);
    frames();
    EXPECT_GE(loggedErrors("index out of range"), 1);
}

} // namespace
