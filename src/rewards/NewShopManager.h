// The skin shop: every item is bought once for coins and can then be put in use; exactly one bought
// item is in use, and its picture is the panel's main picture. Purchases and the item in use are kept
// in the preference store ("buttonKey_" + i, "useKey_" + i, "imageKey"), and the buttons are rebuilt
// from it every frame.
#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "rewards/CoinCountUp.h"

namespace rt {
class Text;
class Image;
class Button;
} // namespace rt

class NewShopManager : public CoinCountUp {
public:
    rt::Ref<rt::Image> mainCustomImage;           // the picture of the item in use
    rt::Ref<rt::Text> totalCoin;                  // the wallet
    std::vector<rt::Ref<rt::Image>> customImages; // the four lists run in parallel, by item index
    std::vector<rt::Ref<rt::Button>> buyButtons;
    std::vector<rt::Ref<rt::Button>> useButtons;
    std::vector<rt::Ref<rt::Text>> priceTexts;

    void start() override;
    void update() override;

    // Buys item `itemId` at the price in its label and puts it in use. An item already bought, a price
    // above the wallet, or a purchase while the last one is still being counted is refused.
    void buy(int itemId);
    // Puts a bought item in use and every other bought item out of use.
    void use(int itemId);
    // Shows the buy or the use button of every item as the store says.
    void PlayerPrefButtons();
    // Counts `value` coins off the wallet label without storing anything.
    void loseCoin(int value);

private:
    const rt::Text* walletLabel() const override;
    // Whether `itemId` names an item of every list; logs the refused call when not.
    bool knownItem(int itemId, const char* operation) const;

    // Per buy button: bought during this visit. Bytes rather than vector<bool>, whose packed bits
    // cost the browser build kilobytes of code for a handful of flags.
    std::vector<char> controlButton;
    rt::Ref<rt::Button> currentButton;
    int id = -1; // the item of the latest buy or use
};
