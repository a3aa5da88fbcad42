// An onlooker that cheers or mourns by its own tag ("Win" or "Lose"). A cheering one with pose 0
// walks along +x until a "StopWin" trigger, where it plays pose 7 and goes on with its second pose.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rt {
class Animator;
}

class WinLoseAnim : public rt::Component {
    rt::Ref<rt::Animator> animator;
    bool winlosecontrol = false;

public:
    int loseint = 0; // pose of a mourner
    int winint = 0;  // pose of a cheerer: 0 walks, 7 marks a reached stop trigger
    int winint2 = 0; // pose taken over once a pose of 3 or more has been applied
    float velocity = 0;
    float acceleration = 0.4f;
    int speedrun = 0; // world units per frame = velocity * speedrun

    void start() override;
    void update() override;
    void onTriggerEnter(rt::GameObject& other) override;

private:
    friend struct WinLoseAnimRegistration;
};
