#include "platform/ui/image.h"
#include "platform/ui/scene_event.h"
#include "round/EnemyUIController.h"
#include "round_world.h"

namespace {

class TallyTest : public roundtest::RoundWorld {
protected:
    void SetUp() override {
        RoundWorld::SetUp();
        rt::GameObject& panel = object("PlayScreen");
        tally = &panel.addComponent<EnemyUIController>();
        tally->baseIcon = rt::Sprite{"enemy"};
        tally->tickIcon = rt::Sprite{"tick"};
        for (int i = 0; i < 5; ++i) {
            auto& icon = object("Icon" + std::to_string(i), "Untagged", &panel).addComponent<rt::Image>();
            icon.sprite = rt::Sprite{"enemy"};
            icons.push_back(&icon);
            tally->enemysIcon.push_back(&icon);
            tally->enemysSprite.push_back(&icon);
        }
        frames();
    }
    std::string shown() const {
        std::string s;
        for (rt::Image* i : icons) s += i->gameObject().activeSelf() ? '1' : '0';
        return s;
    }
    std::string ticked() const {
        std::string s;
        for (rt::Image* i : icons) s += i->sprite.name == "tick" ? 'x' : '.';
        return s;
    }

    EnemyUIController* tally = nullptr;
    std::vector<rt::Image*> icons;
};

TEST_F(TallyTest, WakingSetsTheStaticInstance) { EXPECT_EQ(EnemyUIController::enemyUIControl.get(), tally); }

TEST_F(TallyTest, CountShowsThatManyIconsFromTheFirst) {
    const std::pair<int, const char*> cases[] = {{3, "11100"}, {0, "00000"}, {5, "11111"}, {1, "10000"}};
    for (const auto& [count, expected] : cases) {
        SCOPED_TRACE(count);
        tally->SetTotalCount(count);
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(tally->x, 0);
        EXPECT_EQ(tally->k, 0);
    }
}

TEST_F(TallyTest, TicksGoInOrderAndANewCountStartsUnticked) {
    tally->SetTotalCount(3);
    tally->TickEnemy();
    EXPECT_EQ(ticked(), "x....");
    tally->TickEnemy();
    tally->TickEnemy();
    EXPECT_EQ(ticked(), "xxx..");

    // A new level counts its opponents afresh: the old ticks go back to the base icon, and an icon
    // the scene drew with a picture of its own keeps it.
    icons[4]->sprite = rt::Sprite{"air"};
    tally->SetTotalCount(4);
    EXPECT_EQ(ticked(), ".....");
    EXPECT_EQ(icons[0]->sprite.name, "enemy");
    EXPECT_EQ(icons[4]->sprite.name, "air");
    tally->TickEnemy();
    EXPECT_EQ(ticked(), "x....");
    EXPECT_EQ(tally->x, 1);
}

TEST_F(TallyTest, OutOfRangeCallsFailWithoutHarm) {
    // Too many: every icon is shown before the missing sixth fails.
    EXPECT_THROW(tally->SetTotalCount(6), rt::IndexOutOfRange);
    EXPECT_EQ(shown(), "11111");

    tally->SetTotalCount(5);
    for (int i = 0; i < 5; ++i) tally->TickEnemy();
    EXPECT_THROW(tally->TickEnemy(), rt::IndexOutOfRange);
    EXPECT_EQ(tally->x, 5);
    EXPECT_EQ(ticked(), "xxxxx");
}

TEST_F(TallyTest, SceneEventsDriveTheTally) {
    // The shape the level scene uses: the play panel counts the opponents when it is shown, and each
    // opponent knocked over ticks one off.
    rt::GameObject& counter = object("Counter");
    counter.setActive(false);
    auto& onShown = counter.addComponent<rt::SceneEvent>();
    onShown.onShown.push_back(
        {tally->gameObject().ref(), "EnemyUIController", "SetTotalCount", rt::Value(2)});
    rt::GameObject& target = object("BotTarget", "BotObstacle");
    auto& onHit = target.addComponent<rt::SceneEvent>();
    onHit.onContact.push_back({tally->gameObject().ref(), "EnemyUIController", "TickEnemy", rt::Value()});

    counter.setActive(true);
    EXPECT_EQ(shown(), "11000");
    onHit.onCollisionEnter(object("Ball"));
    EXPECT_EQ(ticked(), "x....");
}

} // namespace
