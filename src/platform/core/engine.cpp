/*
 * Runs the game one frame at a time: step() switches scenes, then takes the frame through starts,
 * fixed steps, updates and routines, with the systems' hooks in between. Hooks are called over
 * copies of the world's component lists, and what they raise is contained per call, so one failing
 * hook does not end the frame. Waiting routines and delayed calls share one queue, routines_,
 * which each pass filters by kind of wait; a routine that waits again re-enters it with its
 * original order number. Marked objects are destroyed near the end of step(), after the last of
 * these passes.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rt {
namespace {

// Not owned: the engine constructed last, which the free functions below reach.
Engine* gCurrent = nullptr;

// Frame times are exact fractions (1/60 s); summing them in double leaves a few ulps of error, which
// must not push a 2-second wait one frame late.
constexpr double kTimeEpsilon = 1e-7;

} // namespace

Engine::Engine() : world_(std::make_unique<World>()) { gCurrent = this; }

// The order matters: systems drop their handles while the world still exists, and routine frames
// are destroyed before it because their locals may refer into it. gCurrent is cleared last, so
// code run by these destructors can still call engine(), and only if no later engine has taken its
// place.
Engine::~Engine() {
    for (auto& s : systems_) s->sceneUnloading(*world_);
    for (Pending& p : routines_) destroyRoutine(p);
    routines_.clear();
    Registry::instance().clearStatics();
    world_.reset();
    systems_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine* Engine::current() { return gCurrent; }

Engine& engine() {
    if (!gCurrent) throw ScriptError("no engine is running");
    return *gCurrent;
}
World& world() { return engine().world(); }
const Time& time() { return engine().time(); }
Input& input() { return engine().input(); }
Random& random() { return engine().random(); }

// Systems get each hook in the order they were added, and system<T>() returns the first match.
void Engine::addSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

void Engine::registerScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

// Only records the request, since the caller may be a component of the scene to be replaced. A
// later request overwrites an earlier one, including a background load still counting down.
void Engine::loadScene(const std::string& name) {
    if (!scenes_.count(name)) {
        logError("scene \"" + name + "\" does not exist");
        return;
    }
    pendingScene_ = name;
    pendingSceneFrames_ = 0;
}

// Switches immediately, so call it outside a frame: from a hook it would destroy the world whose
// component is still running.
void Engine::openScene(const std::string& name) {
    loadScene(name);
    switchScene();
}

void Engine::loadSceneAsync(const std::string& name, int frames) {
    if (!scenes_.count(name)) {
        logError("scene \"" + name + "\" does not exist");
        return;
    }
    pendingScene_ = name;
    pendingSceneFrames_ = std::max(1, frames);
}

void Engine::reportContained(const Component& c, const char* hook, const std::exception& e) {
    logError(c.className() + "." + hook + ": " + e.what());
}

void Engine::switchScene() {
    if (pendingScene_.empty()) return;
    // With 3 frames the count goes 2, 1, 0 and the third frame switches; a plain loadScene has 0
    // and passes straight through.
    if (pendingSceneFrames_ > 0 && --pendingSceneFrames_ > 0) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();

    // Build the new scene beside the old one, so a scene that fails to build leaves the old one running.
    auto fresh = std::make_unique<World>();
    fresh->setScreen(world_->screen());
    // The builder runs with the new world current, so world() inside it means the scene being
    // built.
    std::swap(world_, fresh);
    bool built = false;
    try {
        built = scenes_[name](*world_);
    } catch (const std::exception& e) {
        logError("scene \"" + name + "\": " + e.what());
    }
    if (!built) {
        std::swap(world_, fresh);
        logError("scene \"" + name + "\" could not be built; the current scene stays");
        return;
    }
    // Retire the old scene: its routines, statics and systems' handles go with it.
    std::swap(world_, fresh);
    // The old world is current again for this teardown, so lookups made by systems or by the
    // destructors of routine locals still find the old scene.
    for (auto& s : systems_) s->sceneUnloading(*world_);
    for (Pending& p : routines_) destroyRoutine(p);
    routines_.clear();
    Registry::instance().clearStatics();
    std::swap(world_, fresh);
    fresh.reset();
    sceneName_ = name;
    // Leftover time from the old scene must not trigger a physics step in the new one. Waking
    // comes last, so routines started by awake hooks are not caught by the clearing above.
    fixedAccumulator_ = 0;
    world_->wakeAll();
}

void Engine::runStarts() {
    // Once no woken component waits, nothing further down the list can start: only a start run
    // here could wake another.
    if (world_->awaitingStart() == 0) return;
    // A copy, because a start may add components; those added here wait for a later frame.
    scratch_.assign(world_->ordered().begin(), world_->ordered().end());
    for (Component* c : scratch_) {
        if (world_->awaitingStart() == 0) break;
        if (c->started_ || !c->awoken_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
        // Marked before the call, so a start that raises is not run a second time.
        world_->markStarted(*c);
        contained(*c, "start", [c] { c->start(); });
    }
}

// Banks the frame's scaled time and spends it in whole steps. At 1/60 s a frame, an empty bank
// holds 0.0167 after one frame and runs nothing, then 0.0333 after two and runs one step, keeping
// 0.0133; six frames give five steps. The cap of 8 steps covers 0.16 s, so a longer frame loses
// the rest.
void Engine::runFixedSteps() {
    if (time_.timeScale <= 0) return;
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    while (fixedAccumulator_ + kTimeEpsilon >= step && steps < time_.maxStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        // Hooks read deltaTime, so it holds the fixed step while they run and gets the frame's
        // value back afterwards, for the updates that follow.
        float frameDelta = time_.deltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        scratch_.assign(world_->started().begin(), world_->started().end());
        for (Component* c : scratch_)
            if (c->started_ && c->enabled_ && c->object_->activeInHierarchy())
                contained(*c, "fixedUpdate", [c] { c->fixedUpdate(); });
        for (auto& s : systems_) s->fixedStep(*world_, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // After a long stall, drop the steps beyond the cap instead of spiralling.
    if (steps == time_.maxStepsPerFrame && fixedAccumulator_ >= step)
        fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
}

void Engine::runUpdates() {
    // Nothing starts during updates, so the started list taken now is every component that may run.
    scratch_.assign(world_->started().begin(), world_->started().end());
    for (Component* c : scratch_)
        if (c->started_ && c->enabled_ && c->object_->activeInHierarchy())
            contained(*c, "update", [c] { c->update(); });
}

void Engine::frame(double seconds) { step(seconds, true); }

int Engine::displayFrame(double realSeconds) {
    if (paused_) {
        for (auto& s : systems_) s->render(*world_);
        return 0;
    }
    const int steps = clock_.advance(realSeconds);
    // These steps do not draw, so their end-of-frame routines and destructions are over before the
    // single render below. A display frame of 1/30 s holds about two steps.
    for (int i = 0; i < steps; ++i) step(StepClock::kStep, false);
    drawBlend_ = clock_.blend();
    for (auto& s : systems_) s->render(*world_);
    drawBlend_ = 1;
    return steps;
}

void Engine::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Reset on pausing and on resuming, so no partial step is carried across the pause.
    clock_.reset();
    for (auto& s : systems_) s->pauseChanged(*world_, paused);
    const Value told(paused);
    // Taken from all components rather than the started ones: a component that is awake but
    // disabled or not yet started is told too. Classes are checked for the operation first,
    // because call() logs a warning when it is missing.
    scratch_.assign(world_->ordered().begin(), world_->ordered().end());
    for (Component* c : scratch_)
        if (c->awoken_ && c->object_->activeInHierarchy() && c->classInfo().op("OnApplicationPause"))
            contained(*c, "OnApplicationPause", [c, &told] { c->call("OnApplicationPause", &told); });
}

void Engine::step(double seconds, bool draw) {
    // NaN, infinities and times a float cannot hold would freeze every timed rule: they count as the
    // longest frame. A clock that ran backwards counts as no time.
    if (!(seconds <= time_.maximumDeltaTime)) seconds = time_.maximumDeltaTime;
    // Both limits are written as negated comparisons because every comparison with NaN is false;
    // the plain forms would let it through.
    if (!(seconds >= 0)) seconds = 0;
    inFrame_ = true;
    switchScene();
    for (auto& s : systems_) s->stepBegin(*world_);
    time_.unscaledDeltaTime = static_cast<float>(seconds);
    time_.deltaTime = static_cast<float>(seconds * time_.timeScale);
    // The first frame still runs every phase, but with zero deltas, so starts and updates see time
    // 0.
    if (time_.frameCount > 0) {
        time_.unscaledTime += seconds;
        time_.time += seconds * time_.timeScale;
    } else {
        // The first frame starts the clocks at zero.
        time_.deltaTime = time_.unscaledDeltaTime = 0;
    }
    runStarts();
    runFixedSteps();
    input_.beginFrame();
    for (auto& s : systems_) s->frameInput(*world_);
    runUpdates();
    // A routine resumed here that then waits for the next frame is not picked up by the pass after
    // it, because its sinceFrame equals the current frameCount.
    runRoutines(Wait::Kind::Seconds);
    runRoutines(Wait::Kind::NextFrame);
    if (draw)
        for (auto& s : systems_) s->render(*world_);
    runRoutines(Wait::Kind::EndOfFrame);
    // Comes after the last routine pass, because component pointers are held across the calls
    // above.
    world_->flushDestroyed();
    ++time_.frameCount;
    inFrame_ = false;
}

// If frame 4 has just ended, frameCount is 5 and an entry made now gets 4, so it is due in the
// coming frame. Made during frame 5 it gets 5 and waits for frame 6.
void Engine::schedule(Pending p) {
    // Between frames (a driver command, a host event) counts as the end of the frame just run.
    p.sinceFrame = inFrame_ ? time_.frameCount : time_.frameCount - 1;
    if (p.wait.kind == Wait::Kind::Seconds) p.dueTime = time_.time + p.wait.seconds;
    routines_.push_back(std::move(p));
}

// release() hands the coroutine over, so each path from here must either destroy the handle or
// queue it. A routine that finished in its first step is never queued; only its error, if it has
// one, is logged.
void Engine::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (h.done()) {
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                logError(owner.className() + ".routine: " + e.what());
            }
        }
        h.destroy();
        return;
    }
    if (!owner.object_->activeInHierarchy()) {
        logWarning(owner.className() + ": routine not started, its object is inactive");
        h.destroy();
        return;
    }
    Pending p;
    p.order = nextRoutineOrder_++;
    p.owner = owner.id();
    p.handle = h;
    p.wait = h.promise().pending;
    schedule(std::move(p));
}

// An entry with no handle is a delayed call. A negative or NaN delay becomes 0, and the name is
// looked up only when the call falls due, so an unknown one is reported then.
void Engine::invoke(Component& owner, std::string op, double delaySeconds) {
    Pending p;
    p.order = nextRoutineOrder_++;
    p.owner = owner.id();
    p.op = std::move(op);
    p.wait = {Wait::Kind::Seconds, std::max(0.0, delaySeconds)};
    schedule(std::move(p));
}

// Clearing the handle makes a second call harmless, which matters because runRoutines also passes
// stopped entries here.
void Engine::destroyRoutine(Pending& p) {
    if (p.handle) p.handle.destroy();
    p.handle = {};
}

// Stops delayed calls as well as routines. Coroutine frames are freed at once, but the entries
// stay queued with a null owner, and count in pendingRoutines(), until the next pass drops them.
void Engine::stopRoutines(const Component& owner) {
    for (Pending& p : routines_)
        if (p.owner == owner.id()) {
            destroyRoutine(p);
            p.owner = {};
        }
}

void Engine::resume(Pending& p) {
    Component* owner = world_->component(p.owner);
    if (!owner) return;
    if (p.handle) {
        // Cleared first, so the wait read after resuming is the one set by this step.
        p.handle.promise().pending = {};
        p.handle.resume();
        if (p.handle.done()) {
            if (p.handle.promise().error) {
                try {
                    std::rethrow_exception(p.handle.promise().error);
                } catch (const std::exception& e) {
                    logError(owner->className() + ".routine: " + e.what());
                }
            }
            destroyRoutine(p);
            return;
        }
        Pending next = std::move(p);
        next.wait = next.handle.promise().pending;
        // The requeued entry is now the handle's one owner; this spent one must not keep it.
        p.handle = {};
        schedule(std::move(next));
    } else {
        owner->call(p.op);
    }
}

void Engine::runRoutines(Wait::Kind kind) {
    // Take every entry that falls due now, in start order; entries scheduled while they run wait
    // for a later pass.
    std::vector<Pending> due;
    auto isDue = [&](const Pending& p) {
        if (p.owner.null()) return true; // stopped: drop it
        if (p.wait.kind != kind) return false;
        switch (kind) {
        // A 2-second wait set at time 10 is due at 12, and a summed time of 11.99999999 still
        // counts. While timeScale is 0 positive waits stand still, but zero waits go on frame by
        // frame.
        case Wait::Kind::Seconds:
            // A zero wait still yields to the next frame.
            return time_.time + kTimeEpsilon >= p.dueTime &&
                   (p.wait.seconds > 0 || p.sinceFrame < time_.frameCount);
        case Wait::Kind::NextFrame:
            return p.sinceFrame < time_.frameCount;
        case Wait::Kind::EndOfFrame:
            return true;
        case Wait::Kind::None:
            return false;
        }
        return false;
    };
    auto split = std::stable_partition(routines_.begin(), routines_.end(),
                                       [&](const Pending& p) { return !isDue(p); });
    // Moved out of routines_ before anything runs, because resumed code may add to that vector and
    // reallocate it.
    due.assign(std::make_move_iterator(split), std::make_move_iterator(routines_.end()));
    routines_.erase(split, routines_.end());
    // Requeued routines go to the back of routines_, so queue position is not start order; the
    // order number restores it.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (Pending& p : due) {
        if (p.owner.null()) {
            destroyRoutine(p);
            continue;
        }
        Component* owner = world_->component(p.owner);
        // Checked at the moment the entry is due: if its object is then gone or inactive, the
        // entry is dropped, not postponed.
        if (!owner || !owner->object_->activeInHierarchy()) {
            destroyRoutine(p);
            continue;
        }
        resume(p);
    }
}

} // namespace rt
