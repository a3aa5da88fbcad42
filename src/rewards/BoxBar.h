// The gift bar: a fill bar with a percent label that glides toward the gift progress handed to it and,
// once the shown fill reaches 0.99, empties and shows the opened gift box. The opened gift gives the
// player three chest keys, shown on `giftText`; one gift per level number, so a bar that opens again
// when the scene is loaded again at the same level gives nothing twice.
#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

class BoxBar : public rt::Component {
public:
    // The gift bar of the scene; unset until it wakes.
    static rt::Ref<BoxBar> bar;

    rt::Ref<rt::Image> Bar;        // the bar; its fill amount (0..1) is the shown progress
    rt::ObjectRef CloseBox;        // the closed box, left to the scene
    rt::ObjectRef OpenBox;         // the opened box, shown when the bar is full
    rt::Ref<rt::Text> percentText; // "%" and the whole percent of the shown fill
    bool control = false;          // gliding toward the target
    float fill = 0;                // target fill amount; above 1 when more than a full bar is owed
    float lerpSpeed = 1;           // share of the remaining gap closed per second
    float value = 0;               // the latest progress handed over
    float oldValue = 0;            // percent handed over since the bar last emptied
    rt::ObjectRef backImage;
    rt::ObjectRef frontImage;
    bool allow = false; // set by the throwing round when it is won
    rt::ObjectRef ball;
    rt::Sprite skin1, skin2, skin3;
    std::string ballSkin1, ballSkin2, ballSkin3; // material names
    rt::Ref<rt::Text> giftText;                  // what the opened gift gave; empty when nothing

    void awake() override;
    void start() override;
    void update() override;

    // Adds `m` percent to the bar's target and starts the glide.
    void GetValue(float m);

private:
    // The backing image on the bar's own object, lit while the bar fills.
    rt::Image& backing() const;
    // Gives the opened gift's keys, once per level number.
    void giveGift();
};
