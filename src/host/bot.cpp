#include "host/bot.h"

#include <algorithm>
#include <cmath>

namespace rt::host {
namespace {

// The runner's body: a capsule of radius 6 from 18 below its origin to 20 above.
constexpr float kRunnerRadius = 6, kRunnerBelow = 18, kRunnerAbove = 20;
constexpr float kTopSpeed = 0.3f;
const char* const kDangerTags[] = {"Engel", "Platform"};
const char* const kTargetTags[] = {"Obstacle", "MobileObstacle", "HangingObstacle"};

struct Box {
    Vec3 lo, hi;
    bool overlaps(const Box& o) const {
        return lo.x <= o.hi.x && hi.x >= o.lo.x && lo.y <= o.hi.y && hi.y >= o.lo.y && lo.z <= o.hi.z &&
               hi.z >= o.lo.z;
    }
};

// The world box around a unit cube placed at `position`, turned by `rotation`, scaled by `scale`.
Box boundsOf(Vec3 position, Quat rotation, Vec3 scale, float margin) {
    Vec3 ax = rotation * Vec3{scale.x / 2, 0, 0};
    Vec3 ay = rotation * Vec3{0, scale.y / 2, 0};
    Vec3 az = rotation * Vec3{0, 0, scale.z / 2};
    Vec3 half{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x) + margin,
              std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y) + margin,
              std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z) + margin};
    return {position - half, position + half};
}

uint64_t key(Id id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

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

void Bot::trackObstacles() {
    std::map<uint64_t, Tracked> next;
    for (const char* tag : kDangerTags) {
        for (GameObject* o : view_.engine().world().findAllWithTag(tag)) {
            Tracked t;
            auto old = tracked_.find(key(o->id()));
            t.now = {o->position(), o->rotation(), o->lossyScale()};
            if (old != tracked_.end()) {
                t.before = old->second.now;
                t.seenTwice = true;
            } else {
                t.before = t.now;
            }
            next[key(o->id())] = t;
        }
    }
    tracked_ = std::move(next);
}

// Foresees the next frames with the finger held (or lifted) and obstacles moving on as they move now.
bool Bot::pathIsClear(bool holding) const {
    GameObject* runner = view_.object("CharacterControl", "playerModel");
    if (!runner) return true;
    Vec3 p = runner->position();
    float velocity = view_.number("CharacterControl", "velocity");
    float acceleration = view_.number("CharacterControl", "acceleration", 0.4f);
    float decelaration = view_.number("CharacterControl", "decelaration", 0.6f);
    float speedrun = view_.number("CharacterControl", "speedrun", 9);
    float dt = 1.0f / 60;
    for (int f = 1; f <= tuning_.horizonFrames; ++f) {
        if (holding)
            velocity = velocity < kTopSpeed ? velocity + dt * acceleration : kTopSpeed;
        else
            velocity = velocity > 0 ? std::max(0.0f, velocity - dt * decelaration) : 0;
        p.z -= velocity * speedrun;
        Box body{{p.x - kRunnerRadius, p.y - kRunnerBelow, p.z - kRunnerRadius},
                 {p.x + kRunnerRadius, p.y + kRunnerAbove, p.z + kRunnerRadius}};
        for (const auto& [id, t] : tracked_) {
            Vec3 step = t.now.position - t.before.position;
            Quat turn = t.now.rotation * t.before.rotation.conjugate();
            Quat rotation = t.now.rotation;
            for (int i = 0; i < f; ++i) rotation = turn * rotation;
            Box box = boundsOf(t.now.position + step * static_cast<float>(f), rotation, t.now.scale,
                               tuning_.margin);
            if (box.overlaps(body)) return false;
        }
    }
    return true;
}

void Bot::run() {
    trackObstacles();
    bool hold = pathIsClear(true);
    if (hold && !fingerDown_) {
        down({540, 500});
    } else if (!hold && fingerDown_) {
        up();
    }
}

// --- the throw -----------------------------------------------------------------------------------

// Where the curve should end: a standing target, led by its motion over the ball's flight.
Vec3 Bot::aimPoint() const {
    GameObject* best = nullptr;
    for (const char* tag : kTargetTags)
        for (GameObject* o : view_.engine().world().findAllWithTag(tag))
            if (!best || o->position().x < best->position().x) best = o;
    if (!best) return {};
    return best->position();
}

void Bot::throwBall() {
    bool ready =
        view_.flag("CharacterControl", "allowShooting") && view_.flag("CharacterControl", "coroutineAllowed");
    switch (throwStep_) {
    case 0: {
        if (!ready) return;
        Vec3 target = aimPoint();
        float pn = std::max(1.0f, view_.number("CharacterControl", "ParaNormalize", 1));
        float pX = view_.number("BezierCurve", "pointposX");
        float pY = view_.number("BezierCurve", "pointposY");
        // The curve's end follows the drag: x = -pointposX - 5 d.x, y = pointposY + 5 d.y, with
        // d = (start + (-100, 0) - end) / ParaNormalize.
        Vec2 d{(-pX - target.x) / 5, (target.y - pY) / 5};
        throwEnd_ = {tuning_.aimStart.x - 100 - pn * d.x, tuning_.aimStart.y - pn * d.y};
        throwEnd_.x = clampf(throwEnd_.x, 0, 1080);
        throwEnd_.y = clampf(throwEnd_.y, 0, 1920);
        down(tuning_.aimStart);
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
