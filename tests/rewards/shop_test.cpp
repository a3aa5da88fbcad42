/*
 * Buys items from a hand-built shop panel and follows the money in two places: the stored wallet,
 * which takes the price at once, and the labels, which count down by 5 a frame afterwards. The
 * labels are also what the shop reads back, for the price and for the amount shown as owned, so
 * several tests write to them directly. Frames must pass between purchases, because a new one is
 * refused while a count runs.
 */
#include <climits>
#include <string>

#include "rewards/ShopManager.h"
#include "rewards_fixture.h"

namespace {

class ShopTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        panel = &object("ShopScreen");
        shop = &panel->addComponent<ShopManager>();
        shop->mainCustomImage = image(*panel, "Main", "plain");
        shop->boughtScreen = object("Bought", panel).ref();
        // Starts hidden so that a purchase is what brings it up.
        shop->boughtScreen->setActive(false);
        for (int item = 0; item < 2; ++item) {
            shop->customImages.push_back(
                image(*panel, "Item" + std::to_string(item), "item" + std::to_string(item)));
            shop->buyButtons.push_back(button(*panel, "Buy" + std::to_string(item)));
        }
        shop->totalCoin = label(*panel, "Total");
        shop->priceText = label(*panel, "Price", "100");
    }
    rt::Button& buyButton(int item) { return *shop->buyButtons[static_cast<size_t>(item)]; }
    // Checks the three marks a purchase leaves: the bought screen, the main picture and the
    // running count. The wallet is not among them, so tests check it separately.
    bool nothingBought() const {
        return !shop->boughtScreen->activeSelf() && shop->mainCustomImage->sprite.name == "plain" &&
               !shop->control;
    }

    rt::GameObject* panel = nullptr;
    ShopManager* shop = nullptr;
};

TEST_F(ShopTest, BuyingPaysAtOnceThenCountsBothLabelsDownAndHidesTheButton) {
    setWallet(500);
    frames(1);
    EXPECT_EQ(shop->totalCoin->text, "500");
    shop->buy(1);
    EXPECT_EQ(wallet(), 400);
    EXPECT_TRUE(shop->boughtScreen->activeSelf());
    EXPECT_EQ(shop->mainCustomImage->sprite.name, "item1");
    // The price of 100 takes 20 steps, from 495 and 95 down to 400 and 0, and the button stays
    // visible through all of them; the frame after the last step hides it.
    for (int step = 1; step <= 20; ++step) {
        frames(1);
        EXPECT_EQ(shop->totalCoin->text, std::to_string(500 - 5 * step)) << "step " << step;
        EXPECT_EQ(shop->priceText->text, std::to_string(100 - 5 * step)) << "step " << step;
        EXPECT_TRUE(buyButton(1).gameObject().activeSelf());
    }
    frames(1);
    EXPECT_FALSE(buyButton(1).gameObject().activeSelf());
    EXPECT_TRUE(buyButton(0).gameObject().activeSelf());
    EXPECT_EQ(wallet(), 400);
}

// After 24 steps the price label still reads 1, so a further step takes it to 121 - 125 = -4 and
// the wallet label to 500 - 125 = 375. The stored wallet is 500 - 121 = 379.
TEST_F(ShopTest, APriceThatIsNotAMultipleOfFiveLeavesTheLabelsOvershootingButStoresTheExactPrice) {
    setWallet(500);
    shop->priceText->text = "121";
    frames(1);
    shop->buy(0);
    frames(30);
    EXPECT_EQ(shop->priceText->text, "-4");
    EXPECT_EQ(shop->totalCoin->text, "375");
    EXPECT_EQ(wallet(), 379);
}

// 1000000 is a value that general floating-point formatting can write as 1e+06, which would not
// read back as a whole number.
TEST_F(ShopTest, LabelsStayWholeNumbersTheShopCanReadBack) {
    setWallet(1000100);
    frames(1);
    shop->buy(0);
    frames(20);
    EXPECT_EQ(shop->totalCoin->text, "1000000");
    frames(2);
    // oldCoin holds what the shop read back from its own label.
    EXPECT_EQ(shop->oldCoin, 1000000);
    EXPECT_EQ(loggedProblems(), 0u);
}

