/*
 * Drives the player through both halves of a level. Until the Finish trigger sets finishControl,
 * update runs the course: health drains, the ray looks for platforms, and Run turns the held
 * pointer into speed. After that, throwSide moves the camera and readTouch turns drags into
 * `difference`, which BezierCurve reads to bend the aim line; a release starts ThrowRoute for the
 * flight and WaitBall for the count. Hits only set a health target and a knock-back, which later
 * frames and WaitScene work off. Reset puts the player, bot, camera and flags back for another
 * run.
 */
#include "player/CharacterControl.h"

#include <vector>

#include "flow/PrefKeys.h"
#include "flow/SceneNames.h"
#include "flow/UIManager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/camera.h"
#include "platform/scene/line_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/fade.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/BezierCurve.h"
#include "round/BotControl.h"
#include "round/Shooting.h"

namespace {

// 1422 units of run toward -z fill this share of the progress bar; the throwing round fills the rest.
constexpr float kCourseLength = -1422;
constexpr float kRunShareOfProgress = 0.7f;
// Negative, so that Run, which subtracts velocity from z, carries the runner back toward the
// start.
constexpr float kKnockBackVelocity = -0.3f;
// Taken off once per frame, whatever the frame time: a loss of two thirds of the bar takes 34
// frames.
constexpr float kDrainPerFrame = 0.02f;
// Health is compared with this in double precision: a bar at single-precision 0.05 lies just above.
constexpr double kLoseHealth = 0.05;
constexpr float kSwimSpeedLoss = 3;

// The forward ray starts this far below the character, below the course's platforms' tops.
constexpr float kRayDrop = 15;
constexpr float kRayLength = 40;

constexpr float kThrowFieldOfView = 35;
constexpr rt::Vec3 kThrowCameraPosition{190, 225, -420};
constexpr rt::Vec3 kThrowCameraEuler{14, -20, 0};
// Negative, so a positive decelaration narrows the view. With 0.5 and frames of 0.02 s each step
// is -0.5 degrees, and going from 60 to 35 takes about 50 frames.
constexpr float kZoomPerDecelaration = -50;
// The drag is measured from a point this far to the side of where the touch began.
constexpr rt::Vec3 kDragBias{-100, 0, 0};
constexpr rt::Vec3 kBallBotRest{-36.28571f, 0.4000015f, 0};
constexpr float kThrowForce = 1000;

constexpr rt::Vec3 kPlayerStart{-110, 119.6f, 152};
constexpr rt::Vec3 kBotStart{144, 122.4f, 160};
constexpr rt::Vec3 kRunCameraPosition{93, 130, -185};
constexpr rt::Vec3 kRunCameraEuler{18, -20, 0};
constexpr float kRunFieldOfView = 60;
constexpr int kRunSpeed = 9;

// The fraction is cut off, not rounded: 0.999 shows as 99.
std::string percentText(const char* prefix, float value) {
    return prefix + rt::formatInt(static_cast<long long>(value * 100));
}

rt::CanvasGroup& canvasGroupOf(const rt::ObjectRef& object) {
    return rt::required<rt::CanvasGroup>(*object, "the canvas group");
}

// Back to the start without meeting the course on the way: moving the object would sweep the body
// through every obstacle and water trigger between the finish and the start.
void placeAt(rt::GameObject& runner, rt::Vec3 position) {
    if (auto* body = runner.getComponent<rt::Rigidbody>())
        body->setPosition(position);
    else
        runner.setPosition(position);
}

} // namespace

// Set in start, so it is unset until the character's first frame; BezierCurve tests for that.
rt::Ref<CharacterControl> CharacterControl::characterControl;
// The health at which the running drain stops; hit sets it and runSide compares the bar with it.
float CharacterControl::finalHealth = 0;

