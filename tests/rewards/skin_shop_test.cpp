/*
 * Tests a shop whose items are bought once and then switched between, with the state kept in
 * preferences: one bought flag and one use flag per item, and the index of the current picture.
 * The shop creates or repairs those keys in its first frame and sets the buttons from them, so
 * stored state is prepared before that frame and checked after it. Purchases store everything at
 * once while the wallet label counts down by 5 a frame. The last tests carry the state over a
 * restart and onto the character's colour.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/mesh_renderer.h"
#include "rewards/CharacterSkin.h"
#include "rewards/NewShopManager.h"
#include "rewards_fixture.h"

namespace {

// Three skins priced 100, 200 and 400.
class SkinShopTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        buildShop();
    }
    // Kept apart from SetUp so that the restart test can build a second panel without resetting
    // the store.
    void buildShop() {
        panel = &object("SkinShop");
        shop = &panel->addComponent<NewShopManager>();
        shop->mainCustomImage = image(*panel, "Main", "scene picture");
        shop->totalCoin = label(*panel, "Total");
        const char* prices[] = {"100", "200", "400"};
        for (int item = 0; item < 3; ++item) {
            const std::string n = std::to_string(item);
            shop->customImages.push_back(image(*panel, "Skin" + n, "skin" + n));
            shop->buyButtons.push_back(button(*panel, "Buy" + n));
            shop->useButtons.push_back(button(*panel, "Use" + n));
            shop->priceTexts.push_back(label(*panel, "Price" + n, prices[item]));
        }
    }
    rt::Button& buyButton(int i) { return *shop->buyButtons[static_cast<size_t>(i)]; }
    rt::Button& useButton(int i) { return *shop->useButtons[static_cast<size_t>(i)]; }
    static int bought(int i) { return rt::prefs().getInt(prefKeys::buttonKey(i)); }
    static int inUse(int i) { return rt::prefs().getInt(prefKeys::useKey(i)); }
    static void store(const std::string& key, int v) { rt::prefs().setInt(key, v); }
    // The item state as the buttons show it: 'b' buyable, 'd' buy disabled, 'u' usable, 'i' in use.
    std::string shown() {
        // Gives one letter per item, in order. An active buy button is looked at first, so the use
        // button only matters once the buy button is gone; '?' means neither is active.
        std::string out;
        for (int i = 0; i < 3; ++i) {
            if (buyButton(i).gameObject().activeSelf())
                out += buyButton(i).interactable ? 'b' : 'd';
            else if (useButton(i).gameObject().activeSelf())
                out += useButton(i).interactable ? 'u' : 'i';
            else
                out += '?';
        }
        return out;
    }

    rt::GameObject* panel = nullptr;
    NewShopManager* shop = nullptr;
};

// A wallet of 250 covers 100 and 200 but not 400, hence "bbd". With no picture stored, the index
// reads as 0 and the first skin is shown.
TEST_F(SkinShopTest, AFreshInstallationCreatesTheKeysAndOffersWhatTheWalletPays) {
    setWallet(250);
    frames(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rt::prefs().hasKey(prefKeys::buttonKey(i)));
        EXPECT_TRUE(rt::prefs().hasKey(prefKeys::useKey(i)));
        EXPECT_EQ(bought(i), 0);
        EXPECT_EQ(inUse(i), 0);
    }
    EXPECT_EQ(shop->mainCustomImage->sprite.name, "skin0");
    EXPECT_EQ(shop->totalCoin->text, "250");
    EXPECT_EQ(shown(), "bbd");
}

// Only an integer 1 counts as set: the stored 2 and the float 1.0 both become integer 0. The
// wallet is empty, so the two unbought items show as disabled.
TEST_F(SkinShopTest, TheCreationPassKeepsOnesAndRewritesEverythingElse) {
    store(prefKeys::buttonKey(0), 1);
    store(prefKeys::useKey(0), 1);
    store(prefKeys::buttonKey(1), 2);
    rt::prefs().setFloat(prefKeys::useKey(2), 1.0f);
    store(prefKeys::Image, 7); // not an item: the scene's picture stays
    frames(1);
    EXPECT_EQ(bought(0), 1);
    EXPECT_EQ(inUse(0), 1);
    EXPECT_EQ(bought(1), 0);
    EXPECT_EQ(inUse(2), 0);
    EXPECT_EQ(rt::prefs().entries().at(prefKeys::useKey(2)).type, rt::PrefType::Int);
    EXPECT_EQ(shop->mainCustomImage->sprite.name, "scene picture");
    EXPECT_EQ(shown(), "idd");
}

// The wallet drops from 350 to 150 at once, while its label needs 200 / 5 = 40 steps. The buy
// buttons follow the label and not the stored wallet.
TEST_F(SkinShopTest, BuyingPaysAtOnceCountsTheWalletDownAndPutsTheSkinInUse) {
    setWallet(350);
    frames(1);
    shop->buy(2); // 400 is more than the wallet: refused
    EXPECT_EQ(wallet(), 350);
    shop->priceTexts[2]->text = "200";
    frames(1);
    shop->buy(2);
    EXPECT_EQ(wallet(), 150);
    EXPECT_EQ(rt::prefs().getInt(prefKeys::Image), 2);
    EXPECT_EQ(bought(2), 1);
    EXPECT_EQ(inUse(2), 1);
    EXPECT_EQ(shop->mainCustomImage->sprite.name, "skin2");

    std::vector<std::string> states;
    for (int step = 1; step <= 40; ++step) {
        frames(1);
        EXPECT_EQ(shop->totalCoin->text, std::to_string(350 - 5 * step)) << "step " << step;
        states.push_back(shown());
    }
    EXPECT_EQ(states.front(), "bbi");
    // Index 29 is step 30, where the label reads 350 - 150 = 200 and still covers item 1's price
    // of 200; one step later it does not. Item 0 at 100 stays within reach to the end.
    EXPECT_EQ(states[29], "bbi") << "wallet label 200";
    EXPECT_EQ(states[30], "bdi") << "wallet label 195";
    EXPECT_EQ(states[39], "bdi");
    // Further frames must not move the label past the stored amount.
    frames(5);
    EXPECT_EQ(shop->totalCoin->text, "150");
    EXPECT_EQ(wallet(), 150);
}

// Items 0 and 2 are bought and item 2 is in use; item 1 is only affordable, so it shows 'b'
// throughout and its use flag must stay 0.
TEST_F(SkinShopTest, UseSwitchesTheSkinInUseAmongTheBoughtOnes) {
    for (int i : {0, 2}) store(prefKeys::buttonKey(i), 1);
    store(prefKeys::useKey(2), 1);
    setWallet(250);
    frames(1);
    EXPECT_EQ(shown(), "ubi");
    shop->use(0);
    EXPECT_EQ(rt::prefs().getInt(prefKeys::Image), 0);
    EXPECT_EQ(inUse(0), 1);
    EXPECT_EQ(inUse(2), 0);
    EXPECT_EQ(inUse(1), 0);
    frames(1);
    EXPECT_EQ(shown(), "ibu");
    EXPECT_EQ(shop->mainCustomImage->sprite.name, "skin0");
}

TEST_F(SkinShopTest, UseWhileThePanelIsHiddenStillLeavesOneSkinInUse) {
    for (int i : {0, 1}) store(prefKeys::buttonKey(i), 1);
    store(prefKeys::useKey(1), 1);
    frames(1);
    panel->setActive(false);
    shop->use(0);
    EXPECT_EQ(inUse(0), 1);
    // No frame runs after the switch, so use itself has to clear the old flag and cannot leave
    // that to the panel's update.
    EXPECT_EQ(inUse(1), 0);
}

TEST_F(SkinShopTest, RefusedPurchasesAndUsesChangeNothing) {
    setWallet(1000);
    store(prefKeys::buttonKey(0), 1);
    store(prefKeys::useKey(0), 1);
    frames(1);
    // Taken after the first frame, because creating the missing keys changes the store.
    const auto before = rt::prefs().entries();
    shop->buy(0); // bought already
    shop->use(1); // not bought
    shop->buy(3); // no such item
    shop->use(-1);
    shop->priceTexts[1]->text = "-100";
    shop->buy(1);
    // One entry for each refusal: already bought, not bought, ids 3 and -1, and the negative
    // price. Reading the log empties it, so the next count covers the unreadable price alone.
    EXPECT_EQ(loggedProblems(), 5u);
    shop->priceTexts[1]->text = "cheap";
    EXPECT_FALSE(call(*shop, "buy", 1));
    EXPECT_EQ(loggedProblems(), 1u);
    // Compares every stored entry, so a partial write by any refused call would show.
    EXPECT_EQ(rt::prefs().entries(), before);
    EXPECT_FALSE(shop->control);
    frames(1);
    EXPECT_EQ(shown(), "ibb") << "an unreadable price leaves the buy button as the rebuild set it";
}

TEST_F(SkinShopTest, NoSecondPurchaseWhileTheFirstIsCounted) {
    setWallet(1000);
    frames(1);
    shop->buy(0);
    frames(3);
    // Three frames into a count of 20 steps, so item 1 is refused and its flag stays 0. The same
    // call succeeds once the count has ended: 1000 - 100 - 200 = 700.
    shop->buy(1);
    EXPECT_EQ(bought(1), 0);
    frames(30);
    shop->buy(1);
    frames(50);
    EXPECT_EQ(wallet(), 700);
    EXPECT_EQ(shop->totalCoin->text, "700");
}

TEST_F(SkinShopTest, PurchasesAndTheSkinInUseSurviveARestart) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("runtoss_skins_" + std::to_string(::getpid()) + ".txt"))
            .string();
    std::filesystem::remove(path);
    rt::setPrefs(rt::makeFilePrefs(path));
    setWallet(500);
    frames(1);
    shop->buy(1);
    frames(50);
    // The first panel must be gone before the store is swapped, or it would go on working beside
    // the new one; the frame after it lets the removal take effect.
    engine.world().destroy(*panel);
    frames(1);

    rt::setPrefs(rt::makeMemoryPrefs());   // the last run closes its store
    rt::setPrefs(rt::makeFilePrefs(path)); // and the next start reads the file it left
    buildShop();
    frames(1);
    // The wallet holds 500 - 200 = 300: enough for item 0, not for item 2 at 400, and item 1 is in
    // use again from its stored flags.
    EXPECT_EQ(shown(), "bid");
    EXPECT_EQ(shop->mainCustomImage->sprite.name, "skin1");
    EXPECT_EQ(shop->totalCoin->text, "300");
    // Replaces the file store before its file is removed.
    rt::setPrefs(rt::makeMemoryPrefs());
    std::filesystem::remove(path);
}

TEST_F(SkinShopTest, TheCharacterWearsTheColourOfTheSkinInUse) {
    auto& character = object("Player");
    auto& body = object("Body", &character).addComponent<rt::SkinnedMeshRenderer>();
    body.color = {0.5f, 0.5f, 0.5f, 1};
    auto& skin = character.addComponent<CharacterSkin>();
    skin.renderers.push_back(&body);
    // One colour per item, in the shop's order.
    skin.skinColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    setWallet(1000);
    frames(1);
    // The picture index reads as 0 here as well, so the character must go by the use flags or it
    // would turn red.
    EXPECT_EQ(body.color, (rt::Color{0.5f, 0.5f, 0.5f, 1})) << "nothing bought: the character's own look";
    shop->buy(1);
    frames(1);
    EXPECT_EQ(body.color, (rt::Color{0, 1, 0, 1}));
    // Item 1's price of 200 takes 40 steps and a closing frame. With the frame above this makes
    // 41, just enough for the next purchase to be accepted.
    frames(40);
    shop->buy(2);
    frames(1);
    EXPECT_EQ(body.color, (rt::Color{0, 0, 1, 1}));
    // Going back to a bought skin changes the colour without another payment.
    shop->use(1);
    frames(1);
    EXPECT_EQ(body.color, (rt::Color{0, 1, 0, 1}));
}

} // namespace
