/*
 * Plays throwing rounds against the Shooting component in a scene built in code and checks what
 * the player would see: counters, slider, gift bar and the panel that ends the round. Typically a
 * test puts tagged targets into the world, has SetObstacles count them, then delivers contacts
 * with hit() and moves game time on with runFor(). Contacts act at once, while panels wait on
 * routines that need frames. Where a test loops over several rounds they share one scene, so each
 * pass retags its leftover targets as Waste and, if time runs, clears win and lets pending
 * routines run out.
 */
#include "flow/PrefKeys.h"
#include "round_scene.h"

namespace {

class ShootingTest : public roundtest::RoundScene {
protected:
    // Three resting targets, one of each kind, gathered for the round.
    std::vector<rt::GameObject*> threeTargets() {
        std::vector<rt::GameObject*> t = {&target("Obstacle", {-20, 0, 0}),
                                          &target("MobileObstacle", {0, 0, 0}),
                                          &target("HangingObstacle", {20, 0, 0})};
        // Gathering has to come after the targets exist: it fixes the numbers for the round, here
        // 3 + 4 = 7 balls and 33 / 3 = 11 hundredths of progress per hit.
        shooting->SetObstacles();
        return t;
    }
};

TEST_F(ShootingTest, WakingSetsTheStaticInstanceBeforeAnyLevelIsBuilt) {
    EXPECT_EQ(Shooting::shooting.get(), shooting);
}

TEST_F(ShootingTest, SetUpGathersTargetsByKindAndShowsThePlayPanel) {
    target("Obstacle");
    target("Obstacle");
    target("MobileObstacle");
    target("HangingObstacle");
    target("Obstacle").setActive(false); // hidden targets are not part of the round
    target("BotObstacle");               // the opponent's, not the player's
    rt::GameObject& oldWaste = object("Struck", "Waste");
    ui->contBut->gameObject().setActive(false);
    ui->contBut->interactable = false;

    shooting->SetObstacles();
    EXPECT_EQ(shooting->obstacles.size(), 2u);
    EXPECT_EQ(shooting->mobileObstacles.size(), 1u);
    EXPECT_EQ(shooting->hangingObstacles.size(), 1u);
    EXPECT_TRUE(shooting->unmobileObstacles.empty());
    // One ball per gathered target plus four spare: 4 + 4 = 8. Counting the hidden target and the
    // BotObstacle as well would have made it 10.
    EXPECT_EQ(shooting->shootingLimit, 8);
    // Despite its name this counts down: it starts at the number of targets and a counted hit
    // takes one off.
    EXPECT_EQ(shooting->successfulHit, 4);
    EXPECT_EQ(shooting->obstacleCount, 4);
    EXPECT_EQ(shooting->obstacleCountStill, 4);
    EXPECT_EQ(ballsText->text, "Balls : 8");
    EXPECT_EQ(hitsText->text, "Hits : 0");
    EXPECT_TRUE(showing(ui->playScreen));
    EXPECT_FALSE(showing(ui->startScreen));
    EXPECT_TRUE(ui->contBut->gameObject().activeSelf());
    EXPECT_TRUE(ui->contBut->interactable);

    rt::ObjectRef waste = &oldWaste;
    frames();
    EXPECT_FALSE(waste) << "struck targets of the previous level are destroyed";
}

TEST_F(ShootingTest, SetUpWhileWonKeepsThePanelsButResetsTheCounters) {
    target("Obstacle");
    shooting->win = true;
    ui->WinGameUI();
    ui->contBut->interactable = false;
    // With win still set, gathering leaves the win panel and the disabled button alone, yet one
    // target still gives 1 + 4 = 5 balls.
    shooting->SetObstacles();
    EXPECT_TRUE(showing(ui->winScreen));
    EXPECT_FALSE(showing(ui->playScreen));
    EXPECT_FALSE(ui->contBut->interactable);
    EXPECT_EQ(shooting->shootingLimit, 5);
    EXPECT_EQ(shooting->successfulHit, 1);
}

TEST_F(ShootingTest, LevelWithoutTargetsNeverEnds) {
    shooting->SetObstacles();
    EXPECT_EQ(ballsText->text, "Balls : 4");
    EXPECT_EQ(hitsText->text, "Hits : 0");
    EXPECT_EQ(shooting->successfulHit, 0);
    // A target-tagged object appearing later is counted, but the progress has no step to take.
    rt::GameObject& late = object("Late", "Obstacle");
    // hit() runs the handler contained, so an exception would end up in the log rather than fail
    // the test; that is why the log is checked below.
    hit(late);
    EXPECT_FALSE(shooting->win);
    EXPECT_EQ(progress(), 0.0f);
    EXPECT_EQ(loggedErrors("Shooting"), 0);
}

TEST_F(ShootingTest, ThreeHitsCountUpMoveTheSliderAndWin) {
    // Starting from 2.5 tells one increase (7.5) from a second one (12.5) and from a plain
    // overwrite (5).
    rt::prefs().setFloat(prefKeys::GiftBar, 2.5f);
    auto t = threeTargets();
    EXPECT_EQ(ballsText->text, "Balls : 7");
    EXPECT_EQ(hitsText->text, "Hits : 0");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        hit(*t[i]);
        EXPECT_EQ(hitsText->text, "Hits : " + std::to_string(i + 1));
        EXPECT_NEAR(progress(), 0.11f * (i + 1), 1e-6);
        EXPECT_EQ(sliderText->text, "% " + std::to_string(11 * (i + 1)));
        EXPECT_EQ(t[i]->tag(), "Waste");
        EXPECT_EQ(t[i]->parent(), nullptr);
        EXPECT_EQ(shooting->win, i == 2);
    }
    EXPECT_FALSE(character->allowShooting);
    EXPECT_EQ(aimLine->material, "idle");
    EXPECT_EQ(rt::prefs().getFloat(prefKeys::GiftBar), 7.5f);
    EXPECT_EQ(giftBar->value, 7.5f);

