// The engine owns the frame. The headless driver calls frame(seconds) for each frame it simulates;
// hosts with a display call displayFrame(realSeconds) once per display frame, which runs the game at a
// fixed 60 steps a second (StepClock) and draws once. Input events are fed in between; they reach the
// frame that follows them.
//
// One frame:
//   1. scene switch, if one is due (destroy the old scene, build the new one, wake it)
//   2. first frame of every component that has not had it (execution order, then creation order)
//   3. physics: fixed steps of 0.02 s from the scaled time (components' fixedUpdate, then each
//      system's fixedStep, which delivers contacts)
//   4. input phases of this frame; systems' frameInput (the main-thread hand-over drains here)
//   5. every component's update
//   6. delayed routines and calls that fall due, in start order; then those waiting one frame
//   7. systems' render
//   8. end of frame: end-of-frame routines, then destruction of marked objects
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/function.h"
#include "platform/core/random.h"
#include "platform/core/step_clock.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace rt {

struct Time {
    double time = 0;         // scaled seconds since the first frame
    double unscaledTime = 0; // unscaled seconds since the first frame
    float deltaTime = 0;     // scaled seconds of this frame (the fixed step inside fixedUpdate)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;      // 0 pauses scaled time, physics and timed waits
    int maxStepsPerFrame = 8; // catch-up cap for the fixed step after a long frame
    // The longest frame played: a longer or unmeasurable one (not finite, or beyond a float) is
    // played as this long. A second keeps every rate the driver offers (1 frame a second and up).
    double maximumDeltaTime = 1;
    long long frameCount = 0; // frames run so far
    bool inFixedStep = false;
};

// A part of the engine with hooks into the frame: physics, the advert hand-over, a renderer.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // A game frame begins (after a scene switch): the world is as the last frame left it.
    virtual void stepBegin(World& world) { (void)world; }
    virtual void fixedStep(World& world, float dt) { (void)world, (void)dt; }
    virtual void frameInput(World& world) { (void)world; }
    virtual void render(World& world) { (void)world; }
    // The scene is about to be destroyed; drop every handle into it.
    virtual void sceneUnloading(World& world) { (void)world; }
    // The game was paused (true) or resumes (false): a sound device falls silent or plays on.
    virtual void pauseChanged(World& world, bool paused) { (void)world, (void)paused; }
};

// Builds a named scene into an empty world; returns false (after logging why) when it cannot.
using SceneBuilder = rt::Function<bool(World& world)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running now; null when none exists.
    static Engine* current();

    World& world() { return *world_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    // The screen the game is shown on (default 1080 x 1920): the interface's canvas and the cameras'
    // aspect follow it. Hosts set it when their surface changes; every scene gets it.
    const Screen& screen() const { return world_->screen(); }
    void setScreen(const Screen& screen) { world_->setScreen(screen); }

    void addSystem(std::unique_ptr<EngineSystem> system);
    template <class T> T* system() const;

    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Replaces the running scene at the start of the next frame.
    void loadScene(const std::string& name);
    // Builds the first scene at once, before any frame, as a host does at start-up.
    void openScene(const std::string& name);
    // Replaces it once a background load of `frames` frames completes.
    void loadSceneAsync(const std::string& name, int frames = 3);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // Runs one frame of `seconds` real time, drawing it.
    void frame(double seconds);
    // A display frame of a host with a screen: runs the game steps of StepClock::kStep that
    // `realSeconds` of display time hold, drawing after the last; a display frame that holds no step
    // draws the state as it is. While paused no step runs and the time is not kept. Returns the
    // steps run.
    int displayFrame(double realSeconds);
    // Where the display stands between the last two steps (0 to 1) while drawing; 1 for frame().
    double drawBlend() const { return drawBlend_; }

    // Pausing stops the game where it is: the page is hidden, the window minimised, an overlay of the
    // host's own covers the game. Every component's OnApplicationPause operation, where its class
    // has one, is told both ways, and the systems through pauseChanged. Setting the state it is
    // already in does nothing.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Runs `fn`, a callback of `c`; contains any ScriptError or std::exception it raises: logs
    // "Class.hook: cause" and returns false.
    template <class Fn> static bool contained(const Component& c, const char* hook, Fn&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            reportContained(c, hook, e);
        }
        return false;
    }

    // Routines and delayed calls (used through Component).
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    void invoke(Component& owner, std::string op, double delaySeconds);
    size_t pendingRoutines() const { return routines_.size(); }

private:
    static void reportContained(const Component& c, const char* hook, const std::exception& e);
    struct Pending {
        uint64_t order;
        Id owner;
        Routine::Handle handle; // null for a delayed call
        std::string op;         // the operation of a delayed call
        Wait wait;
        double dueTime = 0;
        long long sinceFrame = 0;
    };
    void step(double seconds, bool draw);
    void switchScene();
    void runStarts();
    void runFixedSteps();
    void runUpdates();
    void runRoutines(Wait::Kind kind);
    void resume(Pending& p);
    void schedule(Pending p);
    void destroyRoutine(Pending& p);

    std::unique_ptr<World> world_;
    Time time_;
    Input input_;
    Random random_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    int pendingSceneFrames_ = 0;
    double fixedAccumulator_ = 0;
    StepClock clock_;
    double drawBlend_ = 1;
    bool paused_ = false;
    bool inFrame_ = false;
    uint64_t nextRoutineOrder_ = 1;
    std::vector<Pending> routines_;
    std::vector<Component*> scratch_;
};

// Shorthands for game code: the running engine's parts.
Engine& engine();
World& world();
const Time& time();
inline float deltaTime() { return time().deltaTime; }
Input& input();
Random& random();

template <class T> T* Engine::system() const {
    for (const auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

} // namespace rt
