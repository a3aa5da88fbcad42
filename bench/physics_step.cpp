// The physics step against Bullet's, scene by scene and phase by phase, each case named ENGINE/SCENE:
//
//   ContactPhase   the course scene's first 100 steps: 20 stacked targets, two capsules moved by code
//                  along the course, a ball thrown into the stacks
//   FreeFlight     its next 900 steps, after every target is flung off the course
//   RestingStacks  32 of the game's targets stacked by hand in fours on their stand, 6 s from placing
//                  them
//   LevelShaped    a level: three lanes of floor boxes with water and triggers, obstacles moved by code,
//                  the runners' capsules moved by code and casting the game's rays, two throws into the
//                  targets
//
// Only the phase is timed; building the scene, stepping up to the phase and taking it down are not.
// Every case reports both engines' manifolds and contact points per step and the share of bodies
// asleep at the end; the stacks also the share asleep after 2 s and how far any moved after that.
// The two engines' repetitions run interleaved (in a shuffled order), and the run ends with each
// scene's ratio of ours to Bullet's median time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "physics_sides.h"

namespace {

constexpr float kStep = 0.02f;

using bench::BodyPlan;
using bench::Side;

// What code does to the scene before a step; `bodies` holds the indices the scene's plan returned.
struct Scene {
    std::vector<BodyPlan> bodies;
    std::function<void(Side&, std::vector<int>& bodies, int step)> act;
};

// The course scene: platforms down the course (toward −z), with side walls and obstacles on every tenth.
Scene course() {
    constexpr int kThrowStep = 50, kPushStep = 100, kTargets = 20;
    Scene scene;
    for (int i = 0; i < 70; ++i)
        scene.bodies.push_back({BodyPlan::Static, BodyPlan::Box, {0, -0.5f, -10.0f * i}, {12, 1, 10}});
    for (int i = 0; i < 24; ++i)
        scene.bodies.push_back(
            {BodyPlan::Static, BodyPlan::Box, {i % 2 ? 7.0f : -7.0f, 1, -30.0f * (i / 2)}, {1, 3, 10}});
    for (int i = 0; i < 6; ++i)
        scene.bodies.push_back({BodyPlan::Static, BodyPlan::Box, {3, 1, -100.0f * i - 50}, {2, 2, 1}});
    size_t firstRunner = scene.bodies.size();
    for (int r = 0; r < 2; ++r)
        scene.bodies.push_back(
            {BodyPlan::Kinematic, BodyPlan::Capsule, {r ? 3.0f : -3.0f, 1, 0}, {}, 0.5f, 2});
    size_t firstTarget = scene.bodies.size();
    for (int i = 0; i < kTargets; ++i)
        scene.bodies.push_back(
            {BodyPlan::Dynamic, BodyPlan::Box, {-2.0f + (i % 5), 0.5f + (i / 5) * 1.0f, -20}, {1, 1, 1}});
    size_t ball = scene.bodies.size();
    // Thrown without gravity, straight along the course.
    scene.bodies.push_back({BodyPlan::Runner, BodyPlan::Sphere, {0, 1, 5}, {}, 0.3f});
    scene.act = [=](Side& side, std::vector<int>& bodies, int step) {
        for (int r = 0; r < 2; ++r)
            side.place(bodies[firstRunner + r], {r ? 3.0f : -3.0f, 1.0f, -0.05f * step * 9});
        if (step == kThrowStep) side.push(bodies[ball], {0, 0, -1000 * kStep});
        if (step == kPushStep)
            for (int i = 0; i < kTargets; ++i) side.push(bodies[firstTarget + i], {100, 0, 0});
    };
    return scene;
}

// The game's scale: the floor's top at y = 100, runners 38 tall, targets 16 x 30 x 16.
constexpr float kFloorTop = 100, kPlayerX = -110, kBotX = 144, kThrowerX = 400, kTargetZ = -1600;

BodyPlan target(float x, float y, float z, float drag) {
    return {BodyPlan::Dynamic, BodyPlan::Box, {x, y, z}, {16, 30, 16}, 0, 0, drag};
}

BodyPlan floorBox(float x, float z0, float z1, float width, float top) {
    return {BodyPlan::Static, BodyPlan::Box, {x, top - 5, (z0 + z1) / 2}, {width, 10, z0 - z1}};
}

// Stacked by hand: each a little above and beside the one below, so they drop and settle.
Scene stacks(rt::Vec3 size, float floorTop) {
    Scene scene;
    float across = 3.5f * size.x, gap = size.y / 60, offset = size.x / 10;
    scene.bodies.push_back(
        {BodyPlan::Static, BodyPlan::Box, {0, floorTop - 5, 0}, {9 * across, 10, 5 * size.z}});
    for (int stack = 0; stack < 8; ++stack)
        for (int level = 0; level < 4; ++level)
            scene.bodies.push_back({BodyPlan::Dynamic,
                                    BodyPlan::Box,
                                    {across * (stack - 3.5f) + (level % 2 ? offset : -offset),
                                     floorTop + (size.y + gap) * (level + 0.5f), 0},
                                    size});
    scene.act = [](Side&, std::vector<int>&, int) {};
    return scene;
}

// The game's targets at the game's scale.
Scene restingStacks() { return stacks({16, 30, 16}, kFloorTop); }
// The course scene's targets, a unit on a side.
Scene unitStacks() { return stacks({1, 1, 1}, 0); }

Scene levelShaped() {
    Scene scene;
    auto add = [&](BodyPlan plan) {
        scene.bodies.push_back(plan);
        return scene.bodies.size() - 1;
    };
    constexpr float kStart = 200, kFinish = -1200, kLane = 70;
    const float waters[2][2] = {{-250, -360}, {-760, -880}};
    for (float x : {kPlayerX, kBotX}) {
        float z = kStart;
        for (const auto& w : waters) {
            add(floorBox(x, z, w[0], kLane, kFloorTop));
            add(floorBox(x, w[0], w[1], kLane, kFloorTop - 8));
            add({BodyPlan::Trigger, BodyPlan::Box, {x, kFloorTop + 20, w[0] - 2}, {kLane, 60, 4}});
            add({BodyPlan::Trigger, BodyPlan::Box, {x, kFloorTop + 20, w[1] + 2}, {kLane, 60, 4}});
            z = w[1];
        }
        add(floorBox(x, z, kFinish - 60, kLane, kFloorTop));
    }
    add(floorBox(kThrowerX, kStart, kFinish - 90, kLane, kFloorTop));
    add({BodyPlan::Trigger, BodyPlan::Box, {kPlayerX, kFloorTop + 30, kFinish}, {240, 100, 6}});
    add({BodyPlan::Trigger, BodyPlan::Box, {kBotX, kFloorTop + 30, kFinish}, {120, 100, 6}});
    add({BodyPlan::Trigger, BodyPlan::Box, {kThrowerX, kFloorTop + 30, kFinish - 30}, {120, 100, 6}});
    // Blocks sliding across the player's lane, moved by code.
    const float sliderZ[] = {-120, -500, -640, -980, -1100};
    std::vector<size_t> sliders;
    for (float z : sliderZ)
        sliders.push_back(
            add({BodyPlan::Kinematic, BodyPlan::Box, {kPlayerX, kFloorTop + 20, z}, {20, 40, 10}}));
    add(floorBox(kPlayerX, kTargetZ + 40, kTargetZ - 40, 520, kFloorTop));
    for (float x : {-300.0f, -188.0f, -110.0f, -20.0f}) add(target(x, kFloorTop + 15, kTargetZ, 3));
    add(floorBox(kThrowerX, kTargetZ + 40, kTargetZ - 40, 200, kFloorTop));
    for (int i = 0; i < 5; ++i) add(target(kThrowerX - 60 + 30 * i, kFloorTop + 15, kTargetZ, 0));
    const float laneX[] = {kPlayerX, kBotX, kThrowerX};
    size_t firstRunner = scene.bodies.size();
    for (float x : laneX) add({BodyPlan::Runner, BodyPlan::Capsule, {x, kFloorTop + 19.5f, 150}, {}, 6, 38});

    constexpr int kThrowStep = 500, kRunSteps = 500;
    scene.act = [=](Side& side, std::vector<int>& bodies, int step) {
        float t = step * kStep;
        for (size_t i = 0; i < sliders.size(); ++i)
            side.place(bodies[sliders[i]],
                       {kPlayerX + 55 * std::sin(t * (2.0f + 0.5f * i)), kFloorTop + 20, sliderZ[i]});
        float z = 150 - 2.7f * std::min(step, kRunSteps);
        for (int r = 0; r < 3; ++r) {
            rt::Vec3 at{laneX[r], kFloorTop + 19.5f, z};
            side.place(bodies[firstRunner + r], at);
            // The runner's and the opponent's look ahead; the player's probes for steps at its feet.
            if (r == 2) continue;
            side.ray(at, {0, 0, -1}, 40);
            if (r == 1) continue;
            for (rt::Vec3 probe : {rt::Vec3{0, 0, -1}, rt::Vec3{1.5f, 0, -1}, rt::Vec3{-1.5f, 0, -1}})
                if (side.ray(at + rt::Vec3{0, -18, -8}, probe, 0.1f))
                    side.ray({at.x, 0.3f, at.z - 8}, probe, 0.2f);
        }
        if (step == kThrowStep) {
            bodies.push_back(
                side.add({BodyPlan::Dynamic, BodyPlan::Sphere, {kPlayerX, 150, kFinish - 10}, {}, 5}));
            side.push(bodies.back(), {0, -20, -300});
        }
        if (step == kThrowStep + 10) {
            bodies.push_back(
                side.add({BodyPlan::Dynamic, BodyPlan::Sphere, {kThrowerX, 150, kFinish - 40}, {}, 5}));
            side.push(bodies.back(), {0, -20, -280});
        }
    };
    return scene;
}

struct Case {
    const char* name;
    Scene (*scene)();
    int from, to;     // the steps timed
    int settled = -1; // from this step on, bodies should stand still
};

const Case kCases[] = {
    {"ContactPhase", course, 0, 100},
    {"FreeFlight", course, 100, 1000},
    {"RestingStacks", restingStacks, 0, 300, 100},
    {"UnitStacks", unitStacks, 0, 300, 100},
    {"LevelShaped", levelShaped, 0, 700},
};

void run(benchmark::State& state, const Case& c, const std::function<std::unique_ptr<Side>()>& make) {
    const Scene scene = c.scene();
    double manifolds = 0, points = 0, asleep = 0, asleepWhenSettled = 0, drift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Side> side = make();
        std::vector<int> bodies;
        for (const BodyPlan& plan : scene.bodies) bodies.push_back(side->add(plan));
        for (int s = 0; s < c.from; ++s) {
            scene.act(*side, bodies, s);
            side->step(kStep);
        }
        std::vector<rt::Vec3> settledAt;
        state.ResumeTiming();
        for (int s = c.from; s < c.to; ++s) {
            if (s == c.settled) {
                state.PauseTiming();
                for (int b : bodies) settledAt.push_back(side->position(b));
                int sleeping = 0, moving = 0;
                for (size_t i = 0; i < scene.bodies.size(); ++i)
                    if (scene.bodies[i].role == BodyPlan::Dynamic)
                        ++moving, sleeping += side->sleeping(bodies[i]);
                asleepWhenSettled += moving ? double(sleeping) / moving : 0;
                state.ResumeTiming();
            }
            scene.act(*side, bodies, s);
            side->step(kStep);
            bench::Counts counts = side->counts();
            manifolds += static_cast<double>(counts.manifolds);
            points += static_cast<double>(counts.points);
        }
        state.PauseTiming();
        int sleeping = 0, moving = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const BodyPlan* plan = i < scene.bodies.size() ? &scene.bodies[i] : nullptr;
            if (plan && plan->role != BodyPlan::Dynamic) continue;
            ++moving;
            sleeping += side->sleeping(bodies[i]);
            if (i < settledAt.size())
                drift = std::max(drift, double(rt::distance(settledAt[i], side->position(bodies[i]))));
        }
        asleep += moving ? double(sleeping) / moving : 0;
        side.reset();
        state.ResumeTiming();
    }
    double steps = static_cast<double>(state.iterations()) * (c.to - c.from);
    state.counters["manifolds/step"] = manifolds / steps;
    state.counters["points/step"] = points / steps;
    state.counters["asleep"] = asleep / static_cast<double>(state.iterations());
    if (c.settled >= 0) {
        state.counters["drift"] = drift;
        state.counters["asleep@2s"] = asleepWhenSettled / static_cast<double>(state.iterations());
    }
    state.SetItemsProcessed(static_cast<int64_t>(steps));
}

