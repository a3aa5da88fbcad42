#include "render/character.h"

#include <algorithm>
#include <cmath>

namespace rt::render {
namespace {

constexpr float kHipHeight = 0.85f;
constexpr float kShoulderHeight = 1.45f;
constexpr float kHipSide = 0.14f;
constexpr float kShoulderSide = 0.31f;
constexpr float kThigh = 0.44f, kShin = 0.42f, kArm = 0.62f;

float wave(float seconds, float cyclesPerSecond) { return std::sin(seconds * cyclesPerSecond * 2 * kPi); }

Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A capsule from `pivot` hanging down `length` in the frame `frame`, turned by `euler` at the pivot.
Mat4 limb(const Mat4& frame, Vec3 pivot, Vec3 euler, float length, float thickness) {
    return frame * Mat4::trs(pivot, Quat::euler(euler), Vec3::one()) *
           Mat4::trs({0, -length * 0.5f, 0}, Quat::identity(), {thickness, length * 0.5f, thickness});
}

void push(std::vector<MeshInstance>& out, MeshKind mesh, const Mat4& model, Vec3 scale, Color color,
          Shading shading) {
    MeshInstance m;
    m.mesh = mesh;
    m.model = model;
    m.inverseScale = {1 / scale.x, 1 / scale.y, 1 / scale.z};
    m.color = color;
    m.shading = shading;
    out.push_back(m);
}

} // namespace

LimbPose poseFor(std::string_view pose, float blend, float seconds) {
    LimbPose p;
    if (pose == "run" || pose == "walk") {
        // The run factor tops out near 0.3; the cycle quickens and widens with it.
        float speed = pose == "walk" ? 0.1f : std::clamp(std::fabs(blend), 0.0f, 0.4f);
        float cycle = 0.8f + speed * 6;
        float amplitude = pose == "walk" ? 25 : 20 + speed * 100;
        float s = wave(seconds, cycle);
        p.leftLeg = s * amplitude;
        p.rightLeg = -s * amplitude;
        p.leftKnee = std::max(0.0f, -s) * amplitude;
        p.rightKnee = std::max(0.0f, s) * amplitude;
        p.leftArm = -s * amplitude * 0.9f;
        p.rightArm = s * amplitude * 0.9f;
        p.lean = 4 + speed * 30;
        p.bob = std::fabs(s) * 0.06f;
    } else if (pose == "swim") {
        float s = wave(seconds, 1.2f);
        p.lean = 70;
        p.leftArm = 90 + s * 80;
        p.rightArm = 90 - s * 80;
        p.leftLeg = s * 15;
        p.rightLeg = -s * 15;
    } else if (pose == "bump") {
        p.lean = -18;
        p.leftArmRaise = p.rightArmRaise = 60;
        p.leftArm = p.rightArm = 30;
        p.leftLeg = 20;
    } else if (pose == "lose" || pose == "mourn") {
        // Down on both knees, slumped, arms hanging: the camera mostly sees the figure from behind, where
        // a lean alone hardly shows, but the drop of a whole shin does.
        p.leftKnee = p.rightKnee = 90;
        p.crouch = kShin;
        p.lean = 35;
        p.leftArm = p.rightArm = 25;
        p.leftArmRaise = p.rightArmRaise = 8;
    } else if (pose == "win" || pose == "cheer") {
        float s = wave(seconds, 1.6f);
        p.leftArmRaise = p.rightArmRaise = 150 + s * 15;
        p.bob = std::max(0.0f, s) * 0.25f;
    } else if (pose == "throw") {
        // Wind up behind the head, then swing through.
        float t = std::fmod(std::max(0.0f, seconds), 1.0f);
        p.rightArm = t < 0.4f ? -160 + t * 100 : 200 * (t - 0.4f) - 120;
        p.leftArm = 30;
        p.lean = t < 0.4f ? -5 : 12;
        p.leftLeg = 15;
        p.rightLeg = -10;
    } else if (pose == "sit") {
        p.leftLeg = p.rightLeg = 90;
        p.leftKnee = p.rightKnee = 90;
        p.crouch = 0.42f;
        p.leftArm = p.rightArm = 15;
    } else if (pose == "clap") {
        float s = wave(seconds, 2.5f);
        p.leftArm = p.rightArm = 70;
        p.leftArmRaise = p.rightArmRaise = -20 - s * 15;
    } else if (pose == "wave") {
        p.rightArmRaise = 140 + wave(seconds, 1.5f) * 25;
    } else {
        // Idle and standing figures breathe.
        float s = wave(seconds, 0.4f);
        p.leftArmRaise = p.rightArmRaise = 6 + s * 2;
        p.bob = s * 0.01f;
    }
    return p;
}

void addCharacter(const Mat4& root, const Look& look, const LimbPose& pose, std::vector<MeshInstance>& out) {
    const Color body = look.color;
    const Color limbs = shade(body, 0.7f);
    const Color skin = {1.0f, 0.82f, 0.68f, body.a};
    const Shading sh = look.shading;
    // Legs hang from the hips, which carry the crouch; the rest of the body tips at the hips.
    Mat4 base = root * Mat4::trs({0, pose.bob - pose.crouch, 0}, Quat::identity(), Vec3::one());
    for (int side = -1; side <= 1; side += 2) {
        float swing = side < 0 ? pose.leftLeg : pose.rightLeg;
        float knee = side < 0 ? pose.leftKnee : pose.rightKnee;
        Vec3 hip{side * kHipSide, kHipHeight, 0};
        Mat4 thighFrame = base * Mat4::trs(hip, Quat::euler(-swing, 0, 0), Vec3::one());
        push(out, MeshKind::Capsule, limb(thighFrame, {}, {}, kThigh, 0.2f), {0.2f, kThigh * 0.5f, 0.2f},
             limbs, sh);
        push(out, MeshKind::Capsule, limb(thighFrame, {0, -kThigh, 0}, {knee, 0, 0}, kShin, 0.17f),
             {0.17f, kShin * 0.5f, 0.17f}, limbs, sh);
    }
    Mat4 torso = base * Mat4::trs({0, kHipHeight, 0}, Quat::euler(pose.lean, 0, 0), Vec3::one());
    Vec3 trunk{0.52f, 0.34f, 0.32f};
    push(out, MeshKind::Capsule, torso * Mat4::trs({0, 0.34f, 0}, Quat::identity(), trunk), trunk, body, sh);
    Vec3 head{0.36f, 0.38f, 0.36f};
    push(out, MeshKind::Sphere, torso * Mat4::trs({0, 0.86f, 0}, Quat::identity(), head), head, skin, sh);
    for (int side = -1; side <= 1; side += 2) {
        float swing = side < 0 ? pose.leftArm : pose.rightArm;
        float raise = side < 0 ? pose.leftArmRaise : pose.rightArmRaise;
        Vec3 shoulder{side * kShoulderSide, kShoulderHeight - kHipHeight, 0};
        // Raising turns the arm out about the body's forward axis, away from the body on each side.
        Mat4 arm = limb(torso, shoulder, {-swing, 0, side * raise}, kArm, 0.15f);
        push(out, MeshKind::Capsule, arm, {0.15f, kArm * 0.5f, 0.15f}, body, sh);
    }
}

} // namespace rt::render
