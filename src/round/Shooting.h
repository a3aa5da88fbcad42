// The referee of the throwing phase: gathers the level's targets, counts balls and hits, moves the
// level progress slider, and runs the win and lose sequences of the round. It sits on the player's
// ball, so the ball's collisions are the hits.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rt {
class Animator;
class Slider;
class Text;
} // namespace rt

class Shooting : public rt::Component {
    rt::Ref<rt::Slider> sliderT; // the level progress slider, shared with the run (range 0..1)

public:
    rt::Ref<rt::Text> sliderText;
    // The throwing round of the level scene; unset until its component wakes.
    static rt::Ref<Shooting> shooting;
    bool allowIncrease = true;
    rt::ObjectRef player; // the character whose animator shows the round's result

private:
    rt::Ref<rt::Animator> animator;

public:
    rt::Ref<rt::Text> ballsText;
    rt::Ref<rt::Text> hitsText;
    int shootingLimit = 0;      // balls left
    int successfulHit = 0;      // targets still standing: counts down, reaching 0 is the win
    int obstacleCountStill = 0; // targets gathered at set-up; divides the progress step
    int valueT = 0;

private:
    bool reset = false;

public:
    bool win = false;
    std::vector<rt::ObjectRef> obstacles;
    std::vector<rt::ObjectRef> mobileObstacles;
    std::vector<rt::ObjectRef> unmobileObstacles;
    std::vector<rt::ObjectRef> hangingObstacles;
    int obstacleCount = 0; // hits shown = obstacleCount - successfulHit

    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(rt::GameObject& other) override;

    // Sets up the round for the level template just built.
    void SetObstacles();
    void SetObstacleCount(int value);
    // Writes the balls left into the balls label, which only this class words.
    void showBalls();
    // Adds 5 to the stored gift progress and hands it to the gift bar.
    void IncreaseBar();
    // The lose sequence: lose pose at once, the lose panel 2 s later if targets still stand.
    rt::Routine WaitSceneLose();

private:
    friend struct ShootingRegistration;
    // The win sequence: win pose at once, the win panel 2 s later.
    rt::Routine WaitSceneWin();
};
