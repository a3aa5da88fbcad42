/*
 * Runs a shop where items are bought with coins and one bought item is in use at a time. The store
 * holds the truth about ownership, use and the wallet; the buttons are rebuilt from it each frame.
 * A purchase changes the store at once, while the wallet label counts down over later frames using
 * the inherited counter. Affordability on screen follows that label, but buy() checks the stored
 * wallet itself.
 */
#include "rewards/NewShopManager.h"

#include <string>

#include "flow/PrefKeys.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

RT_CLASS(NewShopManager) {
    cls.field("mainCustomImage", &NewShopManager::mainCustomImage);
    cls.field("totalCoin", &NewShopManager::totalCoin);
    cls.field("customImages", &NewShopManager::customImages);
    cls.field("buyButtons", &NewShopManager::buyButtons);
    cls.field("useButtons", &NewShopManager::useButtons);
    cls.field("priceTexts", &NewShopManager::priceTexts);
    cls.field("newCoin", &NewShopManager::newCoin);
    cls.field("oldCoin", &NewShopManager::oldCoin);
    cls.field("lowCount", &NewShopManager::lowCount);
    cls.field("tempCoin", &NewShopManager::tempCoin);
    cls.field("coinCount", &NewShopManager::coinCount);
    cls.field("control", &NewShopManager::control);
    cls.op("buy", &NewShopManager::buy);
    cls.op("use", &NewShopManager::use);
    cls.op("PlayerPrefButtons", &NewShopManager::PlayerPrefButtons);
    cls.op("loseCoin", &NewShopManager::loseCoin);
}

namespace {
size_t index(int i) { return static_cast<size_t>(i); }
} // namespace

void NewShopManager::start() {
    rt::Prefs& store = rt::prefs();
    const int shown = store.getInt(prefKeys::Image);
    // The stored index is checked against the list, so a choice that no longer has an image leaves
    // the main picture as the scene set it.
    if (shown >= 0 && index(shown) < customImages.size())
        mainCustomImage->sprite = customImages[index(shown)]->sprite;
    totalCoin->text = rt::formatInt(store.getInt(prefKeys::TotalCoin));
    for (size_t i = 0; i < buyButtons.size(); ++i) {
        controlButton.push_back(0);
        const std::string key = prefKeys::buttonKey(static_cast<int>(i));
        // Brings each flag to exactly 0 or 1: anything other than 1 becomes 0. The same is done
        // for the use flags below.
        if (store.getInt(key) != 1) store.setInt(key, 0);
    }
    for (size_t i = 0; i < useButtons.size(); ++i) {
        const std::string key = prefKeys::useKey(static_cast<int>(i));
        if (store.getInt(key) != 1) store.setInt(key, 0);
    }
}

// The order matters. The rebuild turns on the buy buttons of unbought items, and the price pass at
// the end then switches off those that cost too much; run the other way round, the rebuild would
// undo the price test.
void NewShopManager::update() {
    PlayerPrefButtons();
    for (size_t i = 0; i < controlButton.size(); ++i)
        if (controlButton[i]) rt::at(buyButtons, static_cast<long long>(i))->interactable = false;
    // Read before the step, so during a count `oldCoin` holds the number shown last frame. The
    // count itself works from `tempCoin`, which this line leaves alone.
    oldCoin = rt::parseInt(totalCoin->text);
    // From a wallet of 100 and a price of 30, the label goes 95, 90 and so on to 70 in six frames.
    if (control && stepCount(StepRule::UpToTarget))
        totalCoin->text = coinText(static_cast<double>(tempCoin) - coinCount);
    // Parsed again because the step above may just have changed the label.
    const int wallet = rt::parseInt(totalCoin->text);
    for (size_t i = 0; i < priceTexts.size(); ++i) {
        int price = 0;
        // An unreadable price leaves its buy button as the rebuild set it.
        if (!rt::tryParseInt(priceTexts[i]->text, price)) continue;
        rt::at(buyButtons, static_cast<long long>(i))->interactable = price <= wallet;
    }
}

const rt::Text* NewShopManager::walletLabel() const { return totalCoin.get(); }

