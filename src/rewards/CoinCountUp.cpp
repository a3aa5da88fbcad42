#include "rewards/CoinCountUp.h"

#include <climits>
#include <cmath>

#include "platform/core/text.h"

void CoinCountUp::startCount(int amount) {
    newCoin = amount;
    lowCount = static_cast<float>(amount);
    control = true;
}

void CoinCountUp::startCountOnWallet(int amount) {
    tempCoin = oldCoin;
    coinCount = 0;
    startCount(amount);
}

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
    if (std::isfinite(coins) && coins == std::floor(coins) && std::fabs(coins) < 9e15)
        return rt::formatInt(static_cast<long long>(coins));
    return rt::formatFloat(static_cast<float>(coins));
}

int CoinCountUp::addCoins(int wallet, long long delta) {
    const long long sum = static_cast<long long>(wallet) + delta;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}
