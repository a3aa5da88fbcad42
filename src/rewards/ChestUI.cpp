/*
 * Runs a visit to the chest panel, from filling the chests to paying out. start() draws the
 * amounts and shows one icon per usable key; each chest button then calls GetCoin(), which adds to
 * the haul and spends an icon through openChest(). When the last icon goes, keys and coins are
 * settled in the store together, and only then does update() animate the labels. The index `i`
 * ties these steps together, and it only moves forward.
 */
#include "rewards/ChestUI.h"

#include <algorithm>

#include "flow/PrefKeys.h"
#include "flow/SceneNames.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "rewards/ChestKeys.h"

namespace {
constexpr double kStarSeconds = 2.0;
// Chest amounts are 5 times a draw from 5..20: 25, 30, ... 100.
constexpr int kLowestDraw = 5;
constexpr int kHighestDraw = 20;

// Runs from the constructor, possibly with no current engine, in which case the clock supplies the
// seed.
uint64_t chestSeed() {
    rt::Engine* engine = rt::Engine::current();
    return engine ? engine->random().nextU64() : rt::clockSeed();
}
} // namespace

rt::Ref<ChestUI> ChestUI::chestUI;

RT_CLASS(ChestUI) {
    cls.field("contBtn", &ChestUI::contBtn);
    cls.field("gainedCoin", &ChestUI::gainedCoin);
    cls.field("coinQuantities", &ChestUI::coinQuantities);
    cls.staticInstance(ChestUI::chestUI);
    cls.field("starImg", &ChestUI::starImg);
    cls.field("winCoinTx", &ChestUI::winCoinTx);
    cls.field("totCoinTx", &ChestUI::totCoinTx);
    cls.field("newCoin", &ChestUI::newCoin);
    cls.field("oldCoin", &ChestUI::oldCoin);
    cls.field("tempCoin", &ChestUI::tempCoin);
    cls.field("coinCount", &ChestUI::coinCount);
    cls.field("lowCount", &ChestUI::lowCount);
    cls.field("control", &ChestUI::control);
    cls.field("i", &ChestUI::i);
    cls.field("keyList", &ChestUI::keyList);
    cls.field("amount", &ChestUI::amount);
    cls.op("GetCoin", &ChestUI::GetCoin);
    cls.op("openChest", &ChestUI::openChest);
    cls.op("winCoin", &ChestUI::winCoin);
    cls.op("ChestReset", &ChestUI::ChestReset);
}

ChestUI::ChestUI() : rand(chestSeed()) {}

void ChestUI::awake() { chestUI = this; }

void ChestUI::start() {
    totCoinTx->text = rt::formatInt(rt::prefs().getInt(prefKeys::TotalCoin));
    oldCoin = rt::parseInt(totCoinTx->text);
    // The upper bound of the draw is exclusive, hence the + 1 that lets 20, and so 100 coins, come
    // up.
    for (auto& label : coinQuantities)
        label->text = rt::formatInt(CoinCountUp::kStep * rand.range(kLowestDraw, kHighestDraw + 1));

    const auto icons = static_cast<int>(keyList.size());
    // Held keys take the last icons. With three icons and two keys, `firstKey_` is 1: icon 0 is
    // switched off and spending starts at index 1. More keys than icons leaves `firstKey_` at 0.
    firstKey_ = icons - std::min(icons, chestKeys::held());
    for (int k = 0; k < firstKey_; ++k) keyList[static_cast<size_t>(k)]->setActive(false);
    i = firstKey_;
    if (firstKey_ == icons) contBtn->setActive(true);
}

// One label counts down while the other counts up. A haul of 75 takes 15 steps of 5, and the call
// after them ends the count and leaves both labels alone.
void ChestUI::update() {
    if (!control) return;
    if (!stepCount(StepRule::UpToTarget)) return;
    winCoinTx->text = coinText(lowCount);
    totCoinTx->text = coinText(static_cast<double>(coinCount) + tempCoin);
}

void ChestUI::GetCoin(rt::Ref<rt::Text> gain) {
    const int coins = rt::parseInt(gain->text);
    // A chest's coins come with a key: without one to spend, opening it adds nothing to the haul.
    if (!keyReady()) {
        rt::logWarning("ChestUI.GetCoin: no key left to open a chest");
        return;
    }
    // Added before openChest(), because spending the last key pays out `gainedCoin` at once and
    // this chest has to be in it.
    gainedCoin = addCoins(gainedCoin, coins);
    openChest();
}

bool ChestUI::keyReady() const {
    if (i < 0 || static_cast<size_t>(i) >= keyList.size()) return false;
    return keyList[static_cast<size_t>(i)]->activeInHierarchy();
}

// Once `i` has passed the last icon the first test returns, so the payout happens a single time.
// An icon that is not showing does not advance `i`.
void ChestUI::openChest() {
    if (i < 0 || static_cast<size_t>(i) >= keyList.size()) return;
    rt::GameObject& key = *keyList[static_cast<size_t>(i)];
    if (key.activeInHierarchy()) {
        key.setActive(false);
        ++i;
    }
    if (static_cast<size_t>(i) < keyList.size()) return;

    starImg->setActive(true);
    // Charges only the icons spent in this visit, not those that started switched off.
    chestKeys::spend(i - firstKey_);
    // The store gets the full sum immediately; the labels catch up over the following frames, so
    // the payout does not depend on the animation finishing.
    rt::prefs().setInt(prefKeys::TotalCoin, addCoins(rt::prefs().getInt(prefKeys::TotalCoin), gainedCoin));
    winCoin(gainedCoin);
    startRoutine(WaitScene());
}

// The count must start first: it copies `oldCoin` as its base, and adding the haul before that
// would show it twice.
void ChestUI::winCoin(int value) {
    startCountOnWallet(value);
    oldCoin = addCoins(oldCoin, value);
}

void ChestUI::ChestReset() { rt::engine().loadScene(scenes::UIFullScene); }

// Suspends between the two steps, so update() keeps counting while the star is showing.
rt::Routine ChestUI::WaitScene() {
    co_await rt::waitSeconds(kStarSeconds);
    starImg->setActive(false);
    contBtn->setActive(true);
}
