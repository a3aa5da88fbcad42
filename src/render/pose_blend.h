// Drawing between two game steps: the game steps at 60 a second, and a display that shows more frames
// than that (120 Hz, 144 Hz) or not in step with it draws each moving object between where it stood
// before the last step and where it stands now, so the motion looks even. The poses before a step are
// recorded as it begins; a display frame then asks for a blend of 0 (the pose before) to 1 (now).
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/physics/flat_table.h"

namespace rt::render {

class PoseBlend {
public:
    // The world poses, before a step, of every object the renderer draws by its own placement.
    void record(const World& world);
    // Where between the recorded poses and now the next drawing stands; 1 draws every object as it is.
    void setBlend(double blend) { blend_ = static_cast<float>(blend); }

    // The object's world position and rotation to draw; as it is now when it was not recorded, has
    // not moved, or jumped (a reset) further than motion goes in a step.
    Vec3 position(const GameObject& o) const;
    Quat rotation(const GameObject& o) const;

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    const Pose* before(const GameObject& o) const;

    struct KeyHash {
        uint64_t operator()(uint64_t key) const { return key; }
    };
    FlatTable<uint64_t, Pose, KeyHash> poses_;
    float blend_ = 1;
};

} // namespace rt::render
