// A shop panel of items, each with its picture and buy button: buying takes the item's price off the
// wallet at once, shows the item in the main picture and the bought panel, then counts the price label
// down to 0 while the wallet label falls by the same amount. The purchase itself is not remembered;
// only the wallet is.
//
// The price label is the display of the count, not the source of the price: a label this shop has
// counted down still prices its items at what it read before the count, so a second purchase is not
// charged the 0 the first one left on it.
#pragma once

#include <string>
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
    std::vector<rt::Ref<rt::Text>> priceTexts; // each item's own price label, where the scene has them
    rt::Ref<rt::Button> button;                // the buy button of the latest purchase
    rt::Ref<rt::Text> totalCoin;               // the wallet
    rt::Ref<rt::Image> itemImage;
    rt::Ref<rt::Text> priceText; // the price of items without a label of their own; counted down

    void start() override;
    void update() override;

    // Buys the item `id` at the price in its label (`priceTexts`[id], else `priceText`). A price
    // above the wallet, or a purchase while the last one is still being counted, is refused.
    void buy(int id);
    // Counts `value` coins off the wallet label without storing anything.
    void loseCoin(int value);

private:
    const rt::Text* walletLabel() const override;
    // The label that prices item `id` and shows its count.
    rt::Ref<rt::Text> priceLabel(size_t id) const;
    // The price `label` stands for: what it read before this shop counted it down, as long as it
    // still shows what the count left; otherwise its number. False when that is not a number.
    bool priceOf(const rt::Ref<rt::Text>& label, int& price) const;

    // A label counted down by a purchase: the price it read and the text the count left on it.
    struct CountedLabel {
        rt::Ref<rt::Text> label;
        int price = 0;
        std::string left;
    };
    std::vector<CountedLabel> counted_;
    rt::Ref<rt::Text> counting_; // the price label of the latest purchase
};
