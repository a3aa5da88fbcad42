/*
 * Turns a world into the lists one frame is drawn from, all kept in the caller's FrameScene.
 * collectScene settles the camera first, since ribbons and the depth sort need the eye, then walks
 * the components once, sending each to the opaque, transparent or ribbon list. Blob shadows wait
 * until that walk is over, because a caster may come before the surface beneath it. Camera, meshes
 * and figures read their placements through one Placer, so they share the same moment between two
 * steps.
 */
#include "render/scene_collect.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/line_renderer.h"
#include "platform/scene/mesh_renderer.h"
#include "render/character.h"
#include "render/ribbon.h"
#include "render/shadows.h"

namespace rt::render {
namespace {

constexpr float kCharacterRadius = 0.45f; // of the figure, relative to its height
constexpr float kFigureHeight = 1.9f;     // feet to the top of the head, before scaling

// Every drawing reads placements through here, so that a display frame between two steps draws the
// blend of the two.
struct Placer {
    // Borrowed, and null when there is nothing to blend. Scale takes no part in the blend: it is
    // read straight from the object.
    const PoseBlend* poses;
    Vec3 position(const GameObject& o) const { return poses ? poses->position(o) : o.position(); }
    Quat rotation(const GameObject& o) const { return poses ? poses->rotation(o) : o.rotation(); }
};

CameraView cameraView(const Camera& cam, float aspect, const Placer& at) {
    const GameObject& o = cam.gameObject();
    CameraView v;
    v.found = true;
    v.position = at.position(o);
    v.view = Mat4::view(v.position, at.rotation(o));
    // Near stays at 0.01 or more and far is set beyond it, so neither the projection nor the fog's
    // division meets a zero.
    float nearPlane = std::max(0.01f, cam.nearClipPlane);
    float farPlane = std::max(nearPlane + 0.01f, cam.farClipPlane);
    // In the shaders' fogged() the exponent at the far plane becomes 1.6 squared: exp(-2.56) is
    // about 0.08, so things there are some 92% fog before they are clipped, whatever the far
    // distance.
    v.fogDensity = 1.6f / farPlane;
    v.projection = Mat4::perspective(cam.verticalFieldOfView(aspect), aspect, nearPlane, farPlane);
    return v;
}

MeshInstance instanceOf(const GameObject& o, MeshKind kind, const Look& look, const Placer& at) {
    MeshInstance m;
    m.mesh = kind;
    Vec3 s = o.lossyScale();
    m.model = Mat4::trs(at.position(o), at.rotation(o), s);
    // An axis flattened to nothing gets 0 instead of an infinity, which would spoil the normals in
    // the mesh vertex shader.
    auto inv = [](float v) { return std::fabs(v) < 1e-6f ? 0.0f : 1 / v; };
    m.inverseScale = {inv(s.x), inv(s.y), inv(s.z)};
    m.color = look.color;
    m.shading = look.shading;
    return m;
}

// The character's animator sits on its object or one above it (the renderer on a child "Body").
LimbPose characterPose(const GameObject& o, double time) {
    const Animator* animator = o.getComponentInParent<Animator>();
    // Without a running animator the figure idles on the world's time; with one, the cycle follows
    // the time spent in its state.
    if (!animator || !animator->isActiveAndEnabled()) return poseFor("idle", 0, static_cast<float>(time));
    AnimatorPose pose = animator->pose();
    return poseFor(pose.pose, pose.blend, pose.stateTime);
}

// A character stands where its body's capsule is and is as tall as it; one without a capsule is
// drawn at its object's size with the feet at its origin.
Mat4 characterFrame(const GameObject& o, float& height, const Placer& at) {
    // Only a capsule along y is used, as the feet are taken half its height below its centre.
    if (const CapsuleCollider* capsule = o.getComponentInParent<CapsuleCollider>();
        capsule && capsule->direction == 1) {
        const GameObject& body = capsule->gameObject();
        height = capsule->height * body.lossyScale().y;
        Vec3 feet = body.transformPoint(capsule->center - Vec3{0, capsule->height * 0.5f, 0});
        // Carried along with the figure's own object between two steps.
        feet += at.position(o) - o.position();
        // One factor for all axes keeps the figure's proportions: a capsule 0.95 high gives a
        // scale of 0.5.
        return Mat4::trs(feet, at.rotation(o), Vec3::one() * (height / kFigureHeight));
    }
    Vec3 s = o.lossyScale();
    height = kFigureHeight * s.y;
    return Mat4::trs(at.position(o), at.rotation(o), s);
}

} // namespace

void collectScene(const World& world, float aspect, double time, FrameScene& out, const PoseBlend* poses) {
    out.clear();
    out.time = time;
    // With no camera the scene stays empty but for its time.
    const Camera* cam = Camera::drawing(world);
    if (!cam) return;
    const Placer at{poses};
    out.camera = cameraView(*cam, aspect, at);

    std::vector<Box>& receivers = out.receivers;
    std::vector<ShadowCaster>& casters = out.casters;

    for (const Component* c : world.ordered()) {
        if (!c->isActiveAndEnabled() || c->gameObject().isTemplate()) continue;
        const GameObject& o = c->gameObject();
        if (auto* line = dynamic_cast<const LineRenderer*>(c)) {
            Look look = lookFor(line->material, line->color);
            addRibbon(line->positions, line->width, look.color, out.camera.position, out.ribbons);
            continue;
        }
        auto* mr = dynamic_cast<const MeshRenderer*>(c);
        if (!mr) continue;
        Look look = lookFor(mr->material, mr->color);
        // Fully faded objects leave here, so they neither cast nor receive shadows.
        if (look.color.a <= 0) continue;
        std::vector<MeshInstance>& list = look.transparent() ? out.transparent : out.opaque;
        if (dynamic_cast<const SkinnedMeshRenderer*>(c)) {
            float height = 0;
            Mat4 frame = characterFrame(o, height, at);
            addCharacter(frame, look, characterPose(o, time), list);
            Vec3 feet = frame.transformPoint({});
            // The blob lies around the feet and grows with the figure: height 1.9 gives radius
            // 0.45, height 0.95 gives 0.225.
            casters.push_back({feet, feet.y, kCharacterRadius * height / kFigureHeight});
            continue;
        }
        MeshKind kind;
        // An unknown mesh name draws nothing and leaves kind unset, so nothing below may run for
        // it.
        if (!meshKindFromName(mr->mesh, kind)) continue;
        MeshInstance m = instanceOf(o, kind, look, at);
        Box b = boundsOf(m);
        if (isReceiver(m)) receivers.push_back(b);
        if (isCaster(m, b)) {
            // Half the wider horizontal side: a box 2 by 6 gets a round blob of radius 3.
            float r = 0.5f * std::max(b.max.x - b.min.x, b.max.z - b.min.z);
            casters.push_back({(b.min + b.max) * 0.5f, b.min.y, r});
        }
        list.push_back(m);
    }
    for (const ShadowCaster& k : casters) addBlobShadow(receivers, k.centre, k.bottom, k.radius, out.shadows);

    Vec3 eye = out.camera.position;
    // Farthest first, so that nearer surfaces blend over what is behind them. Instances at equal
    // distances may come out in either order.
    std::sort(out.transparent.begin(), out.transparent.end(),
              [&](const MeshInstance& a, const MeshInstance& b) {
                  return distanceSquared(a, eye) > distanceSquared(b, eye);
              });
}

} // namespace rt::render
