/*
 * Runs a character toward -z while the pointer is held, then, once it has touched the finish
 * trigger, turns touch drags into throws of its ball. Each update goes to Run or to ThrowSide
 * according to finishControl, which the trigger sets and Rearm clears. A drag leaves its measure
 * in difference, and a release starts the ThrowRoute routine, which moves the ball along the
 * points of BezierCurveBOT. The scene placement saved in awake is what Rearm restores, and start
 * must have found the animator before Rearm, Run or ThrowSide can use it.
 */
#include "round/CharacterControlBOT.h"

#include "flow/SceneNames.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/line_renderer.h"
#include "player/CharacterControl.h"
#include "round/BezierCurveBOT.h"

rt::Ref<CharacterControlBOT> CharacterControlBOT::characterControlbot;

// The class names this struct as a friend, which is what lets it take the addresses of private
// members such as animator and routes.
struct CharacterControlBOTRegistration {
    static void fill(rt::ClassBuilder<CharacterControlBOT>& cls) {
        using C = CharacterControlBOT;
        cls.field("animator", &C::animator);
        cls.field("velocity", &C::velocity);
        cls.field("acceleration", &C::acceleration);
        cls.field("decelaration", &C::decelaration);
        cls.field("VelocityHash", &C::VelocityHash);
        cls.field("speedrun", &C::speedrun);
        cls.field("finishControl", &C::finishControl);
        cls.field("camera", &C::camera);
        cls.field("throwAccess", &C::throwAccess);
        cls.field("ball", &C::ball);
        cls.field("_directionSum", &C::_directionSum);
        cls.field("ParaNormalize", &C::ParaNormalize);
        cls.field("difference", &C::difference);
        cls.field("_inputStartPose", &C::_inputStartPose);
        cls.field("_inputEndPose", &C::_inputEndPose);
        cls.field("_inputPositionCurrent", &C::_inputPositionCurrent);
        cls.field("InputCurrent", &C::InputCurrent);
        cls.field("routes", &C::routes);
        cls.field("tParam", &C::tParam);
        cls.field("ballpos", &C::ballpos);
        cls.field("speed", &C::speed);
        cls.field("coroutineAllowed", &C::coroutineAllowed);
        cls.field("routetoGo", &C::routetoGo);
        cls.field("aimerposCurvefirst", &C::aimerposCurvefirst);
        cls.field("aimerposCurvelast", &C::aimerposCurvelast);
        cls.op("Run", &C::Run);
        cls.op("Rearm", &C::Rearm);
        cls.staticInstance(C::characterControlbot);
    }
};

RT_CLASS(CharacterControlBOT) { CharacterControlBOTRegistration::fill(cls); }

namespace {

constexpr float kThrowFieldOfView = 35;
constexpr float kFlightForce = 1000;

// Lifts a touch position to three dimensions with z 0, so the drag can be worked out with Vec3
// arithmetic.
rt::Vec3 screenPoint(rt::Vec2 p) { return {p.x, p.y, 0}; }

} // namespace

rt::LineRenderer& CharacterControlBOT::line() const {
    return rt::required<rt::LineRenderer>(gameObject(), "the line renderer");
}

// The character's position is saved through position() and the camera's pose through its local
// getters; Rearm writes each back with the matching setter. Without a camera, the saved field of
// view keeps its default of 60.
void CharacterControlBOT::awake() {
    startPosition = gameObject().position();
    if (rt::Camera* view = camera.get()) {
        cameraStartPosition = view->gameObject().localPosition();
        cameraStartEuler = view->gameObject().localEulerAngles();
        cameraStartFieldOfView = view->fieldOfView;
    }
}

// Before start has run, animator is unset and VelocityHash is still 0, so the early return also
// keeps the animator calls below from running too soon.
void CharacterControlBOT::Rearm() {
    if (!started()) return; // nothing has moved yet
    finishControl = false;
    velocity = 0;
    throwAccess = false;
    InputCurrent = Inputs::Default;
    gameObject().setParent(nullptr, true);
    gameObject().setPosition(startPosition);
    // ThrowSide shows the line again while the ball is inactive, so hiding both here brings back
    // the state before a first throw.
    line().setEnabled(false);
    ball->setActive(false);
    animator->setFloat(VelocityHash, 0);
    animator->setBool(animParams::Finish, false);
    rt::Camera& view = *camera;
    view.gameObject().setLocalPosition(cameraStartPosition);
    view.gameObject().setLocalEulerAngles(cameraStartEuler);
    // Besides undoing the zoom, a value above kThrowFieldOfView lets ThrowSide move and zoom the
    // camera again after the next finish.
    view.fieldOfView = cameraStartFieldOfView;
}

void CharacterControlBOT::start() {
    line().setEnabled(false);
    characterControlbot = this;
    animator = &rt::required<rt::Animator>(gameObject(), "the animator");
    // Hashed once here because Run and Rearm pass the parameter by number, and Run does so each
    // frame.
    VelocityHash = rt::Animator::stringToHash(animParams::Velocity);
    finishControl = false;
    routetoGo = 0;
    tParam = 0;
    // At 1, tParam goes from 0 to 1 in about one second of flight. The assignment replaces
    // whatever value the field held before the first frame.
    speed = 1;
    coroutineAllowed = true;
}

void CharacterControlBOT::update() {
    if (finishControl) {
        ThrowSide();
    } else {
        Run();
    }
}