// A wallet at the bottom of 32 bits counted further down stops there instead of writing a label the
// shop cannot read back, which would log an error every frame.
TEST_F(ShopTest, ACountPastTheIntegerLimitStopsAtIt) {
    // The first step of 5 would already go 2 below the limit. loseCoin is called directly, since a
    // purchase from such a wallet would be refused.
    setWallet(INT_MIN + 3);
    frames(1);
    EXPECT_TRUE(call(*shop, "loseCoin", 100));
    frames(25);
    EXPECT_EQ(shop->totalCoin->text, std::to_string(INT_MIN));
    EXPECT_EQ(shop->oldCoin, INT_MIN);
    EXPECT_EQ(loggedProblems(), 0u);
}

TEST_F(ShopTest, APurchaseTheWalletCannotPayIsRefusedAndChangesNothing) {
    setWallet(60);
    frames(1);
    shop->buy(0);
    frames(30);
    EXPECT_EQ(wallet(), 60);
    EXPECT_TRUE(nothingBought());
    EXPECT_EQ(shop->totalCoin->text, "60");
    EXPECT_TRUE(buyButton(0).interactable) << "before any purchase a dear price disables nothing";
    EXPECT_EQ(loggedProblems(), 1u);
}

// With two items, -1 and 2 are the nearest ids outside the range. A negative price must be refused
// too, or buying would add 50 to the wallet.
TEST_F(ShopTest, BadCallsAreRefused) {
    setWallet(1000);
    frames(1);
    for (int id : {-1, 2}) {
        shop->buy(id);
        EXPECT_TRUE(nothingBought()) << id;
    }
    shop->priceText->text = "-50";
    shop->buy(0);
    EXPECT_TRUE(nothingBought());
    EXPECT_EQ(wallet(), 1000);
    // Two bad ids and one negative price, each logged once.
    EXPECT_EQ(loggedProblems(), 3u);

    // An unreadable price shows the bought panel, as the button asked, but takes nothing.
    shop->priceText->text = "ten";
    EXPECT_FALSE(call(*shop, "buy", 0));
    EXPECT_TRUE(shop->boughtScreen->activeSelf());
    EXPECT_FALSE(shop->control);
    EXPECT_EQ(wallet(), 1000);
}

TEST_F(ShopTest, NoSecondPurchaseWhileTheFirstIsCounted) {
    setWallet(500);
    frames(1);
    shop->buy(0);
    frames(5);
    // Only 5 of the 20 steps are done, so this purchase is refused, and the wallet pays for one
    // item only.
    shop->buy(1);
    frames(30);
    EXPECT_EQ(wallet(), 400);
    EXPECT_EQ(shop->totalCoin->text, "400");
}

TEST_F(ShopTest, TheUsedButtonIsDisabledWhileTheWalletLabelShowsLessThanThePrice) {
    setWallet(150);
    frames(1);
    shop->buy(0);
    EXPECT_TRUE(buyButton(0).interactable);
    frames(21);
    EXPECT_EQ(shop->priceText->text, "0");
    EXPECT_TRUE(buyButton(0).interactable);
    // The wallet label is compared with the price label every frame: 50 covered a price of 0 but
    // not 60. Only the button used last follows this check.
    shop->priceText->text = "60"; // the label now reads 50
    frames(1);
    EXPECT_FALSE(buyButton(0).interactable);
    EXPECT_TRUE(buyButton(1).interactable);
}

// Each item is charged its own price, and a label the last count left at 0 still prices its items.
TEST_F(ShopTest, EveryPurchaseTakesItsOwnItemsPrice) {
    // With own labels the items cost 100 and 250, leaving 650. With the shared label the first
    // count ends at 0, yet the second item must still cost 100, leaving 800.
    struct Case {
        const char* name;
        bool ownLabels; // each item has its price label, or both share `priceText`
        int left;       // wallet after buying item 0, then item 1, from 1000
    };
    for (const Case c :
         {Case{"own labels", true, 1000 - 100 - 250}, Case{"shared label", false, 1000 - 2 * 100}}) {
        // A new store and panel for each case; the price labels are added afterwards because the
        // fixture leaves that list empty.
        SetUp();
        if (c.ownLabels)
            for (const char* price : {"100", "250"})
                shop->priceTexts.push_back(label(*panel, std::string("Price") + price, price));
        setWallet(1000);
        frames(1);
        shop->buy(0);
        // The dearest item takes 250 / 5 = 50 steps and a closing frame, so 60 frames end any
        // count here.
        frames(60);
        shop->buy(1);
        frames(60);
        EXPECT_EQ(wallet(), c.left) << c.name;
        EXPECT_EQ(shop->totalCoin->text, std::to_string(c.left)) << c.name;
        EXPECT_EQ(loggedProblems(), 0u) << c.name;
        TearDown();
    }
}

} // namespace
