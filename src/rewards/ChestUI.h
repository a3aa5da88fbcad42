// The chest panel: every chest hides 25 to 100 coins; each opening spends a key and adds its chest's
// coins to the haul, and spending the last key pays the whole haul into the wallet at once, shows a
// star and counts the haul over onto the wallet label.
//
// The keys on the panel are the ones the player holds (chestKeys, earned by play), up to one per key
// icon; the icons of keys not held start spent. With no key held there is nothing to open, and the
// continue button shows at once.
#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/ui/text_label.h"
#include "rewards/CoinCountUp.h"

class ChestUI : public CoinCountUp {
public:
    ChestUI();

    rt::ObjectRef contBtn;                         // the continue button, shown 2 s after the payout
    int gainedCoin = 0;                            // the haul: coins of the chests opened so far
    std::vector<rt::Ref<rt::Text>> coinQuantities; // one amount label per chest
    static rt::Ref<ChestUI> chestUI;
    rt::ObjectRef starImg;              // shown from the payout until 2 s later
    rt::Ref<rt::Text> winCoinTx;        // the haul still to count after the payout
    rt::Ref<rt::Text> totCoinTx;        // the wallet
    int i = 0;                          // keys spent so far: the next key in keyList
    std::vector<rt::ObjectRef> keyList; // key icons, in the order they are spent
    rt::Ref<rt::Text> amount;           // carried by the panel; nothing writes it

    void awake() override;
    void start() override;
    void update() override;

    // A chest's button, given that chest's amount label: adds its coins to the haul and spends a key.
    void GetCoin(rt::Ref<rt::Text> gain);
    // Spends the next key; spending the last one pays the haul.
    void openChest();
    // Counts `value` coins onto the wallet label without paying anything.
    void winCoin(int value);
    // Leaves the panel for the home scene.
    void ChestReset();

private:
    const rt::Text* walletLabel() const override { return totCoinTx.get(); }
    // Whether the next key can be spent: one is left and it is shown.
    bool keyReady() const;
    rt::Routine WaitScene();

    int firstKey_ = 0; // the first key icon this visit holds a key for

    // Seeded once per panel from the game's random source (the clock, or the driver's --seed), so the
    // chests hold new amounts at every load of the scene.
    rt::Random rand;
};
