// A player that uses only the touch screen: it taps the panels' buttons, holds to run and lets go
// before an obstacle would meet the runner, and drags so the aim curve ends on a standing target.
// It reads the scene as a player reads the screen, and touches it through the engine's input.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/game_view.h"

namespace rt::host {

// A unit cube placed, turned, scaled and grown by a margin: where an obstacle may not be met.
struct Block {
    Vec3 centre;
    Vec3 axes[3];
    Vec3 half;
};

// An axis-aligned box: the runner's body in one frame.
struct Box {
    Vec3 lo, hi;
};

struct BotTuning {
    int horizonFrames = 70; // how far ahead the run is foreseen
    float margin = 4;       // world units kept between the runner and an obstacle
};

class Bot {
public:
    Bot(Engine& engine, BotTuning tuning = {});

    // Decides this frame's touch and feeds it to the engine's input, for the frame about to run.
    void act();
    // Releases the finger, as between two levels.
    void release();

    int ballsThrown() const { return ballsThrown_; }
    // Throws whose drag broke the rules a player's drag keeps (it begins in the lower half of the
    // screen, is at most 40 % of its height long, and its whole curve is on screen): the bot found no
    // such drag for the target and threw anyway.
    int unfairThrows() const { return unfairThrows_; }
    void resetCount() { ballsThrown_ = unfairThrows_ = 0; }

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    struct RunnerState {
        Vec3 position;
        float velocity, acceleration, decelaration, speedrun;
    };
    struct Tracked {
        Pose now, before;
        // Foreseen placements grown by the margin, one a frame from the next on; none when the
        // obstacle stays out of the runner's reach.
        std::vector<Block> blocks;
    };

    bool tapChild(const std::string& panel, const std::string& button);
    void run();
    void throwBall();
    std::optional<RunnerState> runnerState() const;
    std::vector<Box> bodyPath(const RunnerState& runner, bool holding) const;
    int firstContact(const std::vector<Box>& path) const;
    void trackObstacles(const Box& reach);
    void foresee(const GameObject& o, Tracked& t, const Box& reach) const;
    Vec3 aimPoint() const;
    bool planDrag(Vec3 target, Vec2& start, Vec2& end) const;
    bool curveOnScreen(Vec2 d) const;

    void down(Vec2 p);
    void move(Vec2 p);
    void up();

    GameView view_;
    BotTuning tuning_;
    bool fingerDown_ = false;
    int tapCooldown_ = 0;
    int throwStep_ = 0;
    Vec2 throwEnd_{};
    int ballsThrown_ = 0;
    int unfairThrows_ = 0;
    std::map<uint64_t, Tracked> tracked_;
};

} // namespace rt::host
