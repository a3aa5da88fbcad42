#include "host/bot.h"

#include "platform/core/registry.h"
#include "platform/scene/camera.h"
#include "player/CharacterControl.h"
#include "rewards/Animations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt::host {
namespace {

// The runner's body: a capsule of radius 6 from 18 below its origin to 20 above.
constexpr float kRunnerRadius = 6, kRunnerBelow = 18, kRunnerAbove = 20;
constexpr int kStopFrames = 42; // from top speed to a standstill at 60 frames a second, and some room
const char* const kDangerTags[] = {"Engel", "Platform"};
const char* const kTargetTags[] = {"Obstacle", "HangingObstacle", "MobileObstacle"};
// From the start of a drag to the ball reaching the end of the curve: the drag's frames, then about a
// second of flight.
constexpr int kFramesToImpact = 64;

Block blockOf(Vec3 position, Quat rotation, Vec3 scale, float margin) {
    return {position,
            {rotation * Vec3{1, 0, 0}, rotation * Vec3{0, 1, 0}, rotation * Vec3{0, 0, 1}},
            {std::abs(scale.x) / 2 + margin, std::abs(scale.y) / 2 + margin, std::abs(scale.z) / 2 + margin}};
}

// Separating axes between an axis-aligned box and a turned block: a spinning bar only blocks the
// lane where it really lies, not wherever its bounding box reaches.
bool overlaps(const Box& box, const Block& block) {
    Vec3 boxCentre = (box.lo + box.hi) * 0.5f, boxHalf = (box.hi - box.lo) * 0.5f;
    const Vec3 world[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float blockHalf[3] = {block.half.x, block.half.y, block.half.z};
    auto separated = [&](Vec3 axis) {
        if (axis.length() < 1e-5f) return false;
        float r1 = std::abs(axis.x) * boxHalf.x + std::abs(axis.y) * boxHalf.y + std::abs(axis.z) * boxHalf.z;
        float r2 = 0;
        for (int i = 0; i < 3; ++i) r2 += blockHalf[i] * std::abs(dot(block.axes[i], axis));
        return std::abs(dot(block.centre - boxCentre, axis)) > r1 + r2;
    };
    for (const Vec3& w : world)
        if (separated(w)) return false;
    for (const Vec3& a : block.axes)
        if (separated(a)) return false;
    for (const Vec3& w : world)
        for (const Vec3& a : block.axes)
            if (separated(cross(w, a))) return false;
    return true;
}

// Everywhere the runner's body may be over the horizon: empty (lo above hi) without a runner.
Box reachOf(const std::vector<Box>& held, const std::vector<Box>& lifted) {
    Box reach{Vec3::one() * std::numeric_limits<float>::max(),
              Vec3::one() * -std::numeric_limits<float>::max()};
    for (const auto* path : {&held, &lifted})
        for (const Box& b : *path) {
            reach.lo = {std::min(reach.lo.x, b.lo.x), std::min(reach.lo.y, b.lo.y),
                        std::min(reach.lo.z, b.lo.z)};
            reach.hi = {std::max(reach.hi.x, b.hi.x), std::max(reach.hi.y, b.hi.y),
                        std::max(reach.hi.z, b.hi.z)};
        }
    return reach;
}

// Whether a block of the given reach (half diagonal) whose centre stays in `way` is clearly apart
// from `reach` on some world axis. The slack is far above rounding, so an answer of yes means the
// contact test could not find a touch in any frame; anything not finite is never called clear.
bool clearOf(const Box& way, float radius, const Box& reach) {
    constexpr float kSlack = 1;
    const float lo[3] = {way.lo.x, way.lo.y, way.lo.z}, hi[3] = {way.hi.x, way.hi.y, way.hi.z};
    const float rlo[3] = {reach.lo.x, reach.lo.y, reach.lo.z}, rhi[3] = {reach.hi.x, reach.hi.y, reach.hi.z};
    if (!std::isfinite(radius)) return false;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) return false;
    for (int i = 0; i < 3; ++i)
        if (lo[i] - radius - kSlack > rhi[i] || hi[i] + radius + kSlack < rlo[i]) return true;
    return false;
}

uint64_t key(Id id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

// A value that goes back and forth by a fixed step a frame between two bounds, as a prop's slide
// or swing does.
struct Bounce {
    float lo = 0, hi = 0, step = 0;
    bool towardHigh = true;

    // One frame's step, turning in the frame a bound is reached or passed.
    float next(float v) {
        if (towardHigh) {
            v += step;
            if (v >= hi) towardHigh = false;
        } else {
            v -= step;
            if (v <= lo) towardHigh = true;
        }
        return v;
    }
};

// A prop that slides back and forth on one axis.
struct Slide : Bounce {
    int axis = -1; // 0 x, 1 y; -1 when the object does not slide

    static Slide of(const GameObject& o) {
        Slide s;
        const auto* anim = o.getComponent<Animations>();
        if (!anim) return s;
        const Vec3 first = anim->firstPos;
        const float d = anim->distance;
        s.step = anim->step();
        // Each flag is false while the prop heads away from where it started.
        if (anim->type == "updown") {
            s = {{first.y, first.y + d, s.step, !anim->upOrDown}, 1};
        } else if (anim->type == "downup") {
            s = {{first.y - d, first.y, s.step, anim->downOrUp}, 1};
        } else if (anim->type == "leftright") {
            s = {{first.x - d, first.x, s.step, anim->leftOrRight}, 0};
        } else if (anim->type == "rightleft") {
            s = {{first.x, first.x + d, s.step, !anim->rightOrLeft}, 0};
        }
        return s;
    }
};

// A prop that swings about one world axis by a fixed step a frame between two angles (above its
// starting angle by 2 and by `degree`), turning back in the frame a bound is reached; it carries its
// children around it. The swing is read from the obstacle or the object it hangs from.
struct Swing : Bounce {
    const GameObject* pivot = nullptr; // null when neither swings
    int axis = 0;                      // 0 x, 1 y, 2 z

    static Swing of(const GameObject& o) {
        static const char* const kTypes[] = {"rotatereversex", "rotatereversey", "rotatereversez"};
        static bool Animations::*const kFlags[] = {&Animations::rotateX, &Animations::rotateY,
                                                   &Animations::rotateZ};
        Swing s;
        for (const GameObject* p = &o; p && !s.pivot; p = p->parent()) {
            const auto* anim = p->getComponent<Animations>();
            if (!anim) continue;
            for (int a = 0; a < 3; ++a) {
                if (anim->type != kTypes[a]) continue;
                const Vec3 first = anim->firstRot;
                float start = a == 0 ? first.x : a == 1 ? first.y : first.z;
                s = {{start + 2, start + anim->degree, anim->step(), anim->*kFlags[a]}, p, a};
            }
        }
        return s;
    }

    float angle() const {
        Vec3 e = pivot->eulerAngles();
        return axis == 0 ? e.x : axis == 1 ? e.y : e.z;
    }
    Quat turnBy(float degrees) const {
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        return Quat::axisAngle(axes[axis], degrees);
    }
};

// A swinging obstacle turns back at its bounds, which going on as in the last frame would miss: its
// placements over the horizon are turned about the pivot by the swing's own rule.
std::vector<Block> swingBlocks(Swing swing, Vec3 position, Quat rotation, Vec3 scale, int frames,
                               float margin) {
    std::vector<Block> blocks;
    const Vec3 pivot = swing.pivot->position();
    const float start = swing.angle();
    float angle = start;
    for (int f = 1; f <= frames; ++f) {
        angle = swing.next(angle);
        Quat turn = swing.turnBy(angle - start);
        blocks.push_back(blockOf(pivot + turn * (position - pivot), turn * rotation, scale, margin));
    }
    return blocks;
}

// Where the centre of an obstacle may go over the horizon: along its slide, or on along its step.
// Not finite when any of that is not, so it is never called clear of anything.
Box wayOf(Vec3 from, Vec3 step, const Slide& slide, int frames) {
    Box way{from, from};
    auto widen = [](float& lo, float& hi, float a, float b) {
        lo = std::min({lo, a, b});
        hi = std::max({hi, a, b});
    };
    if (slide.axis == 0 || slide.axis == 1) {
        float& lo = slide.axis == 0 ? way.lo.x : way.lo.y;
        float& hi = slide.axis == 0 ? way.hi.x : way.hi.y;
        float at = lo, by = std::abs(slide.step);
        widen(lo, hi, std::min(at, slide.lo) - by, std::max(at, slide.hi) + by);
        if (!std::isfinite(by + slide.lo + slide.hi)) lo = std::numeric_limits<float>::quiet_NaN();
        return way;
    }
    Vec3 end = from + step * static_cast<float>(frames);
    widen(way.lo.x, way.hi.x, from.x, end.x);
    widen(way.lo.y, way.hi.y, from.y, end.y);
    widen(way.lo.z, way.hi.z, from.z, end.z);
    if (!std::isfinite(end.x + end.y + end.z)) way.lo.x = std::numeric_limits<float>::quiet_NaN();
    return way;
}

// How far a foreseen block may reach from its centre: its half diagonal, lengthened by as much as
// turns that are not quite of unit length may stretch a vector over the horizon.
float blockReach(const Block& block, Quat rotation, Quat turn, int frames) {
    auto norm2 = [](Quat q) { return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w; };
    float most = norm2(rotation) * std::pow(std::max(1.0f, norm2(turn)), frames) * 1.001f;
    float stretch = std::max(1.0f, 2 * most - 1);
    return block.half.length() * stretch;
}

} // namespace

Bot::Bot(Engine& engine, BotTuning tuning) : view_(engine), tuning_(tuning) {}

void Bot::down(Vec2 p) {
    view_.engine().input().pointerDown(p.x, p.y);
    fingerDown_ = true;
}

void Bot::move(Vec2 p) { view_.engine().input().pointerMove(p.x, p.y); }

void Bot::up() {
    view_.engine().input().pointerUp();
    fingerDown_ = false;
}

void Bot::release() {
    if (fingerDown_) up();
    throwStep_ = 0;
}

bool Bot::tapChild(const std::string& panel, const std::string& button) {
    GameObject* p = view_.object("UIManager", panel);
    GameObject* b = p ? p->find(button) : nullptr;
    if (!b || !b->activeInHierarchy()) return false;
    auto centre = view_.screenCentre(*b);
    if (!centre) return false;
    // A tap: down this frame, up the next; then a pause so the panel can change.
    if (fingerDown_) {
        up();
        tapCooldown_ = 20;
    } else {
        down(*centre);
    }
    return true;
}

void Bot::act() {
    if (tapCooldown_ > 0) {
        --tapCooldown_;
        return;
    }
    if (view_.engine().sceneLoadPending() || !view_.instance("UIManager") ||
        view_.panelShown("loadingScreen")) {
        release();
        return;
    }
    if (view_.panelShown("startScreen")) {
        tapChild("startScreen", "Start");
    } else if (view_.panelShown("winScreen")) {
        if (!tapChild("winScreen", "Claim") && !view_.flag("WinCoinScript", "control"))
            tapChild("winScreen", "Continue");
    } else if (view_.panelShown("loseScreen")) {
        tapChild("loseScreen", "Replay");
    } else if (view_.panelShown("loseScreen2")) {
        tapChild("loseScreen2", "Replay");
    } else if (view_.panelShown("levelScreen")) {
        tapChild("levelScreen", "Play");
    } else if (view_.panelShown("chestScreen")) {
        tapChild("chestScreen", "Leave");
    } else if (view_.panelShown("playScreen")) {
        if (view_.flag("CharacterControl", "finishControl"))
            throwBall();
        else
            run();
    }
}

// --- the run -------------------------------------------------------------------------------------

void Bot::trackObstacles(const Box& reach) {
    std::map<uint64_t, Tracked> next;
    for (const char* tag : kDangerTags) {
        for (GameObject* o : view_.engine().world().findAllWithTag(tag)) {
            Tracked t;
            auto old = tracked_.find(key(o->id()));
            t.now = {o->position(), o->rotation(), o->lossyScale()};
            t.before = old != tracked_.end() ? old->second.now : t.now;
            foresee(*o, t, reach);
            next[key(o->id())] = std::move(t);
        }
    }
    tracked_ = std::move(next);
}

// Where an obstacle will be: a sliding prop by its own rule, anything else moving and turning on as
// it moved and turned in the last frame. An obstacle whose whole way stays clear of everywhere the
// runner may be gets no blocks: it could not be met whatever the finger does.
void Bot::foresee(const GameObject& o, Tracked& t, const Box& reach) const {
    Swing swing = Swing::of(o);
    if (swing.pivot) {
        t.blocks = swingBlocks(swing, t.now.position, t.now.rotation, t.now.scale, tuning_.horizonFrames,
                               tuning_.margin);
        return;
    }
    Slide slide = Slide::of(o);
    Vec3 step = t.now.position - t.before.position;
    Quat turn = t.now.rotation * t.before.rotation.conjugate();
    int frames = tuning_.horizonFrames;
    Block now = blockOf(t.now.position, t.now.rotation, t.now.scale, tuning_.margin);
    if (clearOf(wayOf(t.now.position, step, slide, frames), blockReach(now, t.now.rotation, turn, frames),
                reach))
        return;
    Vec3 p = t.now.position;
    Quat r = t.now.rotation;
    for (int f = 1; f <= frames; ++f) {
        if (slide.axis == 0)
            p.x = slide.next(p.x);
        else if (slide.axis == 1)
            p.y = slide.next(p.y);
        else
            p += step;
        r = turn * r;
        t.blocks.push_back(blockOf(p, r, t.now.scale, tuning_.margin));
    }
}

// The runner's body frame by frame over the horizon, with the finger held (or lifted).
std::vector<Box> Bot::bodyPath(const RunnerState& runner, bool holding) const {
    std::vector<Box> path;
    Vec3 p = runner.position;
    float velocity = runner.velocity;
    float dt = 1.0f / 60;
    for (int f = 1; f <= tuning_.horizonFrames; ++f) {
        if (holding)
            velocity = velocity < CharacterControl::kTopVelocity ? velocity + dt * runner.acceleration
                                                                 : CharacterControl::kTopVelocity;
        else
            velocity = velocity > 0 ? std::max(0.0f, velocity - dt * runner.decelaration) : 0;
        p.z -= velocity * runner.speedrun;
        path.push_back({{p.x - kRunnerRadius, p.y - kRunnerBelow, p.z - kRunnerRadius},
                        {p.x + kRunnerRadius, p.y + kRunnerAbove, p.z + kRunnerRadius}});
    }
    return path;
}

// The first frame of the path in which the runner would touch an obstacle, or 0 when it touches
// none within the horizon.
int Bot::firstContact(const std::vector<Box>& path) const {
    for (size_t f = 0; f < path.size(); ++f) {
        for (const auto& [id, t] : tracked_) {
            if (!t.blocks.empty() && overlaps(path[f], t.blocks[f])) return static_cast<int>(f) + 1;
        }
    }
    return 0;
}

std::optional<Bot::RunnerState> Bot::runnerState() const {
    GameObject* runner = view_.object("CharacterControl", "playerModel");
    if (!runner) return std::nullopt;
    return RunnerState{runner->position(), view_.number("CharacterControl", "velocity"),
                       view_.number("CharacterControl", "acceleration"),
                       view_.number("CharacterControl", "decelaration"),
                       view_.number("CharacterControl", "speedrun")};
}

void Bot::run() {
    std::optional<RunnerState> runner = runnerState();
    std::vector<Box> held, lifted;
    if (runner) {
        held = bodyPath(*runner, true);
        lifted = bodyPath(*runner, false);
    }
    trackObstacles(reachOf(held, lifted));
    // Hold when the way is clear; otherwise lift, unless lifting meets the obstacle sooner.
    int holding = firstContact(held);
    int lifting = holding == 0 ? 0 : firstContact(lifted);
    // Already touching either way: standing still only keeps it, so go on through.
    bool touching = holding <= 2 && lifting <= 2;
    // A contact further off than a stop takes can still be avoided on a later frame.
    bool farOff = holding > kStopFrames;
    bool hold = holding == 0 || farOff || (lifting != 0 && lifting < holding) || touching;
    if (hold && !fingerDown_) {
        down({540, 500});
    } else if (!hold && fingerDown_) {
        up();
    }
}

// --- the throw -----------------------------------------------------------------------------------

// Where the curve should end: a standing target, the still ones first; one on a moving rail is led
// by where its rail will have taken it when the ball arrives.
Vec3 Bot::aimPoint() const {
    GameObject* best = nullptr;
    for (const char* tag : kTargetTags) {
        for (GameObject* o : view_.engine().world().findAllWithTag(tag))
            if (!best || o->position().x < best->position().x) best = o;
        if (best) break;
    }
    if (!best) return {};
    Vec3 at = best->position();
    GameObject* rail = best->parent();
    Slide slide = rail ? Slide::of(*rail) : Slide{};
    if (slide.axis == 0) {
        float x = rail->position().x;
        float start = x;
        for (int f = 0; f < kFramesToImpact; ++f) x = slide.next(x);
        at.x += x - start;
    }
    return at;
}

// The drag that ends the curve on `target`, begun in the lower half of the screen, no longer than 40 %
// of its height, and whose curve stays on screen; false when there is none (`start` and `end` are then
// the plain drag from the middle of the lower half).
bool Bot::planDrag(Vec3 target, Vec2& start, Vec2& end) const {
    float pn = std::max(1.0f, view_.number("CharacterControl", "ParaNormalize"));
    float pX = view_.number("BezierCurve", "pointposX");
    float pY = view_.number("BezierCurve", "pointposY");
    // The curve's end follows the drag: x = -pointposX - 5 d.x, y = pointposY + 5 d.y, with
    // d = (start + (-100, 0) - end) / ParaNormalize.
    Vec2 d{(-pX - target.x) / 5, (target.y - pY) / 5};
    Vec2 drag{100 + pn * d.x, pn * d.y}; // start - end
    Rect canvas = view_.engine().screen().canvas();
    constexpr float kEdge = 40; // kept from the screen's edges, as a thumb would
    start = {canvas.width / 2 + drag.x / 2, std::clamp(drag.y + kEdge, kEdge, canvas.height / 2 - kEdge)};
    end = {start.x - drag.x, start.y - drag.y};
    bool onScreen = end.x >= kEdge && end.x <= canvas.width - kEdge && end.y >= kEdge &&
                    end.y <= canvas.height - kEdge && start.x >= kEdge && start.x <= canvas.width - kEdge;
    bool shortEnough = std::hypot(drag.x, drag.y) <= 0.4f * canvas.height;
    return onScreen && shortEnough && start.y <= canvas.height / 2 && curveOnScreen(d);
}

// Whether the aim curve that the drag measure `d` bends is drawn wholly on screen.
bool Bot::curveOnScreen(Vec2 d) const {
    const Camera* camera = Camera::drawing(view_.engine().world());
    GameObject* p0 = view_.object("BezierCurve", "point0");
    GameObject* p1 = view_.object("BezierCurve", "point1");
    GameObject* p2 = view_.object("BezierCurve", "point2");
    if (!camera || !p0 || !p1 || !p2) return false;
    float pX = view_.number("BezierCurve", "pointposX");
    float pY = view_.number("BezierCurve", "pointposY");
    Vec3 a = p0->position();
    Vec3 b{d.x * -20 - pX, p1->position().y, p1->position().z};
    Vec3 c{-pX - d.x * 5, pY + d.y * 5, p2->position().z};
    const Screen& screen = view_.engine().screen();
    int samples = std::max(1, static_cast<int>(view_.number("BezierCurve", "numPoints")));
    for (int i = 1; i <= samples; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(samples), u = 1 - t;
        Vec3 s = camera->worldToScreenPoint(a * (u * u) + b * (2 * u * t) + c * (t * t), screen);
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > static_cast<float>(screen.width) ||
            s.y > static_cast<float>(screen.height))
            return false;
    }
    return true;
}

void Bot::throwBall() {
    bool ready =
        view_.flag("CharacterControl", "allowShooting") && view_.flag("CharacterControl", "coroutineAllowed");
    switch (throwStep_) {
    case 0: {
        if (!ready) return;
        Vec2 start;
        if (!planDrag(aimPoint(), start, throwEnd_)) ++unfairThrows_;
        down(start);
        throwStep_ = 1;
        return;
    }
    case 1:
        move(throwEnd_);
        throwStep_ = 2;
        return;
    case 2:
    case 3:
    case 4:
        ++throwStep_; // hold still while the curve settles on the drag
        return;
    default:
        up();
        ++ballsThrown_;
        throwStep_ = 0;
        tapCooldown_ = 10;
        return;
    }
}

} // namespace rt::host