    // The win sequence: pose at once, the win panel 2 s after the winning hit.
    frames();
    // One frame has run; 1.9 s more stays just short of the 2 s wait and a further 0.2 s passes
    // it.
    EXPECT_TRUE(result->getBool("Win"));
    EXPECT_TRUE(giftBar->allow);
    runFor(1.9);
    EXPECT_FALSE(showing(ui->winScreen));
    runFor(0.2);
    EXPECT_TRUE(showing(ui->winScreen));
    EXPECT_FALSE(showing(ui->playScreen));
    // The watch keeps restarting the sequence until the flow clears the win; the gift bar never grows again.
    runFor(3);
    EXPECT_EQ(rt::prefs().getFloat(prefKeys::GiftBar), 7.5f);
    shooting->win = false;
    runFor(2.1);
    EXPECT_EQ(engine.pendingRoutines(), 0u);
}

TEST_F(ShootingTest, OnlyTargetsCountAndEachOnlyOnce) {
    auto t = threeTargets();
    rt::GameObject& floor = object("Floor", "Floor");
    rt::GameObject& plain = object("Crate");
    rt::GameObject& waste = object("Old", "Waste");
    for (rt::GameObject* o : {&floor, &plain, &waste, t[0], t[0]}) hit(*o);
    EXPECT_EQ(shooting->successfulHit, 2);
    EXPECT_EQ(hitsText->text, "Hits : 1");
    EXPECT_NEAR(progress(), 0.11f, 1e-6);
    EXPECT_EQ(plain.tag(), "Untagged");
    EXPECT_TRUE(shooting->allowIncrease);
}

TEST_F(ShootingTest, ProgressStepIsAWholeNumberOfHundredths) {
    // Integer division of 33 by the targets gathered: the step per hit.
    const std::pair<int, float> cases[] = {{1, 0.33f},  {2, 0.16f},  {3, 0.11f}, {4, 0.08f},
                                           {5, 0.06f},  {6, 0.05f},  {8, 0.04f}, {11, 0.03f},
                                           {16, 0.02f}, {33, 0.01f}, {34, 0.0f}, {50, 0.0f}};
    // Five targets give 33 / 5 = 6, so 0.06; from 34 targets on the division gives 0 and a hit
    // moves nothing.
    for (const auto& [n, step] : cases) {
        SCOPED_TRACE(n);
        for (int i = 0; i < n; ++i) target("Obstacle");
        shooting->SetObstacles();
        // A start of 0.2 keeps even the largest step, 0.2 + 0.33 = 0.53, well below the point
        // where progress snaps to full.
        slider->setValue(0.2f);
        hit(*rt::world().findWithTag("Obstacle"));
        EXPECT_NEAR(progress(), 0.2f + step, 1e-6);
        for (rt::GameObject* o : rt::world().findAllWithTag("Obstacle")) o->setTag("Waste");
    }
}

TEST_F(ShootingTest, ProgressSnapsToFullFromNinetySevenHundredths) {
    // Three targets make the step 0.11: 0.85 ends at 0.96 and stays, 0.86 reaches 0.97 and jumps
    // to 1.
    const std::pair<float, float> cases[] = {{0.85f, 0.96f}, {0.86f, 1.0f}, {0.90f, 1.0f}, {0.5f, 0.61f}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        target("Obstacle");
        target("Obstacle");
        target("Obstacle");
        shooting->SetObstacles();
        slider->setValue(before);
        hit(*rt::world().findWithTag("Obstacle"));
        EXPECT_NEAR(progress(), after, 1e-6);
        // The percentage is cut, not rounded, so it is worked out from the slider's own float: a
        // value a hair under 0.96 reads 95.
        EXPECT_EQ(sliderText->text, "% " + std::to_string(static_cast<int>(progress() * 100)));
        for (rt::GameObject* o : rt::world().findAllWithTag("Obstacle")) o->setTag("Waste");
    }
    EXPECT_EQ(sliderText->text, "% 61");
}