RT_CLASS(CharacterControl) {
    cls.field("sliderT", &CharacterControl::sliderT);
    cls.field("healthBar", &CharacterControl::healthBar);
    cls.field("healthText", &CharacterControl::healthText);
    cls.field("sliderText", &CharacterControl::sliderText);
    cls.field("warningImage", &CharacterControl::warningImage);
    cls.field("rebornImage", &CharacterControl::rebornImage);
    cls.field("playerModel", &CharacterControl::playerModel);
    cls.field("animator", &CharacterControl::animator);
    cls.field("camera", &CharacterControl::camera);
    cls.field("linemat", &CharacterControl::linemat);
    cls.field("linemat2", &CharacterControl::linemat2);
    cls.field("velocity", &CharacterControl::velocity);
    cls.field("acceleration", &CharacterControl::acceleration);
    cls.field("decelaration", &CharacterControl::decelaration);
    cls.field("VelocityHash", &CharacterControl::VelocityHash);
    cls.field("speedrun", &CharacterControl::speedrun);
    cls.field("healthReduce", &CharacterControl::healthReduce);
    cls.field("finishControl", &CharacterControl::finishControl);
    cls.field("loseControl", &CharacterControl::loseControl);
    cls.field("damageControl", &CharacterControl::damageControl);
    cls.field("firstPosition", &CharacterControl::firstPosition);
    cls.field("engelCount", &CharacterControl::engelCount);
    cls.field("InputCurrent", &CharacterControl::InputCurrent);
    cls.field("allowShooting", &CharacterControl::allowShooting);
    cls.field("allowRelease", &CharacterControl::allowRelease);
    cls.field("throwAccess", &CharacterControl::throwAccess);
    cls.field("_inputStartPose", &CharacterControl::_inputStartPose);
    cls.field("_inputEndPose", &CharacterControl::_inputEndPose);
    cls.field("_inputPositionCurrent", &CharacterControl::_inputPositionCurrent);
    cls.field("difference", &CharacterControl::difference);
    cls.field("ParaNormalize", &CharacterControl::ParaNormalize);
    cls.field("ball", &CharacterControl::ball);
    cls.field("ballBot", &CharacterControl::ballBot);
    cls.field("tParam", &CharacterControl::tParam);
    cls.field("speed", &CharacterControl::speed);
    cls.field("ballpos", &CharacterControl::ballpos);
    cls.field("coroutineAllowed", &CharacterControl::coroutineAllowed);
    cls.op("Run", &CharacterControl::Run);
    cls.op("StopAnim", &CharacterControl::StopAnim);
    cls.op("WaitDamage", &CharacterControl::WaitDamage);
    cls.op("WaitBallFunc", &CharacterControl::WaitBallFunc);
    cls.op("Reset", &CharacterControl::Reset);
    cls.staticInstance(CharacterControl::characterControl);
}

void CharacterControl::start() {
    aimLine().setEnabled(false);
    characterControl = this;
    animator = getComponent<rt::Animator>();
    VelocityHash = rt::Animator::stringToHash(animParams::Velocity);
    finishControl = false;
    loseControl = false;
    tParam = 0;
    speed = 1;
    coroutineAllowed = true;
    // The body's z at the start is the zero point of runProgress.
    firstPosition = playerModel->gameObject().position().z;
    size_t engels = rt::world().findAllWithTag(tags::Engel).size();
    // Half the number of Engel objects, but at least 3: five give 3, eight give 4. A hit costs 2 /
    // engelCount of the bar, so eight of them make each hit cost half.
    engelCount = engels < 6 ? 3 : static_cast<int>(engels / 2);
    healthBar->setValue(1);
    showHealth();
    // 0 marks a loss on the course. Crossing the finish changes it to 1, and lose hands the number
    // to the UI.
    rt::prefs().setInt(prefKeys::LoseType, 0);
}

// finishControl alone chooses the half of the level. In the throwing half, a loss or an open
// result panel stops both aiming and the camera.
void CharacterControl::update() {
    if (!finishControl) {
        runSide();
        return;
    }
    const UIManager& ui = *UIManager::ui;
    if (loseControl || panelShowing(ui.winScreen) || panelShowing(ui.loseScreen) ||
        panelShowing(ui.loseScreen2))
        return;
    throwSide();
}

// The bars are brought up to date even while the start or loading screen shows; only movement
// waits for those screens to close.
void CharacterControl::runSide() {
    setLineMaterial(linemat);
    sliderT->setValue(runProgress(playerModel->gameObject().position().z));
    showProgress();
    if (healthReduce) {
        healthBar->setValue(healthBar->value() - kDrainPerFrame);
        showHealth();
        // Tested right after the drain, so the loseControl check below stops the runner in the
        // same frame.
        if (static_cast<double>(healthBar->value()) <= kLoseHealth) lose();
        if (healthBar->value() <= finalHealth) healthReduce = false;
    }
    if (loseControl) return;
    const UIManager& ui = *UIManager::ui;
    if (panelShowing(ui.startScreen) || panelShowing(ui.loadingScreen)) return;
    // Must come before Run, which moves by the velocity this may have set to 0. It is skipped
    // during a knock-back, because zeroing the velocity would cancel the push.
    if (!damageControl) RayHit();
    Run();
}

