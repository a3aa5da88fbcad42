// A button's way back to the home scene.
#pragma once

#include "platform/core/component.h"

class ReplayButton : public rt::Component {
public:
    void Replay();
};
