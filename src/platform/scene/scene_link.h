// A button target that opens another scene, as a home screen's play button does.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace rt {

class SceneLink : public Component {
public:
    std::string scene; // the name the scene file gives itself

    // Replaces the running scene with `scene` at the start of the next frame; an unknown name is
    // logged and changes nothing.
    void Load();
};

} // namespace rt