// Velocity changes with frame time, by acceleration while the pointer is held and by decelaration
// once it is let go. The position then moves by velocity times speedrun once per call.
void CharacterControl::Run() {
    float dt = rt::deltaTime();
    if (damageControl) {
        // Knocked back: the pointer is ignored and the animator keeps the speed it showed at the hit.
        if (velocity < 0)
            velocity += dt * acceleration;
        else if (velocity > 0)
            velocity = 0;
    } else if (rt::input().pointerHeld()) {
        // The limit is tested before the step, so one frame may end just above the top speed.
        if (velocity < kTopVelocity)
            velocity += dt * acceleration;
        else if (velocity > kTopVelocity)
            velocity = kTopVelocity;
    } else {
        // One step may carry the velocity just below 0; the next frame then sets it to exactly 0.
        if (velocity > 0)
            velocity -= dt * decelaration;
        else if (velocity < 0)
            velocity = 0;
    }
    rt::GameObject& self = gameObject();
    rt::Vec3 p = self.position();
    // The course runs toward -z: velocity 0.5 at speedrun 9 moves z by -4.5 in this call, and a
    // knock-back velocity of -0.3 moves it by +2.7.
    self.setPosition({p.x, p.y, p.z - velocity * static_cast<float>(speedrun)});
    if (!damageControl) animator->setFloat(VelocityHash, velocity);
}

// Stops the runner in front of a platform's side. Only the hit that raycast reports is looked at,
// so when that is something other than a platform the velocity stays as it is.
void CharacterControl::RayHit() {
    rt::GameObject& self = gameObject();
    rt::Vec3 origin = self.position() - rt::Vec3{0, kRayDrop, 0};
    rt::RaycastHit hit;
    if (!rt::raycast(origin, self.forward(), kRayLength, &hit)) return;
    if (!hit.object->compareTag(tags::Platform)) return;
    velocity = 0;
    animator->setFloat(VelocityHash, 0);
}

void CharacterControl::onTriggerEnter(rt::GameObject& other) {
    if (other.compareTag(tags::Finish)) {
        // From the next update on, throwSide runs instead of runSide.
        finishControl = true;
        rt::prefs().setInt(prefKeys::LoseType, 1);
    } else if (other.compareTag(tags::SwimIn)) {
        // A zone met again in the same state (a knock-back across its edge) must not sink the runner
        // or change its speed twice; its body collider being a trigger is what swimming is.
        if (playerModel->isTrigger) return;
        animator->setBool(animParams::Swim, true);
        // Entering lowers the runner by 5 and takes 3 off speedrun, so 9 becomes 6; endSwimming
        // gives the speed back.
        gameObject().translate({0, -5, 0});
        playerModel->isTrigger = true;
        speedrun -= kSwimSpeedLoss;
    } else if (other.compareTag(tags::SwimOut)) {
        if (!playerModel->isTrigger) return;
        animator->setBool(animParams::Swim, false);
        endSwimming();
    } else if (other.compareTag(tags::Engel)) {
        hit(1);
    }
}

// Callers must first check that playerModel is a trigger, since each call lifts the runner by 8
// and adds 3 to speedrun. Clearing the Swim flag is left to them as well.
void CharacterControl::endSwimming() {
    gameObject().translate({0, 8, 0});
    playerModel->isTrigger = false;
    speedrun += kSwimSpeedLoss;
}

void CharacterControl::onCollisionEnter(rt::GameObject& other) {
    if (other.compareTag(tags::Engel)) hit(2);
    // As a child of the platform the runner is carried along when it moves; leaving the platform
    // undoes this.
    if (other.compareTag(tags::Platform)) gameObject().setParent(&other, true);
}

void CharacterControl::onCollisionExit(rt::GameObject& other) {
    if (other.compareTag(tags::Platform)) gameObject().setParent(nullptr, true);
}

