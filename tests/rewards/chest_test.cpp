/*
 * Runs a chest panel through real engine frames and checks the stored wallet, the labels and which
 * parts are active. The fixture builds the panel by hand with three chests, three keys, a star and
 * a continue button. The first frame fills in the chest amounts, so a test that needs known
 * amounts writes them after that frame. Opening a chest adds its label's amount to a running haul,
 * and the last key stores the haul in the wallet and starts a count that moves the labels by 5 a
 * frame.
 */
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "rewards/ChestUI.h"
#include "rewards_fixture.h"

namespace {

class ChestTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        panel = &object("ChestScreen");
        chest = &panel->addComponent<ChestUI>();
        for (int c = 0; c < 3; ++c)
            chest->coinQuantities.push_back(label(*panel, "Chest" + std::to_string(c)));
        for (int k = 0; k < 3; ++k) chest->keyList.push_back(object("Key" + std::to_string(k), panel).ref());
        chest->starImg = object("Star", panel).ref();
        chest->starImg->setActive(false);
        chest->contBtn = object("Continue", panel).ref();
        chest->contBtn->setActive(false);
        chest->winCoinTx = label(*panel, "Haul");
        chest->totCoinTx = label(*panel, "Total");
    }
    rt::Text& chestLabel(int c) { return *chest->coinQuantities[static_cast<size_t>(c)]; }
    // The label itself tells GetCoin which chest was opened, and the amount is read from its text
    // at that moment.
    void open(int c) { chest->GetCoin(&chestLabel(c)); }
    // Reads each key's own flag, so a key under a hidden panel still counts as shown until it is
    // spent.
    int keysShown() const {
        int shown = 0;
        for (const auto& key : chest->keyList) shown += key->activeSelf() ? 1 : 0;
        return shown;
    }

    rt::GameObject* panel = nullptr;
    ChestUI* chest = nullptr;
};

// The haul is 40 + 85 + 25 = 150, so the wallet goes from 200 to 350 in one write while the labels
// take 30 steps of 5 to catch up.
TEST_F(ChestTest, TheLastKeyPaysTheWholeHaulAtOnceThenCountsItOverAndShowsTheStar) {
    setWallet(200);
    frames(1);
    EXPECT_EQ(ChestUI::chestUI.get(), chest);
    EXPECT_EQ(chest->totCoinTx->text, "200");
    const char* amounts[] = {"40", "85", "25"};
    for (int c = 0; c < 3; ++c) chestLabel(c).text = amounts[c];

    open(0);
    open(1);
    EXPECT_EQ(keysShown(), 1);
    // Two of three keys are spent, so the haul is still pending and nothing has been stored.
    EXPECT_EQ(wallet(), 200);
    EXPECT_FALSE(chest->starImg->activeSelf());

    open(2);
    EXPECT_EQ(keysShown(), 0);
    EXPECT_EQ(wallet(), 350);
    EXPECT_TRUE(chest->starImg->activeSelf());
    for (int step = 1; step <= 30; ++step) {
        frames(1);
        EXPECT_EQ(chest->winCoinTx->text, std::to_string(150 - 5 * step)) << "step " << step;
        EXPECT_EQ(chest->totCoinTx->text, std::to_string(200 + 5 * step)) << "step " << step;
    }
    // Step 30 brought the haul label to 0; one more frame is needed to notice that and end the
    // count.
    frames(1);
    EXPECT_FALSE(chest->control);
    EXPECT_EQ(chest->winCoinTx->text, "0");
    EXPECT_EQ(wallet(), 350) << "nothing is stored while counting";

    // Two seconds after the third opening; 31 frames have passed.
    frames(88);
    EXPECT_TRUE(chest->starImg->activeSelf());
    EXPECT_FALSE(chest->contBtn->activeSelf());
    // This is frame 120 after the third opening, two seconds at 60 frames a second, when the star
    // gives way to the continue button.
    frames(1);
    EXPECT_FALSE(chest->starImg->activeSelf());
    EXPECT_TRUE(chest->contBtn->activeSelf());
}

// The first step of 5 from INT_MAX - 3 would pass the limit by 2, so the label has to hold at
// INT_MAX. The amount of 100 takes 20 steps, which the 25 frames cover.
TEST_F(ChestTest, ACountPastTheIntegerLimitStopsAtIt) {
    setWallet(INT_MAX - 3);
    frames(1);
    EXPECT_TRUE(call(*chest, "winCoin", 100));
    frames(25);
    EXPECT_EQ(chest->totCoinTx->text, std::to_string(INT_MAX));
    EXPECT_EQ(loggedProblems(), 0u);
}

