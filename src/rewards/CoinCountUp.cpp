/*
 * Holds the counter that coin displays share. A display starts a count, calls stepCount() once per
 * frame while `control` is set, and writes its own labels from the fields. The helpers at the end
 * keep shown and stored amounts within the range of an int.
 */
#include "rewards/CoinCountUp.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/text.h"
#include "platform/ui/text_label.h"

// Compares label addresses, so two labels with the same text are not confused.
bool CoinCountUp::countsOn(const rt::Text& label) const {
    return control && isActiveAndEnabled() && walletLabel() == &label;
}

void CoinCountUp::startCount(int amount) {
    newCoin = amount;
    lowCount = static_cast<float>(amount);
    control = true;
}

// `tempCoin` stays fixed during the count, even if the display refreshes `oldCoin` each frame.
void CoinCountUp::startCountOnWallet(int amount) {
    tempCoin = oldCoin;
    coinCount = 0;
    startCount(amount);
}

// A count of 10 under UpToTarget steps twice, to `coinCount` 10 and `lowCount` 0; the third call
// finds nothing due and clears `control`.
bool CoinCountUp::stepCount(StepRule rule) {
    const auto target = static_cast<float>(newCoin);
    bool due = false;
    switch (rule) {
    case StepRule::Remaining:
        due = newCoin != 0 && lowCount >= 1.0f;
        break;
    case StepRule::UpToTarget:
        due = coinCount <= target && lowCount >= 1.0f;
        break;
    case StepRule::BelowTarget:
        due = coinCount < target;
        break;
    }
    if (!due) {
        control = false;
        return false;
    }
    if (rule == StepRule::Remaining)
        newCoin -= kStep;
    else
        coinCount += static_cast<float>(kStep);
    lowCount -= static_cast<float>(kStep);
    return true;
}

std::string CoinCountUp::coinText(double coins) {
    // A fraction (or a NaN) is shown as it is; a whole count is held inside 32 bits as the wallet is,
    // so that a label read back every frame always reads.
    if (!(coins == std::floor(coins))) return rt::formatFloat(static_cast<float>(coins));
    // Clamped while still a double, because casting an out-of-range value to an integer is
    // undefined.
    return rt::formatInt(static_cast<long long>(std::clamp(coins, double{INT_MIN}, double{INT_MAX})));
}

int CoinCountUp::addCoins(int wallet, long long delta) {
    // Summed in 64 bits so that two int-sized amounts cannot overflow before the limits are
    // applied.
    const long long sum = static_cast<long long>(wallet) + delta;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}