// Starts the effects of a hit but leaves the bar alone; runSide drains it frame by frame.
// `fadeOutDelay` is the time in seconds until the warning begins to fade out.
void CharacterControl::hit(float fadeOutDelay) {
    float health = healthBar->value();
    if (static_cast<double>(health) <= kLoseHealth) {
        lose();
        return;
    }
    // With engelCount 4 a full bar gets the target 1 - 1 / 2 = 0.5. The sum starts from what the
    // bar shows now, so a second hit while it stands at 0.8 sets the target to 0.3.
    finalHealth = health - 1 / (static_cast<float>(engelCount) * 0.5f);
    healthReduce = true;
    animator->setBool(animParams::Bump, true);
    warningImage->setActive(true);
    rt::ui::fadeAlpha(canvasGroupOf(warningImage), 1, 1);
    invoke(methods::StopAnim, fadeOutDelay);
    velocity = kKnockBackVelocity;
    // Until WaitScene clears this, Run ignores the pointer and RayHit is skipped.
    damageControl = true;
    startRoutine(WaitScene());
}

void CharacterControl::lose() {
    animator->setBool(animParams::Lose, true);
    loseControl = true;
    UIManager::ui->LoseGameUI(rt::prefs().getInt(prefKeys::LoseType));
}

// WaitScene hides the image one second after the hit, but the fade goes on while it is hidden.
// That takes the alpha back to 0, so a later warning can fade in from nothing.
void CharacterControl::StopAnim() { rt::ui::fadeAlpha(canvasGroupOf(warningImage), 0, 1); }

// Ends the knock-back after one second: the pointer works again, and the Bump animation and the
// warning are switched off.
rt::Routine CharacterControl::WaitScene() {
    co_await rt::waitSeconds(1);
    rebornImage->setActive(false);
    damageControl = false;
    animator->setBool(animParams::Bump, false);
    warningImage->setActive(false);
}

void CharacterControl::WaitDamage() { startRoutine(WaitScene()); }

// Runs each frame of the throwing half. The flags are set before readTouch, so the first release
// finds allowRelease true even without a drag.
void CharacterControl::throwSide() {
    if (!ball->activeSelf()) {
        // Until the first release shows the ball, even a tap is a throw.
        aimLine().setEnabled(true);
        setLineMaterial(linemat2);
        throwAccess = true;
        allowShooting = true;
        allowRelease = true;
    }
    animator->setFloat(animParams::Velocity, 0);
    rt::Camera& cam = *camera;
    // The camera jumps to its throwing place at once while the view narrows over several frames.
    // Below or at the limit this block rests, until Reset widens the view to 60 again.
    if (cam.fieldOfView > kThrowFieldOfView) {
        rt::GameObject& rig = cam.gameObject();
        rig.setLocalPosition(kThrowCameraPosition);
        rig.setLocalEulerAngles(kThrowCameraEuler);
        cam.fieldOfView += rt::deltaTime() * decelaration * kZoomPerDecelaration;
    }
    readTouch();
}

// Works in two steps: the touch's phase sets InputCurrent and the permissions, then the switch
// acts on InputCurrent. A normal throw goes from IsInputBegan to IsInputLast for as long as the
// finger is down, then through IsInputEnded to Default.
void CharacterControl::readTouch() {
    const rt::Input& in = rt::input();
    if (in.touchCount() == 0) {
        touchBeganInThrow_ = aimBegunByTouch_ = false;
        return;
    }
    const rt::Touch& touch = in.getTouch(0);
    if (touch.phase == rt::TouchPhase::Began) {
        touchBeganInThrow_ = true;
        // False for a finger put down while aiming is not allowed, so that its first permitted
        // move sets a new starting point.
        aimBegunByTouch_ = allowShooting;
    }
    // A finger still down from the run began before this half, so it is ignored until it is lifted
    // and put down again.
    if (!touchBeganInThrow_) return;
    if (touch.phase == rt::TouchPhase::Began && allowShooting) {
        InputCurrent = Inputs::IsInputBegan;
        aimLine().setEnabled(true);
        setLineMaterial(linemat2);
    } else if (touch.phase == rt::TouchPhase::Ended && allowRelease) {
        InputCurrent = Inputs::IsInputEnded;
        // Cleared so that another release counts only after a new drag has set it again.
        allowRelease = false;
        setLineMaterial(linemat);
        allowShooting = false;
        startRoutine(WaitBall());
    } else if (touch.phase == rt::TouchPhase::Moved && allowShooting && !aimBegunByTouch_) {
        // A finger put down while aiming was not allowed begins its aim where it is now, not from
        // where an earlier touch began.
        InputCurrent = Inputs::IsInputBegan;
        aimBegunByTouch_ = true;
        setLineMaterial(linemat2);
    } else if (touch.phase == rt::TouchPhase::Moved && allowShooting) {
        throwAccess = true;
        InputCurrent = Inputs::IsInputLast;
        setLineMaterial(linemat2);
    }
    _inputPositionCurrent = {touch.position.x, touch.position.y, 0};
    switch (InputCurrent) {
    case Inputs::IsInputLast:
        _inputEndPose = _inputPositionCurrent;
        allowRelease = true;
        throwAccess = true;
        if (ParaNormalize == 0) throw rt::ScriptError("ParaNormalize is 0: the drag cannot be measured");
        // Start minus present, so dragging left or down adds to x or y. With ParaNormalize 50, a
        // touch begun at (500,300) and now at (450,250) gives x = (500 - 100 - 450) / 50 = -1 and
        // y = 50 / 50 = 1.
        difference = (_inputStartPose + kDragBias - _inputEndPose) / static_cast<float>(ParaNormalize);
        break;
    case Inputs::IsInputEnded:
        // Back to Default at once, so a release is handled in one frame only and nothing more
        // happens until an aim begins.
        InputCurrent = Inputs::Default;
        _inputEndPose = _inputPositionCurrent;
        releaseThrow();
        break;
    case Inputs::IsInputBegan:
        setLineMaterial(linemat2);
        // The start point is stored in this frame, and the drag is measured from the next one on.
        InputCurrent = Inputs::IsInputLast;
        _inputStartPose = _inputPositionCurrent;
        break;
    case Inputs::Default:
        break;
    }
}

