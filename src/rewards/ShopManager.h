// A shop panel with one offer: buying takes the price off the wallet at once, shows the item in the
// main picture and the bought panel, then counts the price label down to 0 while the wallet label
// falls by the same amount. The purchase itself is not remembered; only the wallet is.
#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "rewards/CoinCountUp.h"

namespace rt {
class Text;
class Image;
class Button;
} // namespace rt

class ShopManager : public CoinCountUp {
public:
    int mainPrice = 121;
    int customPrice = 0;
    rt::Ref<rt::Text> mainPriceText;
    rt::Ref<rt::Image> mainCustomImage; // shows the bought item's picture
    rt::ObjectRef boughtScreen;         // the bought panel, shown at a purchase
    bool buttonControl = false;
    std::vector<rt::Ref<rt::Image>> customImages; // item pictures, by item id
    std::vector<rt::Ref<rt::Button>> buyButtons;  // buy buttons, by item id
    std::vector<rt::Ref<rt::Button>> useButtons;
    std::vector<rt::Ref<rt::Text>> priceTexts;
    rt::Ref<rt::Button> button;  // the buy button of the latest purchase
    rt::Ref<rt::Text> totalCoin; // the wallet
    rt::Ref<rt::Image> itemImage;
    rt::Ref<rt::Text> priceText; // the price; during a count, what is left of it

    void start() override;
    void update() override;

    // Buys the offer with the picture and buy button of `id`, at the price in `priceText`. A price
    // above the wallet, or a purchase while the last one is still being counted, is refused.
    void buy(int id);
    // Counts `value` coins off the wallet label without storing anything.
    void loseCoin(int value);
};