// Velocity changes with elapsed time: at an acceleration of 0.4, a frame of 0.02 s adds 0.008. A
// step may pass the top speed or zero by one frame's change; the next frame in the same touch
// state then sets velocity exactly to that bound.
void CharacterControlBOT::Run() {
    if (rt::input().pointerHeld()) {
        if (velocity < CharacterControl::kTopVelocity) {
            velocity += rt::deltaTime() * acceleration;
        } else if (velocity > CharacterControl::kTopVelocity) {
            velocity = CharacterControl::kTopVelocity;
        }
    } else if (velocity > 0) {
        velocity -= rt::deltaTime() * decelaration;
    } else if (velocity < 0) {
        velocity = 0;
    }
    rt::GameObject& self = gameObject();
    rt::Vec3 p = self.position();
    // The course runs toward -z, so moving forward lowers z. The step is per frame: velocity 0.25
    // with speedrun 8 takes 2 units off z each time.
    self.setPosition({p.x, p.y, p.z - velocity * static_cast<float>(speedrun)});
    animator->setFloat(VelocityHash, velocity);
}

// Works in two stages: the touch phase first updates InputCurrent, then InputCurrent decides what
// is done with the position. The state outlives the frame, so a finger that rests after touching
// down is still measured as a drag.
void CharacterControlBOT::ThrowSide() {
    // An inactive ball means nothing has been thrown since it was hidden, so the aim is opened
    // without waiting for a drag.
    if (!ball->activeSelf()) {
        line().setEnabled(true);
        throwAccess = true;
    }
    // Run no longer executes after the finish, so its last speed would otherwise stay in the
    // animator.
    animator->setFloat(animParams::Velocity, 0);

    rt::Camera& view = *camera;
    // The camera jumps to the throwing pose on the first pass, while the zoom is gradual. With
    // decelaration 0.6 the rate is 0.6 * -50 = -30 per second, so going from 60 to 35 takes about
    // 0.83 s. After that the block is skipped and the pose is no longer rewritten.
    if (view.fieldOfView > kThrowFieldOfView) {
        view.gameObject().setLocalPosition({80, 240, -408});
        view.gameObject().setLocalEulerAngles({18, -10, 0});
        view.fieldOfView += rt::deltaTime() * decelaration * -50;
    }

    const rt::Input& input = rt::input();
    if (input.touchCount() == 0) return;
    const rt::Touch& touch = input.getTouch(0);
    switch (touch.phase) {
    case rt::TouchPhase::Began:
        InputCurrent = Inputs::IsInputBegan;
        break;
    case rt::TouchPhase::Ended:
        InputCurrent = Inputs::IsInputEnded;
        break;
    case rt::TouchPhase::Moved:
        InputCurrent = Inputs::IsInputLast;
        break;
    default:
        break;
    }
    _inputPositionCurrent = screenPoint(touch.position);

    switch (InputCurrent) {
    case Inputs::IsInputLast:
        _inputEndPose = _inputPositionCurrent;
        throwAccess = true;
        // Checked before dividing, because a floating-point division by zero would put infinities
        // or NaN into the measure the curve reads.
        if (ParaNormalize == 0) throw rt::ScriptError("ParaNormalize is 0: the drag cannot be measured");
        // Start minus end, with the start shifted 100 pixels left. With a divisor of 10, a drag
        // from (600, 300) to (450, 200) gives x (600 - 100 - 450) / 10 = 5 and y (300 - 200) / 10
        // = 10.
        difference =
            (_inputStartPose + rt::Vec3{-100, 0, 0} - _inputEndPose) / static_cast<float>(ParaNormalize);
        break;
    case Inputs::IsInputEnded:
        InputCurrent = Inputs::Default;
        _inputEndPose = _inputPositionCurrent;
        // The first release shows the ball and throws at once. With the ball already active, a
        // release throws only if throwAccess was set again by the drag case, since Throw clears
        // it.
        if (!ball->activeSelf()) {
            ball->setActive(true);
            throwAccess = true;
            Throw();
        } else if (throwAccess) {
            Throw();
        }
        break;
    case Inputs::IsInputBegan:
        _inputStartPose = _inputPositionCurrent;
        // Moves straight on to the drag state, so the next frame is measured even if the finger
        // has not moved.
        InputCurrent = Inputs::IsInputLast;
        break;
    case Inputs::Default:
        break;
    }
}

// A release during a flight starts nothing, and as throwAccess is cleared either way, it is not
// kept for later.
void CharacterControlBOT::Throw() {
    if (coroutineAllowed) {
        startRoutine(ThrowRoute());
        animator->setBool(animParams::Finish, true);
    }
    throwAccess = false;
}

rt::Routine CharacterControlBOT::ThrowRoute() {
    coroutineAllowed = false;
    while (tParam < 1) {
        tParam += rt::deltaTime() * speed;
        BezierCurveBOT& curve = *BezierCurveBOT::bezierbot;
        // The three points are read anew each frame, so the ball follows the curve if they move
        // during the flight. The last step can pass slightly beyond 1, for example from 0.99 to
        // 1.01.
        ballpos = BezierCurveBOT::CalculateQuadraticBezierPoint(
            tParam, curve.point0->position(), curve.point1->position(), curve.point2->position());
        ball->setPosition(ballpos);
        co_await rt::endOfFrame();
    }
    // The routine stops placing the ball here; the push along the character's forward direction
    // hands the rest of its motion to physics.
    rt::required<rt::Rigidbody>(*ball, "the rigid body")
        .addForce(gameObject().forward() * kFlightForce, rt::ForceMode::Force);
    // Must return to 0 before another flight, or the loop above would end without moving the ball.
    tParam = 0;
    coroutineAllowed = true;
    animator->setBool(animParams::Finish, false);
}

void CharacterControlBOT::onTriggerEnter(rt::GameObject& other) {
    if (other.compareTag(tags::Finish)) finishControl = true;
}