TEST_F(ShootingTest, LoseSequenceOpensTheStoredLosePanelTwoSecondsLater) {
    struct Case {
        int storedType;
        bool lastTargetFalls;
        bool lose, lose2;
    };
    // Stored type 1 opens loseScreen2 and 0 opens loseScreen; a win during the wait opens neither.
    const Case cases[] = {{1, false, false, true}, {0, false, true, false}, {1, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedType);
        SCOPED_TRACE(c.lastTargetFalls);
        ui->PlayGameUI();
        ui->loseScreen->setActive(false);
        ui->loseScreen2->setActive(false);
        rt::prefs().setInt(prefKeys::LoseType, c.storedType);
        rt::GameObject& last = target("Obstacle");
        shooting->SetObstacles();
        result->setBool("Lose", false);

        shooting->startRoutine(shooting->WaitSceneLose());
        EXPECT_TRUE(result->getBool("Lose"));
        runFor(1);
        // This is the only target, so striking it 1 s into the 2 s wait wins the round and the
        // lose panel must stay shut.
        if (c.lastTargetFalls) hit(last);
        runFor(0.9);
        EXPECT_FALSE(showing(ui->loseScreen2));
        EXPECT_FALSE(showing(ui->loseScreen));
        runFor(0.2);
        EXPECT_EQ(showing(ui->loseScreen), c.lose);
        EXPECT_EQ(showing(ui->loseScreen2), c.lose2);
        shooting->win = false;
        runFor(2.1);
        for (rt::GameObject* o : rt::world().findAllWithTag("Obstacle")) o->setTag("Waste");
    }
}

TEST_F(ShootingTest, LastBallWithTargetsLeftLosesFourSecondsAfterTheRelease) {
    for (bool lastTargetFalls : {false, true}) {
        SCOPED_TRACE(lastTargetFalls);
        ui->PlayGameUI();
        rt::prefs().setInt(prefKeys::LoseType, 1);
        rt::GameObject& last = target("Obstacle");
        shooting->SetObstacles();
        shooting->shootingLimit = 1;
        // The result character is the player's own, whose count-off clears "Lose" as the sequence sets it.
        character->animator = result;

        character->WaitBallFunc(); // the release of the last ball
        EXPECT_EQ(ballsText->text, "Balls : 0");
        // The first 2 s are the wait after the release; the lose sequence then waits 2 s more, so
        // the panel is due at 4 s: shut at 3.9, open at 4.1.
        runFor(2.05);
        EXPECT_FALSE(character->allowShooting);
        EXPECT_EQ(aimLine->material, "idle");
        EXPECT_FALSE(result->getBool("Lose"));
        runFor(1);
        if (lastTargetFalls) hit(last);
        runFor(0.85);
        EXPECT_FALSE(showing(ui->loseScreen2));
        runFor(0.2);
        EXPECT_EQ(showing(ui->loseScreen2), !lastTargetFalls);
        EXPECT_FALSE(showing(ui->loseScreen));
        runFor(1);
        // Struck at about 3.05 s, the last target brings the win panel at about 5.05 s; this looks
        // at 5.1 s.
        EXPECT_EQ(showing(ui->winScreen), lastTargetFalls);
        shooting->win = false;
        runFor(2.1);
        ui->loseScreen2->setActive(false);
        for (rt::GameObject* o : rt::world().findAllWithTag("Obstacle")) o->setTag("Waste");
    }
}

TEST_F(ShootingTest, RoundWithoutItsSceneLogsAndCountsNothing) {
    // The counters are scene content; a ball without them fails its contact and keeps its counts.
    auto t = threeTargets();
    shooting->hitsText.reset();
    hit(*t[0]);
    // The count has already dropped from 3 to 2 when the missing label makes the contact fail.
    EXPECT_EQ(shooting->successfulHit, 2);
    EXPECT_GE(loggedErrors("Shooting.onCollisionEnter"), 1);
}

TEST_F(ShootingTest, GiftBarGrowsByFiveFromWhatIsStored) {
    const std::pair<bool, float> cases[] = {{false, 5.0f}, {true, 12.5f}};
    for (const auto& [stored, expected] : cases) {
        if (stored)
            rt::prefs().setFloat(prefKeys::GiftBar, 7.5f);
        else
            rt::setPrefs(rt::makeMemoryPrefs());
        // Called directly, it adds 5 on each call, so the limit of one increase per win is kept
        // outside it. An absent key counts as 0: 0 + 5 = 5, then 7.5 + 5 = 12.5.
        shooting->IncreaseBar();
        EXPECT_EQ(rt::prefs().getFloat(prefKeys::GiftBar), expected);
        EXPECT_EQ(giftBar->value, expected);
    }
}

} // namespace
