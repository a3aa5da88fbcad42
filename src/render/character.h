// Characters drawn from primitives: legs, body, arms and a head, about 1.8 units tall with the feet at
// the object's origin, facing the object's forward. The animator's pose name picks the motion:
//   idle, run (cycle speed follows the pose's blend, the run speed), walk, swim, bump, lose, win,
//   throw, cheer, mourn, sit, stand, clap, wave; any other name stands idle.
#pragma once

#include <string_view>
#include <vector>

#include "render/frame_scene.h"

namespace rt::render {

// Joint angles in degrees; swings turn a limb forward about the hip or shoulder, raises turn an arm
// out to the side.
struct LimbPose {
    float leftLeg = 0, rightLeg = 0;
    float leftKnee = 0, rightKnee = 0; // bends the lower leg back
    float leftArm = 0, rightArm = 0;
    float leftArmRaise = 0, rightArmRaise = 0;
    float lean = 0;   // the body tips forward (swim, lose) or back (bump)
    float bob = 0;    // the whole figure rises, world units
    float crouch = 0; // hips drop, world units (sitting)
};

// `blend` is the state's blend value (the run speed factor, about 0..0.3); `seconds` the time in the
// state.
LimbPose poseFor(std::string_view pose, float blend, float seconds);

// Appends the figure's parts, placed by `root` (the character object's world matrix), in `look`.
void addCharacter(const Mat4& root, const Look& look, const LimbPose& pose, std::vector<MeshInstance>& out);

} // namespace rt::render
