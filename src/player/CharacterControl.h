// The player's runner for a whole level: the run along the course (speed, forward ray, health,
// obstacle hits, swimming, platforms, the finish), the touch-driven aim and throw once the finish is
// crossed, and the return to the start between attempts.
//
// The course runs toward world -z. Movement and the health drain are per-frame steps, not scaled by
// frame time; speed changes and the camera zoom are rates per second.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace rt {
class Animator;
class Camera;
class Collider;
class LineRenderer;
class Slider;
class Text;
} // namespace rt

class CharacterControl : public rt::Component {
public:
    // Touch states of the aim, advanced once per frame on the throw side.
    enum class Inputs { Default = 0, IsInputBegan = 1, IsInputEnded = 2, IsInputLast = 3 };

    // The character most recently started; unset before its first frame.
    static rt::Ref<CharacterControl> characterControl;
    // Health level at which the running drain stops.
    static float finalHealth;
    // The fastest any runner runs, in the units of `velocity`: the player, the opponent runner and the
    // thrower, and the autoplay bot's forecast of the player.
    static constexpr float kTopVelocity = 0.3f;

    // --- Run side ---
    rt::Ref<rt::Slider> sliderT;       // level progress, 0..1
    rt::Ref<rt::Slider> healthBar;     // its value is the health, 1 = full
    rt::Ref<rt::Text> healthText;      // "Health: % " + whole percent
    rt::Ref<rt::Text> sliderText;      // "% " + whole percent of progress
    rt::ObjectRef warningImage;        // hit overlay with a canvas group whose alpha is faded
    rt::ObjectRef rebornImage;         // revive overlay
    rt::Ref<rt::Collider> playerModel; // body collider: its z measures progress, a trigger while swimming
    rt::Ref<rt::Animator> animator;    // the animator on this object, found on the first frame
    rt::Ref<rt::Camera> camera;
    std::string linemat;       // idle look of the aim line
    std::string linemat2;      // active look of the aim line
    float velocity = 0;        // run speed factor; the runner moves velocity * speedrun units per frame
    float acceleration = 0.4f; // per second while held, and the recovery rate while knocked back
    float decelaration = 0.6f; // per second when released; also the throwing camera's zoom rate
    int VelocityHash = 0;
    int speedrun = 9; // units per frame per unit of velocity; 6 while swimming
    bool healthReduce = false;
    bool finishControl = false; // the finish was crossed: the throw side runs
    bool loseControl = false;
    bool damageControl = false; // knock-back in progress
    float firstPosition = 0;    // world z of playerModel on the first frame
    int engelCount = 0;         // divisor of the damage per hit

    // The share of the level progress bar run by a runner at world z: the player's own fill, and
    // where the rival's marker rides beside it.
    float runProgress(float z) const;

    // --- Throw side ---
    Inputs InputCurrent = Inputs::Default;
    bool allowShooting = false; // a new aim may begin
    bool allowRelease = false;  // a release is honoured
    bool throwAccess = false;   // the aim is live
    rt::Vec3 _inputStartPose;   // screen pixels, z 0
    rt::Vec3 _inputEndPose;
    rt::Vec3 _inputPositionCurrent;
    rt::Vec3 difference; // the drag measure the aim curve follows
    int ParaNormalize = 1;
    rt::ObjectRef ball;    // the thrown ball, with a rigid body
    rt::ObjectRef ballBot; // put back to a fixed local position after every release
    float tParam = 0;      // route parameter of the ball's flight
    float speed = 1;       // tParam per second
    rt::Vec3 ballpos;
    bool coroutineAllowed = false; // no ball route is running (true from the first frame)

    void start() override;
    void update() override;
    void onTriggerEnter(rt::GameObject& other) override;
    void onCollisionEnter(rt::GameObject& other) override;
    void onCollisionExit(rt::GameObject& other) override;

    // One step of the velocity model and the movement.
    void Run();
    // The forward ray: a "Platform" ahead stops the runner.
    void RayHit();
    // Fades the warning overlay out; called by name after a hit.
    void StopAnim();
    // Recovery from a hit, one second later.
    rt::Routine WaitScene();
    // Starts WaitScene, as the revive does.
    void WaitDamage();

    // The ball's flight along the aim curve, one step per frame.
    rt::Routine ThrowRoute();
    // Counts a ball off, then re-arms the aim or starts the round's lose two seconds later.
    rt::Routine WaitBall();
    void WaitBallFunc();

    // Puts the character, the opponent runner and the camera back to the start of the course.
    void Reset();

    // The health label and the aim line's look, which only this class words and sets: the health bar's
    // value as a percentage, the aim idle between throws or live while a throw may be aimed.
    void showHealth();
    void showAimIdle();
    void showAimLive();

private:
    void runSide();
    void throwSide();
    void readTouch();
    void releaseThrow();
    void throwBall();
    void lose();
    void hit(float fadeOutDelay);
    void showProgress();
    void setLineMaterial(const std::string& material);
    rt::LineRenderer& aimLine() const;
    bool panelShowing(const rt::ObjectRef& panel) const;
    void endSwimming();

    // The finger on the screen began its touch in the throwing phase: one held since the run (lifted
    // just past the finish) neither aims nor throws.
    bool touchBeganInThrow_ = false;
    // The aim in progress was begun by that finger, from its own position.
    bool aimBegunByTouch_ = false;
};
