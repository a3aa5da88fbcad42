/*
 * Sells items by index: buy checks the price against the stored wallet, shows the item, starts a
 * count through loseCoin and stores the reduced wallet at once. update then plays the count on two
 * labels, the price and the wallet, and hides the buy button when it ends. The labels are display
 * only, so counted_ remembers what a counted-down label cost.
 */
#include "rewards/ShopManager.h"

#include <string>

#include "flow/PrefKeys.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

RT_CLASS(ShopManager) {
    cls.field("mainPrice", &ShopManager::mainPrice);
    cls.field("customPrice", &ShopManager::customPrice);
    cls.field("mainPriceText", &ShopManager::mainPriceText);
    cls.field("mainCustomImage", &ShopManager::mainCustomImage);
    cls.field("boughtScreen", &ShopManager::boughtScreen);
    cls.field("buttonControl", &ShopManager::buttonControl);
    cls.field("customImages", &ShopManager::customImages);
    cls.field("buyButtons", &ShopManager::buyButtons);
    cls.field("useButtons", &ShopManager::useButtons);
    cls.field("priceTexts", &ShopManager::priceTexts);
    cls.field("button", &ShopManager::button);
    cls.field("totalCoin", &ShopManager::totalCoin);
    cls.field("itemImage", &ShopManager::itemImage);
    cls.field("newCoin", &ShopManager::newCoin);
    cls.field("oldCoin", &ShopManager::oldCoin);
    cls.field("priceText", &ShopManager::priceText);
    cls.field("lowCount", &ShopManager::lowCount);
    cls.field("tempCoin", &ShopManager::tempCoin);
    cls.field("coinCount", &ShopManager::coinCount);
    cls.field("control", &ShopManager::control);
    cls.op("buy", &ShopManager::buy);
    cls.op("loseCoin", &ShopManager::loseCoin);
}

void ShopManager::start() { totalCoin->text = rt::formatInt(rt::prefs().getInt(prefKeys::TotalCoin)); }

void ShopManager::update() {
    oldCoin = rt::parseInt(totalCoin->text);
    // A count started by loseCoin alone shows on the offer's price label.
    rt::Text& shown = counting_ ? *counting_ : *priceText;
    if (control) {
        if (stepCount(StepRule::BelowTarget)) {
            shown.text = coinText(lowCount);
            // Subtracted in double, because a float cannot hold every whole number above
            // 16,777,216 and a large wallet would show rounded.
            totalCoin->text = coinText(static_cast<double>(tempCoin) - coinCount);
            // The remembered text must follow each step, or priceOf would take a half-counted
            // label for a new price.
            for (CountedLabel& c : counted_)
                if (c.label.id() == counting_.id()) c.left = shown.text;
        } else if (button) {
            button->gameObject().setActive(false);
        }
    }
    if (button && rt::parseInt(shown.text) > rt::parseInt(totalCoin->text)) button->interactable = false;
}

const rt::Text* ShopManager::walletLabel() const { return totalCoin.get(); }

rt::Ref<rt::Text> ShopManager::priceLabel(size_t id) const {
    return id < priceTexts.size() ? priceTexts[id] : priceText;
}

bool ShopManager::priceOf(const rt::Ref<rt::Text>& label, int& price) const {
    // A label bought at 100 and counted down to "0" also has "0" in left, so it still prices at
    // 100. If something else writes "80" on it, the texts differ and 80 is parsed.
    for (const CountedLabel& c : counted_)
        if (c.label.id() == label.id() && c.left == label->text) {
            price = c.price;
            return true;
        }
    return rt::tryParseInt(label->text, price);
}

void ShopManager::buy(int id) {
    // priceTexts is not checked here, since priceLabel falls back to the shared label for an index
    // past its end.
    if (id < 0 || static_cast<size_t>(id) >= buyButtons.size() ||
        static_cast<size_t>(id) >= customImages.size()) {
        rt::logWarning("ShopManager.buy: no item " + std::to_string(id));
        return;
    }
    if (control) {
        rt::logWarning("ShopManager.buy: the last purchase is still being counted");
        return;
    }
    const rt::Ref<rt::Text> label = priceLabel(static_cast<size_t>(id));
    int price = 0;
    const bool priced = priceOf(label, price);
    const int wallet = rt::prefs().getInt(prefKeys::TotalCoin);
    if (priced && (price < 0 || price > wallet)) {
        rt::logWarning("ShopManager.buy: " + std::to_string(price) +
                       " coins cannot be paid from a wallet of " + std::to_string(wallet));
        return;
    }

    button = buyButtons[static_cast<size_t>(id)];
    mainCustomImage->sprite = customImages[static_cast<size_t>(id)]->sprite;
    boughtScreen->setActive(true);
    // A price that is not a number stops here, before the count starts or the wallet is stored, so
    // nothing is charged.
    if (!priced) throw rt::FormatError("price \"" + label->text + "\" is not a whole number");
    counting_ = label;
    // Keeps one entry per label: priceOf takes the first match, so an older entry left in place
    // could answer with an outdated price.
    std::erase_if(counted_, [&](const CountedLabel& c) { return c.label.id() == label.id(); });
    counted_.push_back({label, price, label->text});
    loseCoin(price);
    // The whole price is stored now, while the labels still count: 500 less 120 is saved as 380
    // even if the count never finishes.
    rt::prefs().setInt(prefKeys::TotalCoin, addCoins(wallet, -static_cast<long long>(price)));
}

void ShopManager::loseCoin(int value) {
    startCountOnWallet(value);
    oldCoin = addCoins(oldCoin, -static_cast<long long>(value));
}
