// Gathers the 3D scene of a world into a FrameScene: the main camera, every active mesh renderer,
// the characters (body parts posed from their animators), line ribbons and blob shadows.
#pragma once

#include "platform/core/world.h"
#include "render/frame_scene.h"
#include "render/pose_blend.h"

namespace rt::render {

// `aspect` is the picture's width / height; `time` drives the characters' cycles and the water.
// Moving objects and the camera stand where `poses` blends them to (as they are without it).
void collectScene(const World& world, float aspect, double time, FrameScene& out,
                  const PoseBlend* poses = nullptr);

} // namespace rt::render
