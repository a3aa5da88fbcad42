// A diagnostic: on its first frame it logs "hello", then the skinned meshes of its character with the
// names of their blend shapes.
#pragma once

#include "platform/core/component.h"

class Test : public rt::Component {
public:
    void start() override;
};
