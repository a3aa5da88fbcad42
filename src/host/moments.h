// The moments a web portal wants to be told of: loading is over, gameplay starts or stops, a level
// is won. They are read off the panels the player sees after each frame, so every way into or out of
// play (start, replay, revive, next level, a panel, another scene) is told the same way.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace rt::host {

enum class Moment { LoadingFinished, GameplayStart, GameplayStop, HappyMoment };

// The portal's own names of the moments.
const char* momentName(Moment m);

class MomentWatch {
public:
    // The moments since the previous look, in the order they happened.
    std::vector<Moment> look(Engine& engine);

private:
    bool loaded_ = false;
    bool playing_ = false;
    bool won_ = false;
};

} // namespace rt::host
