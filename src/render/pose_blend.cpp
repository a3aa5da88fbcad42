#include "render/pose_blend.h"

#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"

namespace rt::render {
namespace {

// Faster than anything runs or flies in one step (a thrown ball covers about 30 units): a reset or a
// placement, drawn where it lands rather than swept across the screen.
constexpr float kJump = 80;

uint64_t key(Id id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

} // namespace

void PoseBlend::record(const World& world) {
    poses_.clear();
    for (const Component* c : world.ordered()) {
        if (!c->isActiveAndEnabled() || c->gameObject().isTemplate()) continue;
        if (!dynamic_cast<const MeshRenderer*>(c) && !dynamic_cast<const Camera*>(c)) continue;
        const GameObject& o = c->gameObject();
        poses_[key(o.id())] = Pose{o.position(), o.rotation()};
    }
}

const PoseBlend::Pose* PoseBlend::before(const GameObject& o) const {
    if (blend_ >= 1) return nullptr;
    const Pose* pose = poses_.find(key(o.id()));
    if (!pose || (pose->position - o.position()).lengthSquared() > kJump * kJump) return nullptr;
    return pose;
}

Vec3 PoseBlend::position(const GameObject& o) const {
    const Pose* p = before(o);
    const Vec3 now = o.position();
    return p ? p->position + (now - p->position) * blend_ : now;
}

Quat PoseBlend::rotation(const GameObject& o) const {
    const Pose* p = before(o);
    return p ? slerp(p->rotation, o.rotation(), blend_) : o.rotation();
}

} // namespace rt::render
