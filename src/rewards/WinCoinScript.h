// The win panel's reward: claiming the amount on offer pays it into the wallet 5 coins a frame,
// saving the wallet at every step, while the wallet label follows the store.
#pragma once

#include "platform/core/handle.h"
#include "platform/ui/text_label.h"
#include "rewards/CoinCountUp.h"

class WinCoinScript : public CoinCountUp {
public:
    // The win panel's reward component, once the panel has first been shown.
    static rt::Ref<WinCoinScript> winCoinScript;

    rt::Ref<rt::Text> gainedCoin; // the amount on offer, in decimal; a doubling advert rewrites it
    rt::Ref<rt::Text> totCoinTx;  // the wallet
    int mainCount = 0;            // the wallet total shown and saved while a count runs
    rt::Ref<rt::Text> amount;     // "+" and the amount while it is being paid

    void awake() override;
    void onEnable() override;
    void update() override;

    // The claim button: pays the amount on offer, once per showing of the win panel.
    void Gain();
    // Pays `value` coins with the same count, without the "+" label.
    void winCoin(int value);

    // Whether this showing's reward has been claimed.
    bool claimed() const { return claimed_; }
    // Pays `coins` more on top of a claimed reward: onto the running count, or as a new count of its
    // own once the first has ended. A doubling advert that finishes after the claim pays this way.
    void payMore(int coins);

private:
    const rt::Text* walletLabel() const override { return totCoinTx.get(); }

    bool claimed_ = false;
};
