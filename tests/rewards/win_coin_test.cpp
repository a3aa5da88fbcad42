/*
 * Plays reward claims one frame at a time and reads the labels and the wallet after each stretch.
 * The usual order is to set the wallet, let one frame pass so the total label shows it, then call
 * Gain, which takes the offer from the gained label and writes it with a plus sign on the amount
 * label. Each following frame credits five coins until the offer is covered, and the frame after
 * the last step clears the amount label. The panel's active state matters too: hiding it freezes a
 * count, and showing it again opens a new claim.
 */
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "rewards/WinCoinScript.h"
#include "rewards_fixture.h"

namespace {

class WinCoinTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        panel = &object("WinScreen");
        win = &panel->addComponent<WinCoinScript>();
        // The offer is plain label text that Gain parses, so a test changes the reward by
        // rewriting this text before the claim.
        win->gainedCoin = label(*panel, "Gained", "50");
        win->totCoinTx = label(*panel, "Total");
        win->amount = label(*panel, "Amount");
    }
    std::string total() const { return win->totCoinTx->text; }
    std::string amount() const { return win->amount->text; }

    rt::GameObject* panel = nullptr;
    WinCoinScript* win = nullptr;
};

TEST_F(WinCoinTest, ClaimCountsFivePerFrameSavingEveryStepAndEndsExactlyAtTheTotal) {
    setWallet(100);
    frames(1);
    EXPECT_EQ(WinCoinScript::winCoinScript.get(), win);
    EXPECT_EQ(total(), "100");

    win->Gain();
    EXPECT_EQ(amount(), "+50");
    // 50 coins at 5 a frame take 10 steps: the wallet reads 105 after the first and 150 after the
    // tenth. It is checked inside the loop because each step must be stored at once, not only the
    // final sum.
    for (int step = 1; step <= 10; ++step) {
        frames(1);
        EXPECT_EQ(total(), std::to_string(100 + 5 * step)) << "step " << step;
        EXPECT_EQ(wallet(), 100 + 5 * step) << "step " << step;
        EXPECT_EQ(amount(), "+50");
    }
    frames(1);
    EXPECT_EQ(amount(), "");
    EXPECT_FALSE(win->control);
    // Idle frames after the end show that the count does not run past the offer.
    frames(5);
    EXPECT_EQ(wallet(), 150);
    EXPECT_EQ(total(), "150");
}

TEST_F(WinCoinTest, AmountsThatAreNotPositiveMultiplesOfFive) {
    struct Case {
        const char* offered;
        int steps;
        int credited;
    };
    // Steps are whole fives, so an offer is rounded up: 12 takes 3 steps and pays 15. Zero and
    // negative offers take no step, yet their text still appears on the amount label until the
    // next frame.
    for (const Case c : {Case{"12", 3, 15}, Case{"5", 1, 5}, Case{"0", 0, 0}, Case{"-10", 0, 0}}) {
        SCOPED_TRACE(c.offered);
        // The fixture is already set up when the test body starts, so it is torn down first; every
        // case then gets a new panel whose claim is still open.
        TearDown();
        SetUp();
        setWallet(40);
        win->gainedCoin->text = c.offered;
        frames(1);
        win->Gain();
        frames(c.steps);
        EXPECT_EQ(wallet(), 40 + c.credited);
        EXPECT_EQ(amount(), std::string("+") + c.offered);
        frames(1);
        EXPECT_EQ(amount(), "");
        EXPECT_EQ(wallet(), 40 + c.credited);
    }
}

TEST_F(WinCoinTest, AnOfferDoubledByTheAdvertIsWhatTheClaimPays) {
    frames(1);
    // This must be a reference: the doubled number has to land in the label itself, since the
    // claim reads the label and not a stored amount.
    auto& offer = WinCoinScript::winCoinScript->gainedCoin->text;
    offer = std::to_string(rt::parseInt(offer) * 2);
    win->Gain();
    frames(25);
    EXPECT_EQ(wallet(), 100);
}

TEST_F(WinCoinTest, TheRewardIsPaidOncePerShowingOfThePanel) {
    frames(1);
    win->Gain();
    frames(3);
    win->Gain(); // during the count
    frames(20);
    win->Gain(); // after it
    frames(20);
    EXPECT_EQ(wallet(), 50);
    // One logged problem for each of the two refused claims.
    EXPECT_EQ(loggedProblems(), 2u);

    // The next win shows the panel again with a new reward to claim.
    panel->setActive(false);
    frames(1);
    panel->setActive(true);
    win->Gain();
    frames(20);
    EXPECT_EQ(wallet(), 100);
}

TEST_F(WinCoinTest, ASecondCountRestartsFromTheCoinsAlreadyCredited) {
    setWallet(10);
    frames(1);
    win->winCoin(50);
    frames(4); // 30 credited so far
    // 10 in the wallet plus 4 steps of 5 makes 30. The second call then counts a full 50 from
    // there, giving 80 after 10 more frames.
    EXPECT_EQ(wallet(), 30);
    win->winCoin(50);
    frames(10);
    EXPECT_EQ(wallet(), 80) << "the 30 credited before the restart all stay";
    frames(1);
    EXPECT_FALSE(win->control);
    EXPECT_EQ(amount(), "") << "winCoin leaves the amount label alone";
}

TEST_F(WinCoinTest, AnOfferThatIsNotANumberChangesNothing) {
    setWallet(20);
    frames(1);
    win->gainedCoin->text = "fifty";
    // The claim goes through the fixture's helper, which reports the failure as false. The text
    // must be parsed before any state changes, or the label and the claim would be used up by a
    // bad offer.
    EXPECT_FALSE(call(*win, "Gain"));
    EXPECT_EQ(loggedProblems(), 1u);
    EXPECT_EQ(amount(), "");
    EXPECT_FALSE(win->control);
    // The claim is still open once the offer reads as a number.
    win->gainedCoin->text = "10";
    win->Gain();
    frames(3);
    EXPECT_EQ(wallet(), 30);
}

TEST_F(WinCoinTest, WalletChangesElsewhereShowNextFrameAndAreKeptByAFrozenCount) {
    frames(1);
    setWallet(70);
    frames(1);
    EXPECT_EQ(total(), "70");

    win->Gain();
    // Two steps bring 70 to 80, and 150 from elsewhere makes 230. The remaining 40 coins then take
    // 8 frames and give 270. This works only if each step adds to the current wallet; writing a
    // total planned at the claim would lose the 150.
    frames(2); // 80
    panel->setActive(false);
    setWallet(wallet() + 150); // the chest pays while the win panel is away
    frames(3);
    panel->setActive(true);
    frames(10);
    EXPECT_EQ(wallet(), 70 + 150 + 50);
}

// An advert that pays after the claim adds its coins to the running count, or counts them on its own.
TEST_F(WinCoinTest, CoinsPaidOnTopOfAClaimAreCountedOntoTheWallet) {
    // After 3 frames the first count is still running, so both amounts share it; after 30 it is
    // long over and the extra coins need a count of their own. Both ways end at 200.
    for (int afterFrames : {3, 30}) {
        SetUp();
        setWallet(100);
        frames(1);
        win->Gain();
        frames(afterFrames);
        win->payMore(50);
        frames(40);
        EXPECT_EQ(wallet(), 200) << afterFrames;
        EXPECT_EQ(total(), "200") << afterFrames;
        EXPECT_EQ(amount(), "") << afterFrames;
        TearDown();
    }
}

} // namespace
