/*
 * Fills a progress bar smoothly and opens a gift when it is full. Progress comes in through
 * GetValue(), which adds it to a running percentage and turns that into a target fill; update()
 * then closes the gap a little each frame. When the shown fill is high enough, the totals are
 * cleared, the glide stops and giveGift() settles the reward against the store. After that the bar
 * rests until GetValue() is called again.
 */
#include "rewards/BoxBar.h"

#include <cmath>

#include "flow/PrefKeys.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "rewards/ChestKeys.h"

namespace {
constexpr float kFirstProgress = 2.5f; // percent, the progress of a fresh installation
// The glide closes a share of the remaining gap, so its steps shrink as it nears the target. A
// threshold just under 1 lets a full bar open without waiting for the last sliver.
constexpr float kFull = 0.99f;         // the shown fill at which the gift opens
} // namespace

rt::Ref<BoxBar> BoxBar::bar;

RT_CLASS(BoxBar) {
    cls.staticInstance(BoxBar::bar);
    cls.field("Bar", &BoxBar::Bar);
    cls.field("CloseBox", &BoxBar::CloseBox);
    cls.field("OpenBox", &BoxBar::OpenBox);
    cls.field("percentText", &BoxBar::percentText);
    cls.field("control", &BoxBar::control);
    cls.field("fill", &BoxBar::fill);
    cls.field("lerpSpeed", &BoxBar::lerpSpeed);
    cls.field("value", &BoxBar::value);
    cls.field("oldValue", &BoxBar::oldValue);
    cls.field("backImage", &BoxBar::backImage);
    cls.field("frontImage", &BoxBar::frontImage);
    cls.field("allow", &BoxBar::allow);
    cls.field("ball", &BoxBar::ball);
    cls.field("skin1", &BoxBar::skin1);
    cls.field("skin2", &BoxBar::skin2);
    cls.field("skin3", &BoxBar::skin3);
    cls.field("ballSkin1", &BoxBar::ballSkin1);
    cls.field("ballSkin2", &BoxBar::ballSkin2);
    cls.field("ballSkin3", &BoxBar::ballSkin3);
    cls.field("giftText", &BoxBar::giftText);
    cls.op("GetValue", &BoxBar::GetValue);
}

void BoxBar::awake() { bar = this; }

// Writes the starting progress only when the key is missing, then feeds the stored figure through
// the same entry point as later progress.
void BoxBar::start() {
    if (!rt::prefs().hasKey(prefKeys::GiftBar)) rt::prefs().setFloat(prefKeys::GiftBar, kFirstProgress);
    GetValue(rt::prefs().getFloat(prefKeys::GiftBar));
}

// Amounts add up, even during a glide: 2.5 followed by 20 gives `oldValue` 22.5 and a target fill
// of 0.225. Nothing is written to the store here.
void BoxBar::GetValue(float m) {
    percentText->gameObject().setActive(true);
    OpenBox->setActive(false);
    value = m;
    backing().setEnabled(true);
    control = true;
    oldValue += m;
    fill = oldValue / 100;
}

void BoxBar::update() {
    if (!control) return;
    rt::Image& shown = *Bar;
    // Written before this frame's glide, so the label trails the bar by one frame.
    percentText->text = "%" + rt::formatInt(std::lround(shown.fillAmount() * 100));
    if (shown.fillAmount() != fill) {
        // Clamped to 1 so that a long frame lands on the target instead of shooting past it.
        const float t = rt::clamp01(rt::deltaTime() * lerpSpeed);
        shown.setFillAmount(shown.fillAmount() + (fill - shown.fillAmount()) * t);
        percentText->gameObject().setActive(true);
    } else {
        shown.setFillAmount(fill);
    }
    // Target, running percentage and shown fill are cleared together; a leftover in one of them
    // would put the bar and its target out of step at the next GetValue().
    if (shown.fillAmount() >= kFull) {
        percentText->gameObject().setActive(false);
        fill = 0;
        oldValue = 0;
        shown.setFillAmount(0);
        backing().setEnabled(false);
        OpenBox->setActive(true);
        control = false;
        giveGift();
    }
}

// The level is recorded as it is paid, which makes a second call at the same level find nothing
// due. The label is set in both cases, so an old amount does not linger.
void BoxBar::giveGift() {
    rt::Prefs& store = rt::prefs();
    const int level = store.getInt(prefKeys::LevelText);
    const bool due = store.getInt(prefKeys::GiftLevel) < level;
    if (giftText) giftText->text = due ? "+" + rt::formatInt(chestKeys::kPerGift) : "";
    if (!due) return;
    store.setInt(prefKeys::GiftLevel, level);
    chestKeys::earn(chestKeys::kPerGift);
}

rt::Image& BoxBar::backing() const { return rt::required<rt::Image>(gameObject(), "the image"); }
