// The coin count-up: the counter behind every coin display that changes when the wallet does (the win
// reward, the chest, both shops). It moves exactly 5 coins per frame, whatever the frame rate, so a
// count of N coins lasts ceil(N / 5) frames. Each display keeps its own step test and its own labels;
// this base holds the counter's fields under their shared names and takes the steps.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace rt {
class Text;
} // namespace rt

class CoinCountUp : public rt::Component {
public:
    static constexpr int kStep = 5; // coins per frame

    int newCoin = 0;      // the count's target amount (the win reward counts it down as it pays)
    int oldCoin = 0;      // the wallet as the display last read it; the base of the next count
    int tempCoin = 0;     // the wallet before the count, for displays that count on a fixed base
    float coinCount = 0;  // coins counted so far, for displays that count on a fixed base
    float lowCount = 0;   // coins still to count
    bool control = false; // a count is running

    // Whether a count is running and shown on `label`: while it is, the label is the count's to
    // write, and whoever else keeps it equal to the stored wallet leaves it alone.
    bool countsOn(const rt::Text& label) const;

protected:
    // The wallet label this display counts on.
    virtual const rt::Text* walletLabel() const = 0;

    // Which test decides that one more step is due.
    enum class StepRule {
        Remaining,  // newCoin != 0 and lowCount >= 1; the step takes 5 off newCoin (win reward)
        UpToTarget, // coinCount <= newCoin and lowCount >= 1 (chest, skin shop)
        BelowTarget // coinCount < newCoin (single-item shop)
    };

    // Starts a count of `amount` coins.
    void startCount(int amount);
    // Starts a count of `amount` coins shown on top of, or taken off, the wallet number `oldCoin`.
    void startCountOnWallet(int amount);
    // One frame of a running count: true when a step of 5 was taken; false when the test failed, which
    // ends the count. Callers only call it while `control` is true.
    bool stepCount(StepRule rule);

    // A count shown as a wallet number. Labels are parsed back as whole numbers, so a whole float is
    // written without an exponent (1000000, never 1e+06) and held inside 32 bits.
    static std::string coinText(double coins);
    // The wallet after adding `delta` coins, held inside 32 bits instead of wrapping around.
    static int addCoins(int wallet, long long delta);
};
