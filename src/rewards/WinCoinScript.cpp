/*
 * Pays a reward into the stored wallet in small steps. Gain claims the offer and winCoin starts
 * the count; update first copies the store to the label and to oldCoin, then credits one step and
 * saves it, until stepCount reports the end. onEnable reopens the offer at each showing.
 */
#include "rewards/WinCoinScript.h"

#include "flow/PrefKeys.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"

rt::Ref<WinCoinScript> WinCoinScript::winCoinScript;

RT_CLASS(WinCoinScript) {
    cls.staticInstance(WinCoinScript::winCoinScript);
    cls.field("gainedCoin", &WinCoinScript::gainedCoin);
    cls.field("totCoinTx", &WinCoinScript::totCoinTx);
    cls.field("newCoin", &WinCoinScript::newCoin);
    cls.field("oldCoin", &WinCoinScript::oldCoin);
    cls.field("tempCoin", &WinCoinScript::tempCoin);
    cls.field("coinCount", &WinCoinScript::coinCount);
    cls.field("lowCount", &WinCoinScript::lowCount);
    cls.field("mainCount", &WinCoinScript::mainCount);
    cls.field("control", &WinCoinScript::control);
    cls.field("amount", &WinCoinScript::amount);
    cls.op("Gain", &WinCoinScript::Gain);
    cls.op("winCoin", &WinCoinScript::winCoin);
}

void WinCoinScript::awake() { winCoinScript = this; }

// Each showing of the win panel offers one reward.
void WinCoinScript::onEnable() { claimed_ = false; }

void WinCoinScript::update() {
    totCoinTx->text = rt::formatInt(rt::prefs().getInt(prefKeys::TotalCoin));
    oldCoin = rt::parseInt(totCoinTx->text);
    if (!control) return;
    if (stepCount(StepRule::Remaining)) {
        // Credit onto the wallet as it stands now, so coins another panel paid while this count was
        // frozen (the win panel hidden) are kept rather than overwritten.
        mainCount = addCoins(oldCoin, kStep);
        totCoinTx->text = rt::formatInt(mainCount);
        rt::prefs().setInt(prefKeys::TotalCoin, mainCount);
        return;
    }
    amount->text.clear();
    oldCoin = mainCount;
}

void WinCoinScript::Gain() {
    const int coins = rt::parseInt(gainedCoin->text);
    // control is tested as well, because a count frozen with the hidden panel outlives the reset
    // of claimed_ in onEnable.
    if (claimed_ || control) {
        rt::logWarning("WinCoinScript.Gain: this win's reward is already claimed");
        return;
    }
    amount->text = "+" + rt::formatInt(coins);
    claimed_ = true;
    winCoin(coins);
}

void WinCoinScript::payMore(int coins) {
    if (coins <= 0) return;
    // With newCoin at 50 and lowCount at 20, 50 more makes them 100 and 70, so the same count runs
    // on and the label reads "+100".
    if (control) {
        newCoin = addCoins(newCoin, coins);
        lowCount += static_cast<float>(coins);
    } else {
        winCoin(coins);
    }
    amount->text = "+" + rt::formatInt(static_cast<long long>(newCoin));
}

void WinCoinScript::winCoin(int value) {
    // If the count ends without a single step, update copies mainCount into oldCoin, so it has to
    // start at the current wallet.
    mainCount = oldCoin;
    startCount(value);
}