TEST_F(ChestTest, OpeningsAfterTheLastKeyPayNothing) {
    frames(1);
    for (int c = 0; c < 3; ++c) open(c);
    const int paid = wallet();
    frames(40);
    open(0);
    chest->openChest();
    // Together with the 40 frames before it this gives 80, enough for even the largest haul of 3 *
    // 100, which needs 60 steps and a closing frame.
    frames(40);
    EXPECT_EQ(wallet(), paid);
    EXPECT_EQ(chest->i, 3);
    EXPECT_FALSE(chest->control);
}

// Chest 0 is counted twice and chest 1 once: 30 + 30 + 50 = 110.
TEST_F(ChestTest, OpeningTheSameChestTwiceSpendsTwoKeysAndAddsItTwice) {
    frames(1);
    chestLabel(0).text = "30";
    chestLabel(1).text = "50";
    open(0);
    open(0);
    EXPECT_EQ(keysShown(), 1);
    open(1);
    EXPECT_EQ(wallet(), 110);
}

TEST_F(ChestTest, NoCoinsAreAddedWithoutAKeyToSpend) {
    frames(1);
    chestLabel(0).text = "100";
    chestLabel(1).text = "25";
    panel->setActive(false); // keys hidden with the panel: none can be spent
    // Five tries are more than the three keys, so a try that spent a key in secret would leave too
    // few for the openings below.
    for (int tries = 0; tries < 5; ++tries) open(0);
    panel->setActive(true);
    EXPECT_EQ(chest->gainedCoin, 0);
    open(1);
    open(1);
    open(1);
    // Three openings at 25 give 75; any of the failed tries at 100 would show up here.
    EXPECT_EQ(wallet(), 75);
}

TEST_F(ChestTest, ChestsWithoutKeysOrWithUnreadableAmountsPayNothing) {
    frames(1);
    chestLabel(0).text = "lots";
    // Uses call instead of open because the unreadable amount raises an error, which call reports
    // as false. The key must not be spent either.
    EXPECT_FALSE(call(*chest, "GetCoin", rt::Value(chestLabel(0).gameObject().id())));
    EXPECT_EQ(chest->gainedCoin, 0);
    EXPECT_EQ(keysShown(), 3);

    chest->keyList.clear();
    chestLabel(1).text = "40";
    open(1);
    EXPECT_EQ(wallet(), 0);
    EXPECT_FALSE(chest->starImg->activeSelf());
}

TEST_F(ChestTest, EveryDrawnAmountIsAMultipleOfFiveFrom25To100) {
    // The extra labels are added before the first frame so that they get drawn amounts too. With
    // 200 draws, all of the (100 - 25) / 5 + 1 = 16 possible values are very likely to turn up.
    for (int c = 3; c < 200; ++c) chest->coinQuantities.push_back(label(*panel, "Extra" + std::to_string(c)));
    frames(1);
    std::set<int> seen;
    for (const auto& quantity : chest->coinQuantities) {
        const int coins = rt::parseInt(quantity->text);
        EXPECT_EQ(coins % 5, 0);
        EXPECT_GE(coins, 25);
        EXPECT_LE(coins, 100);
        seen.insert(coins);
    }
    EXPECT_EQ(seen.size(), 16u);
}

// The panel offers as many keys as the player holds, up to one per icon, and a payout spends them.
TEST_F(ChestTest, OnlyTheKeysHeldCanBeSpentAndThePayoutSpendsThem) {
    struct Case {
        int held; // -1: a fresh installation, nothing stored
        int usable;
        int heldAfter;
    };
    for (const Case c : {Case{-1, 3, 0}, Case{5, 3, 2}, Case{1, 1, 0}, Case{0, 0, 0}}) {
        // Each case gets a new store and a new panel by running the fixture's steps by hand,
        // inside the pair the framework runs around the whole test.
        SetUp();
        setWallet(100);
        // The key is left out for -1, so the panel meets a store without it, which differs from a
        // stored 0.
        if (c.held >= 0) rt::prefs().setInt(prefKeys::ChestKeys, c.held);
        frames(1);
        EXPECT_EQ(keysShown(), c.usable) << c.held;
        EXPECT_EQ(chest->contBtn->activeSelf(), c.usable == 0) << "no key: the way out shows at once";
        for (int k = 0; k < 3; ++k) chestLabel(k).text = "40";
        // All three chests are tried even when fewer keys are usable; the surplus openings must
        // add nothing. Holding 5 keys, for example, pays 3 * 40 and leaves 2.
        for (int k = 0; k < 3; ++k) open(k);
        frames(30);
        EXPECT_EQ(wallet(), 100 + 40 * c.usable) << c.held;
        EXPECT_EQ(rt::prefs().getInt(prefKeys::ChestKeys), c.heldAfter) << c.held;
        TearDown();
    }
}

} // namespace
