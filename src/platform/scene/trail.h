// A short trail behind a moving object: the line renderer on `line` is drawn through the object's last
// few places, one a frame, so a fast ball leaves a streak the eye can follow. A jump longer than
// `breakDistance` in one frame (the object put somewhere else) starts the trail afresh, and an object
// at rest leaves none.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rt {

class Trail : public Component {
public:
    ObjectRef line;            // carries the LineRenderer the trail is drawn with (a child, so it
                               // hides with the object)
    int length = 8;            // places kept, one a frame
    float breakDistance = 150; // world units in one frame

    void update() override;
    void onEnable() override;

private:
    std::vector<Vec3> places_;
};

} // namespace rt