// The first release shows the ball and always goes on to throwBall. Later ones need throwAccess,
// which throwBall clears and a new drag sets; without it only ballBot is put back to its resting
// place.
void CharacterControl::releaseThrow() {
    if (!ball->activeSelf()) {
        ball->setActive(true);
        setLineMaterial(linemat);
        throwAccess = true;
        allowShooting = false;
        throwBall();
    } else if (throwAccess) {
        throwBall();
    } else {
        ballBot->setLocalPosition(kBallBotRest);
    }
}

void CharacterControl::throwBall() {
    // A release during a flight still counts a ball off (WaitBall) but throws nothing.
    if (coroutineAllowed) {
        startRoutine(ThrowRoute());
        animator->setBool(animParams::Finish, true);
    }
    // Also stops BezierCurve from moving its control points, so the curve keeps its shape during
    // the flight.
    throwAccess = false;
    ballBot->setLocalPosition(kBallBotRest);
}

// Moves the ball along the aim curve, one step per frame, until tParam reaches 1; at speed 1 that
// takes about a second. The ball then gets one push along the character's forward direction.
rt::Routine CharacterControl::ThrowRoute() {
    coroutineAllowed = false;
    bool fromTheHand = true;
    while (tParam < 1) {
        tParam += rt::deltaTime() * speed;
        // The control points are read afresh at each step, so moving them during a flight would
        // bend the ball's path.
        const BezierCurve& curve = *BezierCurve::bezier;
        // Not clamped: the last step may carry the ball a little past the end of the curve.
        ballpos = rt::quadraticBezier(curve.point0->position(), curve.point1->position(),
                                      curve.point2->position(), tParam);
        // The first step takes the ball from wherever the last throw left it back to the hand: a
        // teleport that meets nothing on the way, or a ball lying among the targets would strike one
        // as it left. The flight itself is swept, so a fast ball cannot pass through a target.
        auto* body = fromTheHand ? ball->getComponent<rt::Rigidbody>() : nullptr;
        if (body)
            body->setPosition(ballpos);
        else
            ball->setPosition(ballpos);
        fromTheHand = false;
        co_await rt::endOfFrame();
    }
    rt::required<rt::Rigidbody>(*ball, "the rigid body")
        .addForce(gameObject().forward() * kThrowForce, rt::ForceMode::Force);
    // tParam must be 0 again before the next throw, or the loop above would not run at all.
    tParam = 0;
    coroutineAllowed = true;
    animator->setBool(animParams::Finish, false);
}

// Counts a ball off at the release, then waits two seconds before deciding. With balls left,
// aiming is allowed again; with none left and at least one hit, the round's WaitSceneLose is
// started.
rt::Routine CharacterControl::WaitBall() {
    {
        Shooting& round = *Shooting::shooting;
        round.shootingLimit -= 1;
        round.showBalls();
    }
    co_await rt::waitSeconds(2);
    // Looked up again instead of being kept across the wait, since the object may have changed in
    // those two seconds.
    Shooting& round = *Shooting::shooting;
    if (round.shootingLimit >= 1) {
        setLineMaterial(linemat2);
        allowShooting = true;
    } else if (round.successfulHit >= 1) {
        setLineMaterial(linemat);
        allowShooting = false;
        startRoutine(round.WaitSceneLose());
        animator->setBool(animParams::Lose, false);
    }
}

