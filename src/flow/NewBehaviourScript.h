// Keeps an object on a UI element: each frame it swings toward the element's position, landing on it
// at frame times of 0.01 s or more.
#pragma once

#include "platform/core/component.h"

class NewBehaviourScript : public rt::Component {
public:
    rt::ObjectRef screen;

    void update() override;
};