// Prints the runs as usual, then each scene's ratio of ours to Bullet's median time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Case& c : kCases) {
            double ours = median("Ours/" + std::string(c.name)),
                   bullet = median("Bullet/" + std::string(c.name));
            if (ours > 0 && bullet > 0) std::printf("%-16s ours / Bullet = %.2f\n", c.name, ours / bullet);
        }
    }

private:
    double median(const std::string& name) {
        std::vector<double>& t = times_[name];
        if (t.empty()) return 0;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    std::map<std::string, std::vector<double>> times_;
};

} // namespace

int main(int argc, char** argv) {
    // Interleaved repetitions by default: both engines meet the same machine state. Flags given on
    // the command line come after these, and win.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                            const_cast<char*>("--benchmark_repetitions=5")};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    benchmark::AddCustomContext("friction", "0.6, two directions (both)");
    benchmark::AddCustomContext("sleep", "below 0.1 linear and angular for 0.5 s (both)");
    benchmark::AddCustomContext("drag", "ours 1 / (1 + d dt) a step; Bullet's damping set to match");
    benchmark::AddCustomContext("iterations", std::string("ours ") + bench::kOurIterations);
#ifdef RUNTOSS_WITH_BULLET
    benchmark::AddCustomContext("iterations (Bullet)", bench::kBulletIterations);
#endif
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark(("Ours/" + std::string(c.name)).c_str(), [&c](benchmark::State& state) {
            run(state, c, [] { return std::make_unique<bench::OurSide>(); });
        })->Unit(benchmark::kMillisecond);
#ifdef RUNTOSS_WITH_BULLET
        benchmark::RegisterBenchmark(("Bullet/" + std::string(c.name)).c_str(), [&c](
                                                                                    benchmark::State& state) {
            run(state, c, [] { return std::make_unique<bench::BulletSide>(kStep); });
        })->Unit(benchmark::kMillisecond);
#endif
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