void CharacterControl::WaitBallFunc() { startRoutine(WaitBall()); }

// Restores the state for a new run. The order matters where steps touch the same value: swimming
// ends before the runner is placed and before speedrun is set, so neither the lift of 8 nor the
// added 3 remains.
void CharacterControl::Reset() {
    setLineMaterial(linemat);
    UIManager::ui->PlayGameUI();
    healthReduce = false;
    finishControl = false;
    loseControl = false;
    damageControl = false;
    rt::Animator& anim = *animator;
    anim.setBool(animParams::Lose, false);
    anim.setBool(animParams::Alive, true);
    rebornImage->setActive(false);
    damageControl = false;
    anim.setBool(animParams::Bump, false);
    warningImage->setActive(false);
    // Targets left standing go with the next level build, which destroys every "Waste" object.
    for (const char* tag : {tags::Obstacle, tags::MobileObstacle, tags::HangingObstacle})
        for (rt::GameObject* target : rt::world().findAllWithTag(tag)) target->setTag(tags::Waste);
    rt::GameObject& self = gameObject();
    // Taken off any platform first, so that the platform no longer carries the runner once it
    // stands at the start.
    self.setParent(nullptr, true);
    if (playerModel->isTrigger) {
        anim.setBool(animParams::Swim, false);
        endSwimming();
    }
    // A hidden ball makes throwSide and releaseThrow treat the next release as the first one.
    ball->setActive(false);
    anim.setBool(animParams::Reset, true);
    for (const char* flag :
         {animParams::Finish, animParams::Lose, animParams::Win, animParams::Swim, animParams::Bump})
        anim.setBool(flag, false);
    anim.setBool(animParams::Alive, true);
    anim.setFloat(animParams::Velocity, 0);
    finishControl = false;
    loseControl = false;
    healthBar->setValue(1);
    showHealth();
    sliderT->setValue(0);
    showProgress();
    anim.setBool(animParams::Reset, false);
    placeAt(self, kPlayerStart);

    BotControl& bot = *BotControl::botControl;
    rt::GameObject& botObject = bot.gameObject();
    placeAt(botObject, kBotStart);
    botObject.setParent(nullptr, true);
    if (bot.playerModel->isTrigger) {
        bot.playerModel->isTrigger = false;
        bot.animator->setBool(animParams::Swim, false);
        botObject.translate({0, 5, 0});
    }

    rt::Camera& cam = *camera;
    cam.gameObject().setLocalPosition(kRunCameraPosition);
    cam.gameObject().setLocalEulerAngles(kRunCameraEuler);
    // Being above the throwing view of 35, this also lets throwSide set up its camera again after
    // the next finish.
    cam.fieldOfView = kRunFieldOfView;
    speedrun = kRunSpeed;
    bot.speedrun = kRunSpeed;
}

// The label does not follow the bar by itself, so this is called after each change of healthBar
// here.
void CharacterControl::showHealth() { healthText->text = percentText("Health: % ", healthBar->value()); }

// linemat is the look of a line that is not aiming, linemat2 that of a live one.
void CharacterControl::showAimIdle() { setLineMaterial(linemat); }

void CharacterControl::showAimLive() { setLineMaterial(linemat2); }

// Both the distance and kCourseLength are negative on the way to the finish, so the share is
// positive: 711 units in, -711 / -1422 * 0.7 = 0.35. The result is not clamped here; the slider
// does that.
float CharacterControl::runProgress(float z) const {
    return (z - firstPosition) / kCourseLength * kRunShareOfProgress;
}

void CharacterControl::showProgress() { sliderText->text = percentText("% ", sliderT->value()); }

void CharacterControl::setLineMaterial(const std::string& material) { aimLine().material = material; }

rt::LineRenderer& CharacterControl::aimLine() const {
    return rt::required<rt::LineRenderer>(gameObject(), "the aim line");
}

// A panel that is itself active under a hidden parent does not count as showing.
bool CharacterControl::panelShowing(const rt::ObjectRef& panel) const { return panel->activeInHierarchy(); }
