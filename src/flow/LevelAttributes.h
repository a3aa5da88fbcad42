// A level number and a link to the next level's attributes, set in the scene; nothing reads them.
#pragma once

#include "platform/core/component.h"

class LevelAttributes : public rt::Component {
public:
    int id = 0;
    rt::Ref<LevelAttributes> next;
};