// Shows one button of each pair: buy for an unbought item, use for a bought one. The use button of
// the item already in use stays visible but cannot be pressed.
void NewShopManager::PlayerPrefButtons() {
    const rt::Prefs& store = rt::prefs();
    for (size_t i = 0; i < buyButtons.size(); ++i) {
        const auto item = static_cast<int>(i);
        rt::Button& useButton = *rt::at(useButtons, item);
        if (store.getInt(prefKeys::buttonKey(item)) != 0) {
            buyButtons[i]->gameObject().setActive(false);
            useButton.gameObject().setActive(true);
            useButton.interactable = store.getInt(prefKeys::useKey(item)) == 0;
        } else {
            buyButtons[i]->interactable = true;
            useButton.gameObject().setActive(false);
        }
    }
}

// An item needs an entry in all four lists, since buy() and use() index them directly after this
// check. The operation name only serves the warning.
bool NewShopManager::knownItem(int itemId, const char* operation) const {
    const bool known = itemId >= 0 && index(itemId) < buyButtons.size() &&
                       index(itemId) < useButtons.size() && index(itemId) < customImages.size() &&
                       index(itemId) < priceTexts.size();
    if (!known)
        rt::logWarning(std::string("NewShopManager.") + operation + ": no item " + std::to_string(itemId));
    return known;
}

// All refusals come before the first change, so a rejected purchase leaves store, picture and
// counter untouched.
void NewShopManager::buy(int itemId) {
    if (!knownItem(itemId, "buy")) return;
    rt::Prefs& store = rt::prefs();
    if (store.getInt(prefKeys::buttonKey(itemId)) != 0) {
        rt::logWarning("NewShopManager.buy: item " + std::to_string(itemId) + " is already bought");
        return;
    }
    // `oldCoin` follows the label, so a purchase in the middle of a count would take a
    // half-counted number as its base.
    if (control) {
        rt::logWarning("NewShopManager.buy: the last purchase is still being counted");
        return;
    }
    const int price = rt::parseInt(priceTexts[index(itemId)]->text);
    const int wallet = store.getInt(prefKeys::TotalCoin);
    // A negative price is refused as well, because subtracting it would add coins. A price equal
    // to the wallet is accepted and leaves 0.
    if (price < 0 || price > wallet) {
        rt::logWarning("NewShopManager.buy: " + std::to_string(price) +
                       " coins cannot be paid from a wallet of " + std::to_string(wallet));
        return;
    }

    id = itemId;
    // Grows the list when it has no slot for this item yet, as before start() has filled it.
    if (controlButton.size() <= index(id)) controlButton.resize(index(id) + 1, 0);
    controlButton[index(id)] = 1;
    currentButton = buyButtons[index(id)];
    mainCustomImage->sprite = customImages[index(id)]->sprite;
    store.setInt(prefKeys::Image, id);
    // Only starts the count on the label; the payment itself is the store write that follows.
    loseCoin(price);
    store.setInt(prefKeys::TotalCoin, addCoins(wallet, -static_cast<long long>(price)));
    // Must come before use(), which turns away an item not marked as bought.
    store.setInt(prefKeys::buttonKey(id), 1);
    use(id);
}

// Called by buy() for a new item and on its own for one already owned. It marks the chosen item
// and clears the others, which keeps a single bought item in use.
void NewShopManager::use(int itemId) {
    if (!knownItem(itemId, "use")) return;
    rt::Prefs& store = rt::prefs();
    if (store.getInt(prefKeys::buttonKey(itemId)) == 0) {
        rt::logWarning("NewShopManager.use: item " + std::to_string(itemId) + " is not bought");
        return;
    }
    id = itemId;
    mainCustomImage->sprite = customImages[index(itemId)]->sprite;
    store.setInt(prefKeys::Image, id);
    store.setInt(prefKeys::useKey(id), 1);
    // Every other bought item goes out of use, whether or not its use button is on screen now.
    for (size_t j = 0; j < useButtons.size(); ++j) {
        const auto other = static_cast<int>(j);
        // Unbought items are skipped, so their use flags keep the value they had.
        if (other != id && store.getInt(prefKeys::buttonKey(other)) != 0)
            store.setInt(prefKeys::useKey(other), 0);
    }
}

// The count takes its base from `oldCoin` before the price comes off; swapped, the label would
// start one price too low.
void NewShopManager::loseCoin(int value) {
    startCountOnWallet(value);
    oldCoin = addCoins(oldCoin, -static_cast<long long>(value));
}
