// Two scene references set in the scene; nothing reads them.
#pragma once

#include "platform/core/component.h"

class SliderScript : public rt::Component {
public:
    rt::ObjectRef playerModel;
    rt::ObjectRef finishControl;
};
