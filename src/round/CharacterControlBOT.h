// The opponent character: driven by the same touches as the player's. Before its finish it runs while
// the screen is held; after it, it turns its own camera to its throwing view and aims and throws with
// the player's drag gesture, its ball flying along the opponent's aim curve. Its throws are not counted.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rt {
class Animator;
class Camera;
class LineRenderer;
} // namespace rt

class CharacterControlBOT : public rt::Component {
public:
    enum class Inputs { Default = 0, IsInputBegan = 1, IsInputEnded = 2, IsInputLast = 3 };

    // The opponent character of the level scene; unset until its component's first frame.
    static rt::Ref<CharacterControlBOT> characterControlbot;

private:
    rt::Ref<rt::Animator> animator;

public:
    float velocity = 0;        // run speed factor, 0 to 0.3
    float acceleration = 0.4f; // speed-factor gain per second while touching
    float decelaration = 0.6f; // speed-factor loss per second without touch; also the zoom rate

private:
    int VelocityHash = 0;

public:
    int speedrun = 0; // world units per frame = velocity * speedrun

private:
    bool finishControl = false;

public:
    rt::Ref<rt::Camera> camera;
    bool throwAccess = false; // the aim is live
    rt::ObjectRef ball;
    rt::Vec3 _directionSum{};
    int ParaNormalize = 1;            // divisor of the drag measure
    rt::Vec3 difference{};            // drag measure, read by BezierCurveBOT
    rt::Vec3 _inputStartPose{};       // screen pixels, z 0
    rt::Vec3 _inputEndPose{};         // screen pixels, z 0
    rt::Vec3 _inputPositionCurrent{}; // screen pixels, z 0
    Inputs InputCurrent = Inputs::Default;

private:
    std::vector<rt::ObjectRef> routes;

public:
    float tParam = 0; // route parameter of the ball's flight
    rt::Vec3 ballpos{};
    float speed = 1;              // tParam gained per second
    bool coroutineAllowed = true; // no flight is running

private:
    int routetoGo = 0;
    float aimerposCurvefirst = 0;
    float aimerposCurvelast = 0;

    // Where the scene put the character and its camera, taken when it wakes.
    rt::Vec3 startPosition{};
    rt::Vec3 cameraStartPosition{};
    rt::Vec3 cameraStartEuler{};
    float cameraStartFieldOfView = 60;

public:
    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(rt::GameObject& other) override;

    // The run step while the screen is held or released.
    void Run();
    // Ready to race the level just built: back at its start with its run camera, standing, its ball
    // hidden and a finish crossed in an earlier level forgotten. The level build calls it.
    void Rearm();

private:
    friend struct CharacterControlBOTRegistration;
    // The camera, the aim and the release once the finish is crossed.
    void ThrowSide();
    void Throw();
    rt::LineRenderer& line() const;
    // The ball's flight along the opponent's curve.
    rt::Routine ThrowRoute();
};
