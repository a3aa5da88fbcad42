// A host character whose animator is given one pose number on its first frame.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rt {
class Animator;
}

class Vandu : public rt::Component {
    rt::Ref<rt::Animator> animator;

public:
    int vandunumber = 0; // the value of the animator's "Vandu"

    void start() override;

private:
    friend struct VanduRegistration;
};
